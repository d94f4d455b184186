#pragma once
// The adaptive median noise filter: a pixel is replaced by the median of its
// square when it differs from it by more than a share of the square's range.

#include "core/core_workspace.h"

namespace vesperin {

inline constexpr int kMedianDefaultRadius = 1;
inline constexpr int kMedianDefaultPowerTenths = 6;

// Radius 1..3, power in tenths 1..10. Takes the undo copy, filters, appends
// the history line. Power 10 (1.0) can change no pixel.
// Runs on the widest vectors the processor has.
void adaptiveMedian(CoreWorkspace& ws, int radius, int powerTenths);

// The vector widths the filter has inner loops for; all give the same image.
enum class MedianInstructionSet { Sse2, Avx2, Avx512 };
bool medianInstructionSetAvailable(MedianInstructionSet set);
// As above on the given width (the baseline when the processor lacks it).
void adaptiveMedian(CoreWorkspace& ws, int radius, int powerTenths, MedianInstructionSet set);

}  // namespace vesperin
