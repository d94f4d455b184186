#include "processing/median.h"

#include <cstdio>

#include "core/label_marker.h"
#include "processing/history.h"
#include "processing/median_kernel.h"

namespace vesperin {

void adaptiveMedian(CoreWorkspace& ws, int r, int powerTenths) {
    adaptiveMedian(ws, r, powerTenths, widestInstructionSet());
}

void adaptiveMedian(CoreWorkspace& ws, int r, int powerTenths, InstructionSet set) {
    // The undo copy, the filtering and the copy into the scratch frame happen
    // row by row in one pass (see the kernel); as with takeUndoCopy, the
    // colour undo copy is no longer valid.
    ws.image.colourUndoValid = false;
    const int firstRow = hasLabelMarker(ws) ? 10 : 0;
    static constexpr auto kernels = VESPERIN_SIMD_KERNELS(medianFilterImage);
    kernels.on(set)(
        {ws.images.rawFrameBuffer.data(), ws.images.undoBuffer.data(), ws.images.filterScratchBuffer.data()}, r,
        firstRow, powerTenths, ws.images.medianWorkBuffer.data());
    char line[40];
    std::snprintf(line, sizeof line, "Median Filter : rad %d ,power %1.1f", r, powerTenths / 10.0);
    appendHistory(ws, line);
}

}  // namespace vesperin
