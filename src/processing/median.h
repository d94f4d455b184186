#pragma once
// The adaptive median noise filter: a pixel is replaced by the median of its
// square when it differs from it by more than a share of the square's range.

#include "core/core_workspace.h"
#include "core/instruction_set.h"

namespace vesperin {

inline constexpr int kMedianDefaultRadius = 1;
inline constexpr int kMedianDefaultPowerTenths = 6;

// Radius 1..3, power in tenths 1..10. Takes the undo copy, filters, appends
// the history line. Power 10 (1.0) can change no pixel.
// Runs on the widest vectors the processor has.
void adaptiveMedian(CoreWorkspace& ws, int radius, int powerTenths);

// As above on the given instruction set (the baseline when the processor
// lacks it); every set gives the same image.
void adaptiveMedian(CoreWorkspace& ws, int radius, int powerTenths, InstructionSet set);

}  // namespace vesperin
