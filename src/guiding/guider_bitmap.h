#pragma once
// The guider bitmap: the guider image as an 8-bit grey bitmap of 500 x 290
// (146,078 bytes), written after every guider exposure to the one file the
// guider dialogs paint from.
#include "camera/camera_state.h"
#include "core/core_workspace.h"
#include "files/bitmap_result.h"

namespace vesperin {

// Each pixel's high byte; with "Apply Stretch to Guider Images" on, scaled by
// the "Stretch Image" contrast (8 is one to one), held at 255.
BitmapResult writeGuiderBitmap(CoreWorkspace& ws, const ExposureOptions& options);

}  // namespace vesperin
