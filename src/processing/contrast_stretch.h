#pragma once
// The "&Contrast" commands: fill the stretch lookup table with a tone curve,
// run the contrast-stretch pass over the raw frame, add the history line.
// The display refresh that ends each command is the caller's.

#include "core/core_workspace.h"
#include "processing/progress.h"

namespace vesperin {

inline constexpr const char* kContrastStretchTitle = "CONTRAST STRETCH";
inline constexpr int kStretchBlocks = 20;
inline constexpr int kStretchBlockPixels = 21432;  // 20 x 21,432 + 7,520 = 436,160
inline constexpr int kProgressRange = 256;

// Takes the undo copy and turns every pixel (the label band excepted) into
// 2 x table[pixel / 2], in 20 blocks with progress. A cancelled pass leaves the
// image and its undo copy as the original.
PassResult contrastStretchPass(CoreWorkspace& ws, Progress& progress);

enum class StretchOutcome { Applied, NothingDone, Cancelled };

StretchOutcome normalStretch(CoreWorkspace& ws, int black, int white, Progress& progress);
StretchOutcome powerStretch(CoreWorkspace& ws, double exponent, Progress& progress);
StretchOutcome sineStretch(CoreWorkspace& ws, Progress& progress);
// Uses the display black level; nothing at all happens at 2 or below.
StretchOutcome removeBackground(CoreWorkspace& ws, Progress& progress);
StretchOutcome nonLinearStretch(CoreWorkspace& ws, int power, Progress& progress);
StretchOutcome logStretch(CoreWorkspace& ws, Progress& progress);
StretchOutcome antiLogStretch(CoreWorkspace& ws, Progress& progress);
StretchOutcome invertImage(CoreWorkspace& ws, Progress& progress);

}  // namespace vesperin
