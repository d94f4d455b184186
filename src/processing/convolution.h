#pragma once
// The convolution engine with its table of six integer kernels, on the raw
// frame (through the filter scratch buffer) and on the colour planes.

#include <array>
#include <cstdint>

#include "core/core_workspace.h"
#include "core/instruction_set.h"
#include "processing/convolution_kernel.h"

namespace vesperin {

// The table of kernels (see convolution_kernel.h).
const std::array<Kernel, 6>& convolutionKernels();

// Takes the undo copy, filters rows r (r + 10 with the label marker) to
// 579 - r and columns r to 751 - r: sum / d truncated, above 65,280 -> 65,535,
// below 0 -> 0. The border and the label band keep their values. The scratch
// buffer ends up holding the filtered image too.
void runConvolution(CoreWorkspace& ws, int radius, int kernel, int divisor);
// The same on a given instruction set (the tests compare every set).
void runConvolution(CoreWorkspace& ws, int radius, int kernel, int divisor, InstructionSet set);

// The same sums on one plane (rows and columns r to 579 - r and 751 - r;
// values capped at 65,535 and 0), filtered in place; `scratch` is the plane's
// work area and holds no result.
void convolvePlane(Plane16& plane, Plane16& scratch, int radius, int kernel, int divisor);
void convolvePlane(Plane16& plane, Plane16& scratch, int radius, int kernel, int divisor, InstructionSet set);

enum class ColourFilterResult { Done, NotColour };

// Low Pass Colour Filter: the colour planes into the colour filter undo
// planes, then the 3 x 3 low pass over each plane. Refuses a grey image.
ColourFilterResult lowPassColour(CoreWorkspace& ws);

// The menu filters that use the engine, with their history lines.
void highPassLowPower(CoreWorkspace& ws);
void highPassHighPower(CoreWorkspace& ws);
void smootherSharper(CoreWorkspace& ws);
void gaussianSmoother(CoreWorkspace& ws);
void lowPassSmoother(CoreWorkspace& ws);
void basRelief(CoreWorkspace& ws);

}  // namespace vesperin
