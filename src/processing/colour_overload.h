#pragma once
// Colour overload smoothing: tames blooming in a colour image by averaging
// the colours across saturated runs and easing the luminance into them.

#include "core/core_workspace.h"

namespace vesperin {

// Works on the raw frame (luminance) and the colour planes; the undo copy
// and the colour undo copies are taken first, so Undo Last Filter brings back
// both. Appends the history line.
void colourOverloadSmoothing(CoreWorkspace& ws);

}  // namespace vesperin
