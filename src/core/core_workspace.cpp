/*
 * Small workspace helpers: they set the geometry from the readout mode, copy whole frames, take
 * the undo snapshot, and write the startup image, which fills the raw, scratch, undo and guider
 * buffers with row gradients.
 */
#include "core/core_workspace.h"

#include <algorithm>

namespace vesperin {

void setGeometry(CoreWorkspace& ws) { ws.geometry = geometryFor(ws.image.readoutMode); }

void copyFrame(const Plane16& source, Plane16& destination) {
    std::copy_n(source.begin(), kFullPixels, destination.begin());
}

void takeUndoCopy(CoreWorkspace& ws) {
    copyFrame(ws.images.rawFrameBuffer, ws.images.undoBuffer);
    // The undo now holds the raw frame, so any colour undo is marked invalid.
    ws.image.colourUndoValid = false;
}

void writeStartupImage(CoreWorkspace& ws) {
    auto& im = ws.images;
    for (int y = 0; y < kFullHeight; ++y) {
        // Each row is one flat level, and row 579 gives 64,848, which still fits in 16 bits.
        auto value = static_cast<std::uint16_t>(112 * y);
        auto row = static_cast<std::ptrdiff_t>(y) * kFullWidth;
        std::fill_n(im.rawFrameBuffer.begin() + row, kFullWidth, value);
    }
    copyFrame(im.rawFrameBuffer, im.filterScratchBuffer);
    copyFrame(im.rawFrameBuffer, im.undoBuffer);
    // Guider rows rise by 200, so row 289 gives 57,800, and guider buffer 1 is left as it is.
    for (int y = 0; y < kGuiderHeight; ++y)
        std::fill_n(im.guideFrameBuffers[0].begin() + static_cast<std::ptrdiff_t>(y) * kGuiderWidth, kGuiderWidth,
                    static_cast<std::uint16_t>(200 * y));
    std::fill(im.guideFrameBuffers[2].begin(), im.guideFrameBuffers[2].end(), 0);
}

}  // namespace vesperin
