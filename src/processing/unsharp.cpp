#include "processing/unsharp.h"

#include <string>

#include "core/label_marker.h"
#include "processing/history.h"
#include "processing/undo.h"
#include "processing/unsharp_kernel.h"

namespace vesperin {

namespace {

// A radius beyond the kernel's (no dialog offers one) by the plain rule with a
// running box sum: from the raw frame into the scratch frame, then copied back.
void unsharpPlain(CoreWorkspace& ws, int r, int power, int firstRow) {
    constexpr int W = kFullWidth;
    takeUndoCopy(ws);
    copyFrame(ws.images.rawFrameBuffer, ws.images.filterScratchBuffer);
    const std::uint16_t* src = ws.images.rawFrameBuffer.data();
    std::uint16_t* dst = ws.images.filterScratchBuffer.data();
    const long long area = static_cast<long long>(2 * r + 1) * (2 * r + 1);
    for (int y = firstRow + r; y < 579 - r; ++y) {
        long long sum = 0;
        for (int j = y - r; j <= y + r; ++j)
            for (int i = 0; i <= 2 * r; ++i) sum += src[static_cast<std::ptrdiff_t>(j) * W + i];
        for (int x = r; x < W - r; ++x) {
            const long long mean = sum / area;
            const long long p = src[static_cast<std::ptrdiff_t>(y) * W + x];
            const long long v = p + (p - mean) * power;
            dst[static_cast<std::ptrdiff_t>(y) * W + x] =
                static_cast<std::uint16_t>(v > 65280 ? 65535 : (v < 0 ? 0 : v));
            if (x + r + 1 < W)
                for (int j = y - r; j <= y + r; ++j)
                    sum += src[static_cast<std::ptrdiff_t>(j) * W + x + r + 1] -
                           src[static_cast<std::ptrdiff_t>(j) * W + x - r];
        }
    }
    copyFrame(ws.images.filterScratchBuffer, ws.images.rawFrameBuffer);
}

}  // namespace

void unsharpMask(CoreWorkspace& ws, int r, int power) { unsharpMask(ws, r, power, widestInstructionSet()); }

void unsharpMask(CoreWorkspace& ws, int r, int power, InstructionSet set) {
    const int firstRow = hasLabelMarker(ws) ? 10 : 0;
    if (ws.image.colourImage) takeColourFilterUndoCopy(ws);
    if (r >= 1 && r <= kUnsharpLargestRadius && power >= 0 && power <= 65535) {
        // The undo copy, the filtering and the scratch copy in one pass over
        // the frame (see the kernel); as with takeUndoCopy, the colour undo
        // copy is no longer valid.
        ws.image.colourUndoValid = false;
        static constexpr auto kernels = VESPERIN_SIMD_KERNELS(unsharpImage);
        auto& im = ws.images;
        kernels.on(set)({im.rawFrameBuffer.data(), im.undoBuffer.data(), im.filterScratchBuffer.data()}, r, power,
                        firstRow);
    } else {
        unsharpPlain(ws, r, power, firstRow);
    }
    appendHistory(ws, "Unsharp Mask : rad " + std::to_string(r) + " ,power " + std::to_string(power));
}

}  // namespace vesperin
