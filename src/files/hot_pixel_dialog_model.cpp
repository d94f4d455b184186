/*
 * Moves the hot pixel threshold in the shared HotPixelSettings within
 * kHotPixelThresholdMin..kHotPixelThresholdMax, and rescans the raw frame after every scroll
 * action, even when the threshold did not change.
 */
#include "files/hot_pixel_dialog_model.h"

#include <algorithm>

namespace vesperin {

HotPixelDialogModel::HotPixelDialogModel(CoreWorkspace& ws, HotPixelSettings& hot) : ws_(ws), hot_(hot) {}

void HotPixelDialogModel::recount() { calculateHotPixelMap(ws_, hot_); }

void HotPixelDialogModel::lineUp() {
    if (hot_.threshold > kHotPixelThresholdMin) --hot_.threshold;
    recount();
}

void HotPixelDialogModel::lineDown() {
    if (hot_.threshold < kHotPixelThresholdMax) ++hot_.threshold;
    recount();
}

void HotPixelDialogModel::pageUp() {
    // The page steps do not clamp: at Min + 50, pageUp leaves the threshold unchanged instead of
    // moving it to Min.
    if (hot_.threshold > kHotPixelThresholdMin + 100) hot_.threshold -= 100;
    recount();
}

void HotPixelDialogModel::pageDown() {
    if (hot_.threshold < kHotPixelThresholdMax - 100) hot_.threshold += 100;
    recount();
}

void HotPixelDialogModel::thumb(int position) {
    // A thumb position outside the range is clamped to the nearer end.
    hot_.threshold = std::clamp(position, kHotPixelThresholdMin, kHotPixelThresholdMax);
    recount();
}

}  // namespace vesperin
