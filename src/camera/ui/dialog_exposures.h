#pragma once
// The camera control dialog's own exposures: the preview loop, the dark frame
// and the single exposure after a range button. Each runs the main-camera
// exposure with its star measurement, writes the preview bitmap and has the
// windows redrawn. No window-system code here: the dialog supplies the view.

#include "camera/camera_dialog_model.h"
#include "camera/camera_operations.h"
#include "workspace/workspace.h"

namespace vesperin {

// The preview bitmap the dialog paints: the display bitmap of the new frame,
// stretched at the dialog's strength (the main window has read its own by then).
inline constexpr const char* kPreviewBitmapFile = "c:\\Autosave\\Zavuzozud.bmp";

// What a dialog exposure asks of the windows.
class DialogExposureView {
public:
    virtual ~DialogExposureView() = default;
    virtual void setBusy(bool busy) = 0;
    // The main window shows the new frame (`refresh display`).
    virtual void updateDisplay() = 0;
    // The dialog repaints with the new preview and readouts.
    virtual void redraw() = 0;
};

enum class DialogExposureKind { Preview, DarkFrame, Single };

struct DialogExposureOutcome {
    bool ran = false;  // false: minutes or a count of 100 or more, nothing was taken
    CameraResult camera = CameraResult::Ok;
};

// One exposure of the given kind, with the mode switch of short progressive
// exposures first. A dark frame is taken without dark subtraction and kept.
DialogExposureOutcome takeDialogExposure(Workspace& ws, CameraDialogModel& model, DialogExposureKind kind,
                                         DialogExposureView& view);

// "Start": frames one after the other until "Stop" or a key or mouse press;
// every wait keeps the windows' events handled. Returns the frames taken.
int runPreviewLoop(Workspace& ws, CameraDialogModel& model, DialogExposureView& view);

}  // namespace vesperin
