/*
 * Mirrors each row left to right, for the grey frame and, in a colour image, each colour plane.
 * Each row is reversed into a scratch plane and then copied back. Rows above firstRow are never
 * touched.
 */
#include "processing/mirror.h"

#include <algorithm>

#include "core/label_marker.h"

namespace vesperin {

namespace {
void mirrorRows(Plane16& image, Plane16& scratch, int firstRow) {
    for (int y = firstRow; y < kFullHeight; ++y) {
        const std::uint16_t* src = image.data() + static_cast<std::size_t>(y) * kFullWidth;
        std::uint16_t* dst = scratch.data() + static_cast<std::size_t>(y) * kFullWidth;
        for (int x = 0; x < kFullWidth; ++x) dst[kFullWidth - 1 - x] = src[x];
    }
    const auto from = static_cast<std::ptrdiff_t>(firstRow) * kFullWidth;
    // The filter scratch buffer and the colour undo planes are overwritten from firstRow down.
    std::copy(scratch.begin() + from, scratch.begin() + static_cast<std::ptrdiff_t>(kFullPixels), image.begin() + from);
}
}  // namespace

void mirrorImage(CoreWorkspace& ws) {
    const int firstRow = hasLabelMarker(ws) ? 10 : 0;
    mirrorRows(ws.images.rawFrameBuffer, ws.images.filterScratchBuffer, firstRow);
    if (ws.image.colourImage)
        for (int p = 0; p < 3; ++p)
            mirrorRows(ws.images.colourPlanes[static_cast<std::size_t>(p)],
                       ws.images.colourUndoPlanes[static_cast<std::size_t>(p)], firstRow);
}

}  // namespace vesperin
