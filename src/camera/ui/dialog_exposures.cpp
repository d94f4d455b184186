#include "camera/ui/dialog_exposures.h"

#include <algorithm>

#include "core/display_stretch.h"
#include "files/display_bitmap.h"

namespace vesperin {

namespace {

constexpr std::uint32_t kFocusPauseMs = 1000;  // "1 sec delay when focussing"
constexpr std::uint32_t kPumpIntervalMs = 50;

// Writes the preview bitmap from the new frame; a failure is shown in a box of
// the caller's caption and the loop goes on. The preview always carries the
// display stretch at the dialog's strength, whatever the main window shows:
// focusing and framing need the faint stars.
void writePreviewBitmap(Workspace& ws, const char* caption) {
    reduceToDisplay(ws);
    const bool displayStretch = ws.display.displayStretch;
    ws.display.displayStretch = true;
    const BitmapResult result = writeGreyDisplayBitmap(ws);
    ws.display.displayStretch = displayStretch;
    if (const char* text = previewBitmapFailureText(static_cast<int>(result))) {
        MessageBoxRequest box;
        box.caption = caption;
        box.text = text;
        ws.platform.messenger.show(box);
    }
}

// The focusing pause; a stop ends it early.
void focusPause(Workspace& ws, const CameraDialogModel& model) {
    Clock& clock = ws.platform.clock;
    const std::uint32_t start = clock.milliseconds();
    for (;;) {
        const std::uint32_t passed = clock.milliseconds() - start;
        if (passed >= kFocusPauseMs || model.previewStopped()) return;
        ws.platform.events.processPending();
        clock.sleepMs(std::min(kFocusPauseMs - passed, kPumpIntervalMs));
    }
}

CameraResult expose(Workspace& ws, CameraDialogModel& model, DialogExposureKind kind, DialogExposureView& view) {
    const bool dark = kind == DialogExposureKind::DarkFrame;
    ws.camera.options.takingDarkFrame = dark;
    view.setBusy(true);
    const MainExposureOutcome outcome = mainCameraExposure(ws, ws.camera, model.exposureRequest(dark));
    view.setBusy(false);
    ws.camera.options.takingDarkFrame = false;
    // A new grey frame from the sensor.
    ws.image.colourImage = false;
    ws.image.binnedFrame = model.readoutMode() == ReadoutMode::Binned2x2;
    view.updateDisplay();
    writePreviewBitmap(
        ws, kind == DialogExposureKind::Preview ? kPreviewLoopFailureCaption : kDialogExposureFailureCaption);
    if (dark) model.keepDarkFrame();
    model.previewTaken();
    view.redraw();
    return outcome.result;
}

}  // namespace

DialogExposureOutcome takeDialogExposure(Workspace& ws, CameraDialogModel& model, DialogExposureKind kind,
                                         DialogExposureView& view) {
    if (!model.dialogExposuresAllowed()) return {};
    model.switchShortProgressive();
    return {true, expose(ws, model, kind, view)};
}

int runPreviewLoop(Workspace& ws, CameraDialogModel& model, DialogExposureView& view) {
    if (!model.dialogExposuresAllowed()) return 0;
    model.switchShortProgressive();
    model.startPreview();
    EventPump& events = ws.platform.events;
    events.abortRequested();  // a press from before the loop does not stop it
    int frames = 0;
    for (;;) {
        // The "Stop" button is pressed like any other: either ends the loop.
        if (events.abortRequested() || model.previewStopped()) break;
        ws.platform.beeper.beep();
        if (ws.settings.focusDelay) focusPause(ws, model);
        if (model.previewStopped()) break;
        const CameraResult result = expose(ws, model, DialogExposureKind::Preview, view);
        ++frames;
        // The link has reported its failure once; another pass would only
        // report it again, box after box.
        if (result != CameraResult::Ok) break;
    }
    model.stopPreview();
    return frames;
}

}  // namespace vesperin
