/*
 * Copies whole frames between the workspace buffers. Image undo restores the raw frame, restores
 * the colour planes while they are flagged valid, and drops the last history line. Colour undo
 * restores only the three planes from their own copy.
 */
#include "processing/undo.h"

#include "processing/history.h"

namespace vesperin {

void undoLastFilter(CoreWorkspace& ws) {
    copyFrame(ws.images.undoBuffer, ws.images.rawFrameBuffer);
    if (ws.image.colourUndoValid)
        for (std::size_t p = 0; p < 3; ++p) copyFrame(ws.images.colourUndoPlanes[p], ws.images.colourPlanes[p]);
    // Cleared either way, so a second image undo leaves the colour planes alone.
    ws.image.colourUndoValid = false;
    dropLastHistory(ws);
}

void undoLastColourFilter(CoreWorkspace& ws) {
    for (std::size_t p = 0; p < 3; ++p) copyFrame(ws.images.colourFilterUndoPlanes[p], ws.images.colourPlanes[p]);
}

void takeColourFilterUndoCopy(CoreWorkspace& ws) {
    for (std::size_t p = 0; p < 3; ++p) copyFrame(ws.images.colourPlanes[p], ws.images.colourFilterUndoPlanes[p]);
}

}  // namespace vesperin
