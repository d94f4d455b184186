// The colour calculation's rows for one vector width (compiled once per
// instruction set, see core/simd_kernels.h): kLanes pixels of one column class
// at a time.

#include "processing/colour_calculation_kernel.h"

#include <cstdint>
#include <cstring>
#include <numeric>

namespace vesperin::simd::VESPERIN_SIMD_NS {

namespace {

using namespace ::vesperin::colour_kernel;
using ::vesperin::ColourWeights;
using ::vesperin::ColourWeightSet;

constexpr int kLanes = VESPERIN_SIMD_BYTES / 4;

// The rule for one pixel first: the vector loops fall back on it.
// clang-format off
#include "processing/colour_calculation_pixel.inc"
#include "processing/colour_calculation_lanes.inc"
// clang-format on

// Odd columns carry the starting column phase, even columns the other; the
// phases of the two column classes are fixed for the whole row.
template <ColourWeightSet Set>
void rowFor(const RowSources& src, const RowTargets& out, int column, int row, bool evenRow, bool binnedEven) {
    if (column == 0 && row == 0)
        computePairs<variantFor(0, 0), variantFor(1, 0), Set>(src, out, evenRow, binnedEven);
    else if (column == 0 && row == 1)
        computePairs<variantFor(0, 1), variantFor(1, 1), Set>(src, out, evenRow, binnedEven);
    else if (column == 1 && row == 0)
        computePairs<variantFor(1, 0), variantFor(0, 0), Set>(src, out, evenRow, binnedEven);
    else
        computePairs<variantFor(1, 1), variantFor(0, 1), Set>(src, out, evenRow, binnedEven);
}

}  // namespace

void colourCalculationRow(const RowSources& src, const RowTargets& out, ColourWeightSet weights, int columnPhase,
                          int rowPhase, bool evenRow, bool binnedEven) {
    switch (weights) {
        case ColourWeightSet::Night:
            return rowFor<ColourWeightSet::Night>(src, out, columnPhase, rowPhase, evenRow, binnedEven);
        case ColourWeightSet::InfraredDaylight:
            return rowFor<ColourWeightSet::InfraredDaylight>(src, out, columnPhase, rowPhase, evenRow, binnedEven);
        default:
            return rowFor<ColourWeightSet::Daylight>(src, out, columnPhase, rowPhase, evenRow, binnedEven);
    }
}

}  // namespace vesperin::simd::VESPERIN_SIMD_NS
