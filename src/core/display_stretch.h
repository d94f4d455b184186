#pragma once
// The display path's 8-bit image: the 16-bit image reduced to its high bytes,
// the display range scan, the display stretch and the grey colour table.

#include <array>
#include <cstdint>

#include "core/core_workspace.h"
#include "core/grey_levels.h"

namespace vesperin {

inline constexpr double kFocusStretchStrength = 14.0;

using DisplayStretchTable = std::array<std::uint8_t, 255>;

// T(n) = integer part of 255 K b / ((K - 1) b + 1), b = n / 255.
DisplayStretchTable displayStretchTable(double strength);
// g(i) = 0 up to the black level, else min(255, (i - black)^0.3 x 255^0.7).
GreyLevels gammaTable(int blackLevel);

// Reduce: each display byte is the high byte of its raw pixel.
void reduceToDisplay(CoreWorkspace& ws);
// Scan the used display bytes for the display maximum and minimum.
void scanDisplayRange(CoreWorkspace& ws);
// The display stretch, in place; bytes 253 to 255 are left alone. In focus
// mode with the focus auto exposure on, the exposure setting follows the peak.
void applyDisplayStretch(CoreWorkspace& ws);
// The colour table the grey display bitmap carries.
GreyLevels displayGreyLevels(const CoreWorkspace& ws);

}  // namespace vesperin
