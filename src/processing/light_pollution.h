#pragma once
// Light pollution correction: a sky glow tints the background of all three
// colour planes unequally. Each plane's background (the mode of a strip near
// the top of the frame) is brought down to that of the darkest plane.

#include <array>

#include "core/core_workspace.h"

namespace vesperin {

// The mode of one plane over rows 12..51 and columns 5..699: the first of the
// most frequent values / 256, times 255.
int colourPlaneMode(const Plane16& plane);

// The amounts subtracted from the red, blue and green planes (their order of storage).
std::array<int, 3> lightPollutionOffsets(const CoreWorkspace& ws);

// Subtracts each plane's offset from its pixels, stopping at 0.
void correctLightPollution(CoreWorkspace& ws);

}  // namespace vesperin
