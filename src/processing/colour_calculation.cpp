#include "processing/colour_calculation.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "processing/colour_calculation_kernel.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

namespace vesperin {

namespace colour_kernel {

namespace sse2 {
constexpr int kLanes = 4;
#include "processing/colour_calculation_lanes.inc"
}  // namespace sse2

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VESPERIN_COLOUR_AVX2 1
#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {
constexpr int kLanes = 8;
#include "processing/colour_calculation_lanes.inc"
}  // namespace avx2
#pragma GCC pop_options
#endif

namespace {

// Every computed row of one mosaic arrangement and weight set: the phases of
// the two column classes are fixed for the whole row.
template <Variant Odd, Variant Even, ColourWeightSet Set, bool Wide>
void computeRow(const RowSources& src, const RowTargets& out, bool evenRow, bool binnedEven) {
#ifdef VESPERIN_COLOUR_AVX2
    if constexpr (Wide) return avx2::computePairs<Odd, Even, Set>(src, out, evenRow, binnedEven);
#endif
    sse2::computePairs<Odd, Even, Set>(src, out, evenRow, binnedEven);
}

using RowFunction = void (*)(const RowSources&, const RowTargets&, bool, bool);

template <ColourWeightSet Set, bool Wide>
RowFunction rowFunctionFor(int column, int row) {
    // Odd columns carry the starting column phase, even columns the other.
    if (column == 0 && row == 0) return computeRow<variantFor(0, 0), variantFor(1, 0), Set, Wide>;
    if (column == 0 && row == 1) return computeRow<variantFor(0, 1), variantFor(1, 1), Set, Wide>;
    if (column == 1 && row == 0) return computeRow<variantFor(1, 0), variantFor(0, 0), Set, Wide>;
    return computeRow<variantFor(1, 1), variantFor(0, 1), Set, Wide>;
}

template <bool Wide>
RowFunction rowFunctionOf(ColourWeightSet set, int column, int row) {
    switch (set) {
        case ColourWeightSet::Night:
            return rowFunctionFor<ColourWeightSet::Night, Wide>(column, row);
        case ColourWeightSet::InfraredDaylight:
            return rowFunctionFor<ColourWeightSet::InfraredDaylight, Wide>(column, row);
        default:
            return rowFunctionFor<ColourWeightSet::Daylight, Wide>(column, row);
    }
}

RowFunction rowFunction(ColourWeightSet set, int column, int row, bool wide) {
    return wide ? rowFunctionOf<true>(set, column, row) : rowFunctionOf<false>(set, column, row);
}

// Border luminance: trunc((L(x) + L(x + 1)) / 1.7) is exactly 10 s / 17 in
// integers (the double quotient never crosses a whole number), capped.
void borderLuminance(const std::uint16_t* row, std::uint16_t* lum, int count) {
    for (int x = 0; x < count; ++x) {
        const int s = row[x] + row[x + 1];
        lum[x] = static_cast<std::uint16_t>(std::min(s * 10 / 17, 65535));
    }
}

}  // namespace
}  // namespace colour_kernel

bool colourCalculationWideAvailable() {
#ifdef VESPERIN_COLOUR_AVX2
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

ColourWeightSet colourWeightSet(bool irFilterUsed, bool daylight) {
    if (!daylight) return ColourWeightSet::Night;
    return irFilterUsed ? ColourWeightSet::InfraredDaylight : ColourWeightSet::Daylight;
}

ColourWeights colourWeights(ColourWeightSet set) { return colour_kernel::weightsOf(set); }

void colourCalculation(CoreWorkspace& ws, ColourWeightSet weights, MosaicPhase phase, Progress& progress) {
    colourCalculation(ws, weights, phase, progress, colourCalculationWideAvailable());
}

void colourCalculation(CoreWorkspace& ws, ColourWeightSet weights, MosaicPhase phase, Progress& progress, bool wide) {
    using namespace colour_kernel;
    wide = wide && colourCalculationWideAvailable();
    const std::uint16_t* raw = ws.images.rawFrameBuffer.data();
    std::uint16_t* lum = ws.images.filterScratchBuffer.data();
    std::uint16_t* red = ws.images.colourPlanes[kRed].data();
    std::uint16_t* blue = ws.images.colourPlanes[kBlue].data();
    std::uint16_t* green = ws.images.colourPlanes[kGreen].data();
    const bool binned = ws.image.binnedFrame;
    auto row = [](auto* base, int y) { return base + static_cast<std::ptrdiff_t>(y) * kFullWidth; };

    // Each source row split into its even and odd columns, kept for the five rows y - 2 .. y + 2.
    SplitRow split[5];
    auto splitOf = [&](int y) -> SplitRow& { return split[y % 5]; };
    for (int y = 0; y < 4; ++y) splitRow(row(raw, y), splitOf(y));

    int rowPhase = phase.row;
    for (int y = 0; y <= 578; ++y) {
        progress.step(y, 579);
        if (y + 2 <= 579 && y >= 2) splitRow(row(raw, y + 2), splitOf(y + 2));
        const bool border = y < 2 || y > 577;
        borderLuminance(row(raw, y), row(lum, y), border ? 751 : 1);
        if (border) {
            for (std::uint16_t* p : {red, blue, green}) std::fill(row(p, y), row(p, y) + kFullWidth, 0);
        } else if (!(binned && y % 2 == 1)) {
            const RowSources src(splitOf(y), splitOf(y - 2), splitOf(y + 2));
            const RowTargets out{row(lum, y), row(red, y), row(blue, y), row(green, y)};
            rowFunction(weights, phase.column, rowPhase, wide)(src, out, y % 2 == 0, binned && y % 2 == 0);
        }
        row(lum, y)[751] = row(raw, y)[751];
        for (std::uint16_t* p : {red, blue, green}) row(p, y)[0] = row(p, y)[751] = 0;
        if (y % 2 == 1) rowPhase ^= 1;
    }
}

}  // namespace vesperin
