#pragma once
// The guider camera dialog's own exposures: the guider preview loop and the
// guider dark frame. Each runs the guider exposure, writes the guider bitmap
// and has the dialog repainted. No window-system code here: the dialog
// supplies the view, and the loop keeps the windows' events handled through
// the workspace's event pump.

#include "camera/camera_operations.h"
#include "files/bitmap_result.h"
#include "guiding/guider_dialog_model.h"

namespace vesperin {

class GuiderFrameView {
public:
    virtual ~GuiderFrameView() = default;
    // The wait cursor during an exposure.
    virtual void setBusy(bool busy) = 0;
    // A new guider bitmap is written: the dialog shows it.
    virtual void frameShown() = 0;
};

// Writes the guider bitmap of the current guider image; a failure shows
// message 8, 9 or 10 and the previous file stays.
BitmapResult showGuiderBitmap(CoreWorkspace& ws, const ExposureOptions& options);

struct GuiderPreviewOutcome {
    int frames = 0;
    CameraResult camera = CameraResult::Ok;  // the first failed transfer ends the loop
};

// "Start": the guider image is the first guide frame buffer; the guider is
// flushed twice; then exposures, each followed by a beep and, with "1 Sec
// Pause", a second's pause, until "Stop" or a key or mouse press.
GuiderPreviewOutcome runGuiderPreview(GuidingParts parts, GuiderDialogModel& model, GuiderFrameView& view);

// "Take DarkFrame": a guider exposure without dark subtraction (no dark frame
// is available while it runs) becomes the guider dark frame. A failed
// transfer keeps no dark frame, and "Apply DarkFrame" goes off with it.
CameraResult takeGuiderDark(GuidingParts parts, const GuiderDialogModel& model, GuiderFrameView& view);

}  // namespace vesperin
