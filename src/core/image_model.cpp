/*
 * Allocates the fixed image arrays once, names the readout modes, counts history entries and gives
 * each readout mode its image geometry.
 */
#include "core/image_model.h"

namespace vesperin {

ImageArrays::ImageArrays()
    : rawFrameBuffer(kFrameElements),
      filterScratchBuffer(kFrameElements),
      undoBuffer(kFrameElements),
      displayBuffer(kDisplayBufferBytes),
      colourDisplayBuffer(kColourDisplayBytes),
      stretchLookupTable(kStretchTableSize),
      stretchPassTable(kStretchTableSize),
      hotPixelList(kHotPixelCapacity),
      fileScratchArea(kFileScratchBytes),
      medianWorkBuffer(kMedianWorkElements) {
    // The twelve planes of the four colour sets all start zeroed at 436,161 elements each.
    for (auto* set : {&colourPlanes, &colourUndoPlanes, &colourFilterUndoPlanes, &colourWorkPlanes})
        for (auto& plane : *set) plane.assign(kPlaneElements, 0);
    for (auto& plane : eightBitColourPlanes) plane.assign(kPlaneElements, 0);
    for (auto& frame : guideFrameBuffers) frame.assign(kGuideFrameElements, 0);
}

const char* readoutModeName(ReadoutMode mode) {
    switch (mode) {
        case ReadoutMode::Binned2x2: return "Binned 2x2";
        case ReadoutMode::Binned2x1: return "Binned 2x1";
        case ReadoutMode::HighResProgressive: return "High Res(Progressive)";
        case ReadoutMode::HighResInterlaced: return "High Res(Interlaced)";
    }
    return "";
}

int ProcessingHistory::used() const {
    int n = 0;
    while (n < kHistoryEntries && entries[static_cast<std::size_t>(n)][0] != '\0') ++n;
    return n;
}

ImageGeometry geometryFor(ReadoutMode mode) {
    ImageGeometry g;
    // Only 2x2 binning changes the geometry; other modes keep the full 752 by 580 defaults. The
    // binned values follow from 376 columns: ten rows are 3,760 elements and a row is 752 bytes.
    if (mode == ReadoutMode::Binned2x2) {
        g.width = kBinnedWidth;
        g.tenRows = 3760;
        g.lastColumn = 375;
        g.bytesPerRow = 752;
        g.widthReal = 376.0;
        g.height = kBinnedHeight;
        g.lastRow = 289;
        g.lastRowReal = 289.0;
        g.heightReal = 290.0;
        g.arrayLength = 109044;
        g.sixteenthOfPixels = 6815;
    }
    return g;
}

}  // namespace vesperin
