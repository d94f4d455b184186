#pragma once
// The repairs after the colour calculation: suspect pixels (saturated, or far
// brighter than the same colour below) take the mean of their column
// neighbours, the others the mean with their left neighbour; highlights of the
// luminance spread over the row pair; binned frames get their odd rows back;
// the label band turns white; the colour smoothing low pass runs last.

#include "core/core_workspace.h"

namespace vesperin {

// First row 10 when the frame carries the label marker, else 0. Row 579, which
// the calculation leaves out, starts at 0 in the planes and the luminance.
void colourPostProcessing(CoreWorkspace& ws, int firstRow, bool colourSmoothing);

// The colour convolution with the 3 x 3 low pass (1 2 1 / 2 4 2 / 1 2 1, / 16)
// on one plane: rows and columns 1..578 and 1..750 go through `scratch`, the
// border keeps its values. Same result as the general colour convolution.
void lowPassColourPlane(Plane16& plane, Plane16& scratch);

}  // namespace vesperin
