#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>

#include "core/platform.h"
#include "core/settings_record.h"

namespace vesperin {

// Results as the callers test them: 0 loaded or written.
enum class SettingsResult { Ok = 0, CannotCreate = 1, Failed = 2, ShortWrite = 3 };

inline constexpr const char* kNoIniWarning = "Warning!\nNo INI file found, please set defaults...";
inline constexpr const char* kFastParWarning = "Failed to read fast_par value";
// Followed by the name of each field that a load brought back to its default, one a line.
inline constexpr const char* kRangeWarning = "Warning!\nSettings out of range were set back to their defaults:";

using SettingsBytes = std::array<std::uint8_t, kSettingsFileSize>;

// The file image of the record, with the save-time substitutions applied.
SettingsBytes encodeSettings(const SettingsRecord& record);

// What the bytes of a settings file give: the record read (Ok), a load that
// stops (Failed: too short, or a field that ends the load), or a field whose
// value is refused, after which the record is to be saved anew (Rewrite).
// Shows the load's warnings (a short file, settings set back into range).
enum class SettingsDecode { Ok, Failed, Rewrite };
SettingsDecode decodeSettings(SettingsRecord& record, std::span<const std::uint8_t> bytes, const Platform& platform);

// `load settings`: reads "c:\autosave\VESPRINC.ini" into the record.
SettingsResult loadSettings(SettingsRecord& record, const Platform& platform);
// `save settings`: writes the whole record, safely.
SettingsResult saveSettings(SettingsRecord& record, const Platform& platform);

// Sets the process time zone to "GMT<hours>" so that local time and UT differ by that offset.
void applyTimeZone(std::int16_t hoursToUt);

}  // namespace vesperin
