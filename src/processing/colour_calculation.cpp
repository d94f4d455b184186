/*
 * Turns the raw mosaic frame into red, blue and green planes and a luminance, one row at a time.
 * colourCalculation keeps the last five source rows, split into even and odd columns, in a ring.
 * It calls the row kernel chosen for the instruction set on rows 2..577 and zeroes the colour
 * planes of rows 0, 1 and 578 and of columns 0 and 751.
 */
#include "processing/colour_calculation.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "processing/colour_calculation_kernel.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")  // the row split and the border luminance vectorise
#endif

namespace vesperin {

namespace {

// Border luminance: trunc((L(x) + L(x + 1)) / 1.7) is exactly 10 s / 17 in
// integers (the double quotient never crosses a whole number), capped.
void borderLuminance(const std::uint16_t* row, std::uint16_t* lum, int count) {
    // count is 751 on border rows, so x + 1 reaches column 751. Two pixels of 60,000 give 120,000
    // x 10 / 17 = 70,588, which is capped to 65,535.
    for (int x = 0; x < count; ++x) {
        const int s = row[x] + row[x + 1];
        lum[x] = static_cast<std::uint16_t>(std::min(s * 10 / 17, 65535));
    }
}

}  // namespace

ColourWeightSet colourWeightSet(bool irFilterUsed, bool daylight) {
    if (!daylight) return ColourWeightSet::Night;
    return irFilterUsed ? ColourWeightSet::InfraredDaylight : ColourWeightSet::Daylight;
}

ColourWeights colourWeights(ColourWeightSet set) { return colour_kernel::weightsOf(set); }

void colourCalculation(CoreWorkspace& ws, ColourWeightSet weights, MosaicPhase phase, Progress& progress) {
    colourCalculation(ws, weights, phase, progress, widestInstructionSet());
}

void colourCalculation(CoreWorkspace& ws, ColourWeightSet weights, MosaicPhase phase, Progress& progress,
                       InstructionSet set) {
    using namespace colour_kernel;
    static constexpr auto kernels = VESPERIN_SIMD_KERNELS(colourCalculationRow);
    const auto computeRow = kernels.on(set);
    const std::uint16_t* raw = ws.images.rawFrameBuffer.data();
    std::uint16_t* lum = ws.images.filterScratchBuffer.data();
    std::uint16_t* red = ws.images.colourPlanes[kRed].data();
    std::uint16_t* blue = ws.images.colourPlanes[kBlue].data();
    std::uint16_t* green = ws.images.colourPlanes[kGreen].data();
    const bool binned = ws.image.binnedFrame;
    auto row = [](auto* base, int y) { return base + static_cast<std::ptrdiff_t>(y) * kFullWidth; };

    // Each source row split into its even and odd columns, kept for the five rows y - 2 .. y + 2.
    SplitRow split[5];
    // Row y sits in slot y % 5. Loading row y + 2 into the slot of row y - 3 is harmless, because
    // row y reads only rows y - 2 .. y + 2. Rows 0..3 are loaded first because rows 0 and 1 load
    // nothing.
    auto splitOf = [&](int y) -> SplitRow& { return split[y % 5]; };
    for (int y = 0; y < 4; ++y) splitRow(row(raw, y), splitOf(y));

    int rowPhase = phase.row;
    for (int y = 0; y <= 578; ++y) {
        progress.step(y, 579);
        // The last row loaded is 579, at y = 577, which is the last computed row.
        if (y + 2 <= 579 && y >= 2) splitRow(row(raw, y + 2), splitOf(y + 2));
        const bool border = y < 2 || y > 577;
        // Interior rows need only column 0 here, since the kernel writes columns 1..750 of the
        // luminance.
        borderLuminance(row(raw, y), row(lum, y), border ? 751 : 1);
        if (border) {
            for (std::uint16_t* p : {red, blue, green}) std::fill(row(p, y), row(p, y) + kFullWidth, 0);
        } else if (!(binned && y % 2 == 1)) {
            const RowSources src(splitOf(y), splitOf(y - 2), splitOf(y + 2));
            const RowTargets out{row(lum, y), row(red, y), row(blue, y), row(green, y)};
            computeRow(src, out, weights, phase.column, rowPhase, y % 2 == 0, binned && y % 2 == 0);
        }
        row(lum, y)[751] = row(raw, y)[751];
        for (std::uint16_t* p : {red, blue, green}) row(p, y)[0] = row(p, y)[751] = 0;
        // With a starting row phase of 0, rows 0 and 1 use 0, rows 2 and 3 use 1, and rows 4 and 5
        // use 0 again.
        if (y % 2 == 1) rowPhase ^= 1;
    }
}

}  // namespace vesperin
