#pragma once
// Merging two images on one matching point in each: the base image marked
// first, the merge image opened while merging mode is on and marked second.

#include "core/core_workspace.h"
#include "stars/centroid_state.h"

namespace vesperin {

enum class MergeTarget { BaseImage, MergeImage };

struct MergeState {
    bool mergingMode = false;
    MergeTarget target = MergeTarget::BaseImage;
    int x1 = 0, y1 = 0;  // base mark
    int x2 = 0, y2 = 0;  // merge mark
    bool average = false;
    bool centreOnStar = false;  // kept between merges
};

enum class MergeStartResult { Started, NotStandardGeometry, AlreadyMerging };

// Command 111 up to the dialog: refused while fitted to the window (or in
// KV geometry) and while merging already. Fills the state for a new merge.
MergeStartResult startMerge(MergeState& merge, bool fitToWindow);
// Message numbers of the refusals (30 and 31).
int mergeStartMessage(MergeStartResult result);

// A left click while merging: the mark of the current target, or the centre
// of the star found around it when "Centre on Star" is on.
void markMergePosition(CoreWorkspace& ws, MergeState& merge, CentroidState& stars, int x, int y);

// File/Open in merging mode, before the file is loaded: the target becomes
// the merge image and the base image goes to the filter scratch buffer (its
// colour planes to the colour filter undo planes).
void prepareMergeImageLoad(CoreWorkspace& ws, MergeState& merge);

enum class MergeResult { Merged, NotReady };

// "Merge": only once the target is the merge image. Leaves merging mode,
// combines, turns the average option off.
MergeResult finishMerge(CoreWorkspace& ws, MergeState& merge);

// "Cancel": merging mode and the average option off.
void cancelMerge(MergeState& merge);

// The combination: base O (filter scratch buffer) plus the merge image M
// (raw frame) shifted by the marks; the sum capped, or the mean with `average`;
// colour planes always averaged. The result becomes the current image.
void combineMergedImages(CoreWorkspace& ws, int x1, int y1, int x2, int y2, bool average);

inline constexpr const char* kMergeHelpCaption = "HUEFORM5 - Control Merging";
extern const char* const kMergeHelpText;

}  // namespace vesperin
