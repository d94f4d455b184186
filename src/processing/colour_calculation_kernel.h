#pragma once
// The inner loops' data of the colour calculation, and the row kernel compiled
// once per instruction set (colour_calculation_kernel.simd.cpp, see
// core/simd_kernels.h). A row is worked in pairs of columns, since the mosaic phase
// alternates from column to column: the odd columns 1, 3, .. 749 share one
// decoding and the even columns 2, 4, .. 750 the other. The source rows are
// split into their even and odd columns, widened to 32 bits, so that every
// loop runs over consecutive elements and vectorises; the weights are
// template constants, so that the divisions become multiplications.
//
// All sums fit 32 bits: a channel input lies within +-52,429, so
// (5,000,000 + input) x 300 stays below 2^31.

#include <cstdint>
#include <cstring>

#include "core/image_model.h"
#include "core/simd_kernels.h"
#include "processing/colour_calculation.h"

namespace vesperin::colour_kernel {

inline constexpr int kHalfWidth = kFullWidth / 2;  // 376 even and 376 odd columns
inline constexpr int kPairs = 375;                 // columns 1..750 in pairs

// The four decodings: the form (A or B) and which result feeds red and blue.
enum class Variant { AuRedWBlue, AwRedUBlue, BvRedUBlue, BuRedVBlue };

constexpr Variant variantFor(int column, int row) {
    if (column != row) return column == 0 ? Variant::AuRedWBlue : Variant::AwRedUBlue;
    return column == 0 ? Variant::BvRedUBlue : Variant::BuRedVBlue;
}

constexpr ColourWeights weightsOf(ColourWeightSet set) {
    switch (set) {
        case ColourWeightSet::InfraredDaylight:
            return {70, 33, 60};
        case ColourWeightSet::Daylight:
            return {75, 33, 62};
        default:
            return {70, 28, 60};
    }
}

struct SplitRow {
    alignas(64) std::int32_t even[kHalfWidth];
    alignas(64) std::int32_t odd[kHalfWidth];
};

inline void splitRow(const std::uint16_t* row, SplitRow& out) {
    for (int i = 0; i < kHalfWidth; ++i) {
        std::uint32_t w;
        std::memcpy(&w, row + 2 * i, sizeof w);
        out.even[i] = static_cast<std::int32_t>(w & 0xFFFFu);
        out.odd[i] = static_cast<std::int32_t>(w >> 16);
    }
}

// What one column class reads at index i: the pixel m[i], its left and right
// neighbours lr[i] and lr[i + 1], the pixels two rows above and below,
// up[i] and dn[i], and the diagonals du[i], du[i + 1], dd[i], dd[i + 1].
struct ClassSources {
    const std::int32_t* m;
    const std::int32_t* lr;
    const std::int32_t* up;
    const std::int32_t* dn;
    const std::int32_t* du;
    const std::int32_t* dd;
};

struct RowSources {
    ClassSources odd, even;
    RowSources(const SplitRow& row, const SplitRow& above, const SplitRow& below)
        : odd{row.odd, row.even, above.odd, below.odd, above.even, below.even}, even{row.even + 1,   row.odd,
                                                                                     above.even + 1, below.even + 1,
                                                                                     above.odd,      below.odd} {}
};

struct RowTargets {
    std::uint16_t* lum;
    std::uint16_t* red;
    std::uint16_t* blue;
    std::uint16_t* green;
};

}  // namespace vesperin::colour_kernel

// One computed row (columns 1..750) of the mosaic arrangement given by the
// phases at its first pixel, for one weight set.
VESPERIN_SIMD_DECLARE(void, colourCalculationRow,
                      (const ::vesperin::colour_kernel::RowSources& src,
                       const ::vesperin::colour_kernel::RowTargets& out, ::vesperin::ColourWeightSet weights,
                       int columnPhase, int rowPhase, bool evenRow, bool binnedEven))
