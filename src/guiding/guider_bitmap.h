#pragma once
// The guider bitmap: the guider image as the guider dialogs show it, written
// after every guider exposure to the one file both dialogs paint from.

#include "camera/camera_state.h"
#include "core/core_workspace.h"
#include "files/bitmap_result.h"

namespace vesperin {

// The guider image (the guide frame buffer that `options` points at) as an
// 8-bit grey bitmap of 500 x 290 with the identity grey table, 146,078 bytes:
// each byte is the high byte of its pixel, the guider's own sample. With the
// guider stretch on, bytes below 253 go through the display stretch at the
// guider display contrast, so that faint guide stars show; 253 to 255 stay,
// as on the main display. The 8-bit image is built in the file scratch area.
BitmapResult writeGuiderBitmap(CoreWorkspace& ws, const ExposureOptions& options, const Paths& paths);

}  // namespace vesperin
