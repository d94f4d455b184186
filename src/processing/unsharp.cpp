#include "processing/unsharp.h"

#include <algorithm>
#include <string>

#include "core/label_marker.h"
#include "processing/history.h"
#include "processing/undo.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

namespace vesperin {

void unsharpMask(CoreWorkspace& ws, int r, int power) {
    constexpr int W = kFullWidth;
    takeUndoCopy(ws);
    copyFrame(ws.images.rawFrameBuffer, ws.images.filterScratchBuffer);
    if (ws.image.colourImage) takeColourFilterUndoCopy(ws);
    const std::uint16_t* src = ws.images.rawFrameBuffer.data();
    std::uint16_t* dst = ws.images.filterScratchBuffer.data();
    const int firstRow = hasLabelMarker(ws) ? 10 : 0;
    const int n = 2 * r + 1;
    // trunc(sum / area) of whole sums: (sum + 0.5) / area stays at least 0.5 / area away
    // from a whole number, far more than the rounding of the multiply.
    const double inverse = 1.0 / (static_cast<double>(n) * n);

    // Column sums over the band of 2r + 1 rows, moved down one row at a time;
    // the box sums of a row are differences of their running total.
    std::int32_t column[W];
    std::int32_t total[W + 1];
    const int startY = firstRow + r;
    if (startY < 579 - r) {
        std::fill(column, column + W, 0);
        for (int row = startY - r; row <= startY + r; ++row)
            for (int x = 0; x < W; ++x) column[x] += src[static_cast<std::ptrdiff_t>(row) * W + x];
    }
    for (int y = startY; y < 579 - r; ++y) {
        if (y > startY) {
            const std::uint16_t* add = src + static_cast<std::ptrdiff_t>(y + r) * W;
            const std::uint16_t* sub = src + static_cast<std::ptrdiff_t>(y - r - 1) * W;
            for (int x = 0; x < W; ++x) column[x] += add[x] - sub[x];
        }
        total[0] = 0;
        for (int x = 0; x < W; ++x) total[x + 1] = total[x] + column[x];
        const std::uint16_t* in = src + static_cast<std::ptrdiff_t>(y) * W;
        std::uint16_t* out = dst + static_cast<std::ptrdiff_t>(y) * W;
        for (int x = r; x < W - r; ++x) {
            const std::int32_t sum = total[x + r + 1] - total[x - r];
            const std::int32_t mean = static_cast<std::int32_t>((sum + 0.5) * inverse);
            const std::int32_t p = in[x];
            const std::int32_t v = p + (p - mean) * power;
            out[x] = static_cast<std::uint16_t>(v > 65280 ? 65535 : (v < 0 ? 0 : v));
        }
    }
    copyFrame(ws.images.filterScratchBuffer, ws.images.rawFrameBuffer);
    appendHistory(ws, "Unsharp Mask : rad " + std::to_string(r) + " ,power " + std::to_string(power));
}

}  // namespace vesperin
