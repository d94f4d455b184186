#pragma once
// Set Colour Balance: each colour channel stretched between its own minimum
// and maximum, or shifted by its start value, on the 8-bit scale (x 256).

#include "core/core_workspace.h"
#include "processing/progress.h"

namespace vesperin {

// One channel's parameters on the 8-bit scale.
struct ChannelBalance {
    int minimum = 0;    // -10..255; a negative minimum first raises the channel by its size
    int maximum = 255;  // 1..300
    int start = 0;      // -10..100; when not 0 the channel is only shifted down by it
    bool isDefault() const { return minimum == 0 && maximum == 255 && start == 0; }
    bool operator==(const ChannelBalance&) const = default;
};

// The nine values of the "Colour Starting Balance" dialog. Nothing is kept
// between two balances: every command starts from these defaults.
struct ColourBalanceParameters {
    ChannelBalance red, green, blue;
    bool isDefault() const { return red.isDefault() && green.isDefault() && blue.isDefault(); }
    bool operator==(const ColourBalanceParameters&) const = default;
};

inline constexpr int kSaturationMin = 1;
inline constexpr int kSaturationMax = 9;
inline constexpr const char* kColourBalanceTitle = "COLOUR BALANCE IN PROGRESS";

// The channel balance of one plane (436,160 pixels). With a start value the
// plane is shifted by start x 256 and clipped to 0..65,535 (pixels of 65,535
// stay); otherwise a negative minimum raises the pixels below 62,720 by its
// size, then `table` (65,536 entries) is filled with the stretch from
// minimum x 256 to maximum x 256 and every pixel is replaced by its entry.
// A minimum at or above the maximum makes the stretch a threshold at the minimum.
void balanceChannel(Plane16& plane, Plane16& table, ChannelBalance balance);

enum class ColourBalanceResult { NotColour, NothingToDo, Applied };

struct ColourBalanceOutcome {
    ColourBalanceResult result = ColourBalanceResult::NotColour;
    // The saturation factor differed from the settings record's and has been
    // stored there: the caller writes the settings file.
    bool saturationChanged = false;
};

// Set Colour Balance after its dialog, without the display refresh. Nothing
// happens when the parameters are the defaults and `saturation` (1..9, clamped)
// is the record's. Otherwise the saturation goes into the settings record, the
// colour planes into the colour filter undo planes, and the channels are
// balanced green, red, blue (progress 0, 80, 160 of 256). A channel left at
// its defaults is not touched: its default maximum of 255 would otherwise
// stretch it by 65,535 / 65,280 and clip its top levels. Refuses a grey image.
ColourBalanceOutcome setColourBalance(CoreWorkspace& ws, const ColourBalanceParameters& parameters, int saturation,
                                      Progress& progress);

}  // namespace vesperin
