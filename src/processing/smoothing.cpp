/*
 * Two filters on the raw frame buffer; each takes the undo copy first and appends a history line.
 * Vertical smoothing averages each pixel of the undo copy with one vertical neighbour, and the
 * side alternates between calls. Gradient removal subtracts a bilinear surface through the four
 * corner patch modes' excess over the lowest one. With a label marker the first 10 rows are left
 * alone.
 */
#include "processing/smoothing.h"

#include <algorithm>
#include <vector>

#include "core/label_marker.h"
#include "processing/history.h"

namespace vesperin {

namespace {
constexpr int W = kFullWidth;
constexpr int H = kFullHeight;

// The first bin with the highest count among bins `from`..4095; `fallback` when all are empty.
int patchMode(const Plane16& image, int top, int left, int from, int fallback) {
    std::array<std::uint32_t, 4096> bins{};
    for (int y = top; y < top + 40; ++y)
        for (int x = left; x < left + 40; ++x) ++bins[image[static_cast<std::size_t>(x + W * y)] / 16];
    int best = -1;
    std::uint32_t bestCount = 0;
    // The strict > keeps the lowest bin among equal counts.
    for (int b = from; b < 4096; ++b)
        if (bins[static_cast<std::size_t>(b)] > bestCount) {
            bestCount = bins[static_cast<std::size_t>(b)];
            best = b;
        }
    return best < 0 ? fallback : best;
}
}  // namespace

void verticalSmoothing(CoreWorkspace& ws, VerticalSmoothingState& state) {
    takeUndoCopy(ws);
    // Flipped before use, so a fresh state makes the first run take the true branch.
    state.direction = !state.direction;
    const int firstRow = hasLabelMarker(ws) ? 10 : 0;
    const std::uint16_t* src = ws.images.undoBuffer.data();
    std::uint16_t* dst = ws.images.rawFrameBuffer.data();
    if (state.direction) {
        // Reading from the undo copy means every average uses unsmoothed neighbours; the last row
        // and the last column are not written.
        for (int y = firstRow; y <= H - 2; ++y) {
            const std::uint16_t* a = src + static_cast<std::ptrdiff_t>(y) * W;
            std::uint16_t* out = dst + static_cast<std::ptrdiff_t>(y) * W;
            for (int x = 0; x < W - 1; ++x) out[x] = static_cast<std::uint16_t>((a[x] + a[x + W]) / 2);
        }
    } else {
        // Here row firstRow is the one not written, as it has no row above inside the range.
        for (int y = H - 1; y >= firstRow + 1; --y) {
            const std::uint16_t* a = src + static_cast<std::ptrdiff_t>(y) * W;
            std::uint16_t* out = dst + static_cast<std::ptrdiff_t>(y) * W;
            for (int x = 0; x < W - 1; ++x) out[x] = static_cast<std::uint16_t>((a[x] + a[x - W]) / 2);
        }
    }
    appendHistory(ws, "Vertical Smoothing Filter");
}

std::array<int, 4> gradientCornerModes(const CoreWorkspace& ws) {
    const Plane16& raw = ws.images.rawFrameBuffer;
    return {patchMode(raw, 10, 20, 0, 0), patchMode(raw, 10, 700, 0, 0), patchMode(raw, 520, 20, 1, 1),
            patchMode(raw, 520, 700, 1, 1)};
}

void gradientRemoval(CoreWorkspace& ws) {
    takeUndoCopy(ws);
    const std::array<int, 4> modes = gradientCornerModes(ws);
    // Back from bins to pixels after removing the lowest: modes {100, 104, 100, 108} give tl 0, tr
    // 64, bl 0, br 128.
    const int low = *std::min_element(modes.begin(), modes.end());
    const std::int64_t tl = (modes[0] - low) * 16, tr = (modes[1] - low) * 16, bl = (modes[2] - low) * 16,
                       br = (modes[3] - low) * 16;
    const int firstRow = hasLabelMarker(ws) ? 10 : 0;
    std::uint16_t* raw = ws.images.rawFrameBuffer.data();
    for (int y = firstRow; y < H; ++y) {
        // The plane's numerator is exact in 64 bits; pixel > b holds exactly
        // when pixel > floor(b), so integer division gives the same result.
        const std::int64_t top = H - y, bottom = y;
        // base + slope x equals (H - y)((W - x) tl + x tr) + y((W - x) bl + x br), a bilinear
        // blend of the corner offsets before the division by kFullPixels.
        const std::int64_t base = top * W * tl + bottom * W * bl;
        const std::int64_t slope = top * (tr - tl) + bottom * (br - bl);
        std::uint16_t* row = raw + static_cast<std::ptrdiff_t>(y) * W;
        for (int x = 0; x < W; ++x) {
            const std::int64_t b = (base + slope * x) / static_cast<std::int64_t>(kFullPixels);
            // Clamped at zero so pixels below the surface don't wrap round.
            row[x] = row[x] > b ? static_cast<std::uint16_t>(row[x] - b) : 0;
        }
    }
    appendHistory(ws, "Gradient Filter");
}

}  // namespace vesperin
