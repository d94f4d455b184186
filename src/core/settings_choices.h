#pragma once
// The closed choices of the settings record. The settings file stores some of
// them as letters; the record holds them as these types, and only the settings
// table converts between the two (core/settings_letters.h).

#include <array>
#include <cstdint>

namespace vesperin {

// How the telescope is driven: none, LX200 serial commands, or the guide port
// of the interface box.
enum class DriveMethod { None, Lx200, GuidePort };

// What guide corrections drive: the telescope's drives or the AO unit.
enum class GuidingMode { Telescope, AoUnit };

// The main window's background: light grey, grey or red.
enum class WindowBackground { LightGrey, Grey, Red };

// The numbers a setting can only take one of; the Program Defaults dialog offers
// exactly these and a load brings any other value back to the default.
inline constexpr std::array<std::int16_t, 6> kStarMaskRadii{7, 8, 9, 11, 13, 15};
inline constexpr std::array<std::int16_t, 4> kTrainingTimes{1, 2, 4, 8};
inline constexpr std::array<std::int16_t, 4> kMinimumDrifts{1000, 800, 500, 200};

}  // namespace vesperin
