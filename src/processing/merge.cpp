/*
 * Runs a merge from start to finish and does the pixel combination. startMerge turns merging mode
 * on and clears the marks, and clicks then set the base mark. prepareMergeImageLoad parks the base
 * image in the filter scratch buffer and switches the target, so later clicks set the merge mark.
 * finishMerge then adds the shifted merge image onto the parked base.
 */
#include "processing/merge.h"

#include <algorithm>

#include "core/messages.h"
#include "stars/find_centre.h"
#include "processing/undo.h"

namespace vesperin {

const char* const kMergeHelpText =
    "Mark the position in the displayed image by pressing the left Mouse button. Then load the image to be merged "
    "by using the File/Open Menu Option. Mark the position to be matched on, and press the MERGE button.\n\nCheck "
    "the Average box if you want an average rather than addition.\n\nUse the Centre option if merging on stars.";

MergeStartResult startMerge(MergeState& merge, bool fitToWindow) {
    if (fitToWindow) return MergeStartResult::NotStandardGeometry;
    // The geometry check comes first, so it wins when both refusals apply.
    if (merge.mergingMode) return MergeStartResult::AlreadyMerging;
    merge.target = MergeTarget::BaseImage;
    merge.average = false;
    merge.x1 = merge.y1 = merge.x2 = merge.y2 = 0;
    merge.mergingMode = true;
    return MergeStartResult::Started;
}

int mergeStartMessage(MergeStartResult result) {
    switch (result) {
        case MergeStartResult::NotStandardGeometry: return msg::kMergeNeedsStandardGeometry;
        case MergeStartResult::AlreadyMerging: return msg::kAlreadyMerging;
        case MergeStartResult::Started: break;
    }
    return 0;
}

void markMergePosition(CoreWorkspace& ws, MergeState& merge, CentroidState& stars, int x, int y) {
    if (!merge.mergingMode) return;
    int mx = x, my = y;
    if (merge.centreOnStar) {
        const int r = ws.settings.starMaskRadius;
        // When no centre is measured, the clicked point itself becomes the mark.
        if (mainFindCentre(ws, stars, x, y, ws.images.rawFrameBuffer.data(), r) == CentreResult::Measured) {
            mx = stars.mainCentre.x;
            my = stars.mainCentre.y;
        }
    }
    if (merge.target == MergeTarget::BaseImage) {
        merge.x1 = mx;
        merge.y1 = my;
    } else {
        merge.x2 = mx;
        merge.y2 = my;
    }
}

void prepareMergeImageLoad(CoreWorkspace& ws, MergeState& merge) {
    merge.target = MergeTarget::MergeImage;
    // This copy must happen before the file load overwrites the raw frame, because
    // combineMergedImages reads the base only from the scratch buffer.
    copyFrame(ws.images.rawFrameBuffer, ws.images.filterScratchBuffer);
    if (ws.image.colourImage) takeColourFilterUndoCopy(ws);
}

MergeResult finishMerge(CoreWorkspace& ws, MergeState& merge) {
    // Without prepareMergeImageLoad there is no parked base, so nothing is combined and merging
    // mode stays on.
    if (merge.target != MergeTarget::MergeImage) return MergeResult::NotReady;
    merge.mergingMode = false;
    combineMergedImages(ws, merge.x1, merge.y1, merge.x2, merge.y2, merge.average);
    merge.average = false;
    return MergeResult::Merged;
}

void cancelMerge(MergeState& merge) {
    merge.mergingMode = false;
    merge.average = false;
}

void combineMergedImages(CoreWorkspace& ws, int x1, int y1, int x2, int y2, bool average) {
    constexpr int W = kFullWidth, H = kFullHeight;
    auto& im = ws.images;
    // The merge pixel at (x + dx, y + dy) lands on the base pixel at (x, y). For example, marks
    // (100, 50) and (103, 48) give dx = 3 and dy = -2.
    const int dx = x2 - x1, dy = y2 - y1;
    // If either buffer's values at indices 4 and 5 sum to 34, the top 10 rows are skipped.
    const bool labelled = im.rawFrameBuffer[4] + im.rawFrameBuffer[5] == 34 ||
                          im.filterScratchBuffer[4] + im.filterScratchBuffer[5] == 34;
    const int first = labelled ? 10 : 0;
    const bool colour = ws.image.colourImage;
    // Rows and columns whose source lies inside first < ty < 580 and 0 < tx < 752.
    const int yStart = std::max(first, first + 1 - dy), yEnd = std::min(H - 1, H - 1 - dy);
    // With dx = 3, columns 0..W - 4 read merge columns 3..W - 1. With dx = -3, columns start at 4,
    // so the source column is at least 1.
    const int xStart = std::max(0, 1 - dx), xEnd = std::min(W - 1, W - 1 - dx);
    for (int y = yStart; y <= yEnd; ++y) {
        const auto o = static_cast<std::ptrdiff_t>(y) * W;
        const auto m = static_cast<std::ptrdiff_t>(y + dy) * W + dx;
        for (int x = xStart; x <= xEnd; ++x) {
            const int s = im.rawFrameBuffer[static_cast<std::size_t>(m + x)] + im.filterScratchBuffer[static_cast<std::size_t>(o + x)];
            // A base of 40000 and a merge value of 30000 give 35000 when averaging, or the capped
            // 65535 otherwise. Each base pixel is read only at the index it is written.
            im.filterScratchBuffer[static_cast<std::size_t>(o + x)] = static_cast<std::uint16_t>(average ? s / 2 : std::min(s, 65535));
            if (!colour) continue;
            // The base image's colour planes were kept in the colour filter undo planes when the merge image was opened.
            for (std::size_t c = 0; c < 3; ++c) {
                auto& base = im.colourFilterUndoPlanes[c];
                base[static_cast<std::size_t>(o + x)] = static_cast<std::uint16_t>(
                    (base[static_cast<std::size_t>(o + x)] + im.colourPlanes[c][static_cast<std::size_t>(m + x)]) / 2);
            }
        }
    }
    // Pixels outside the overlap keep the base value.
    copyFrame(im.filterScratchBuffer, im.rawFrameBuffer);
    if (colour)
        for (std::size_t c = 0; c < 3; ++c) copyFrame(im.colourFilterUndoPlanes[c], im.colourPlanes[c]);
}

}  // namespace vesperin
