/*
 * Runs the guider dialog's own exposures, the preview loop and the dark frame, both through
 * exposeAndShow, which shows the wait cursor around one guider exposure, writes the guider bitmap
 * and has the view repaint. The loop keeps the windows live through the workspace's event pump and
 * checks for a press and the model's stop flag both before and after each exposure. Whichever way
 * it ends, it sets that flag again, so the model reads stopped afterwards.
 */
#include "guiding/guider_preview.h"

#include <algorithm>

#include "camera/exposure_routines.h"
#include "core/messages.h"
#include "guiding/guider_bitmap.h"

namespace vesperin {

namespace {

constexpr std::uint32_t kPumpIntervalMs = 50;

// The pause between frames; the windows stay live and a stop ends it early.
void pauseBetweenFrames(CoreWorkspace& ws, const GuiderDialogModel& model) {
    Clock& clock = ws.platform.clock;
    const std::uint32_t start = clock.milliseconds();
    for (;;) {
        // Unsigned subtraction gives the right elapsed time even when the millisecond clock wraps
        // between the two readings.
        const std::uint32_t passed = clock.milliseconds() - start;
        if (passed >= kGuiderPauseMs || model.previewStopped()) return;
        ws.platform.events.processPending();
        // Sleeps in steps of at most 50 ms so that events are handled and a stop is seen promptly:
        // with 970 ms passed, it sleeps 30.
        clock.sleepMs(std::min(kGuiderPauseMs - passed, kPumpIntervalMs));
    }
}

CameraResult exposeAndShow(GuidingParts parts, const GuiderDialogModel& model, GuiderFrameView& view) {
    view.setBusy(true);
    const CameraResult r = guiderExposure(parts.ws, parts.camera, model.exposure());
    view.setBusy(false);
    showGuiderBitmap(parts.ws, parts.camera.options);
    view.frameShown();
    return r;
}

}  // namespace

BitmapResult showGuiderBitmap(CoreWorkspace& ws, const ExposureOptions& options) {
    const BitmapResult result = writeGuiderBitmap(ws, options);
    if (const int message = bitmapFailureMessage(result)) showMessage(ws.platform.messenger, message);
    return result;
}

GuiderPreviewOutcome runGuiderPreview(GuidingParts parts, GuiderDialogModel& model, GuiderFrameView& view) {
    CoreWorkspace& ws = parts.ws;
    // Each preview starts from the first guide frame buffer.
    parts.camera.options.guiderImageIndex = 0;
    model.startPreview();
    GuiderPreviewOutcome out;
    out.camera = flushGuider(ws, parts.camera);
    // The second flush runs even after the first fails; firstFailure keeps the earlier failure as
    // the loop's result.
    out.camera = firstFailure(out.camera, flushGuider(ws, parts.camera));
    EventPump& events = ws.platform.events;
    events.abortRequested();  // a press from before the loop does not stop it
    while (out.camera == CameraResult::Ok) {
        // "Stop" is a press like any other: either ends the loop.
        if (events.abortRequested() || model.previewStopped()) break;
        out.camera = exposeAndShow(parts, model, view);
        ++out.frames;
        // The link has reported its failure once; another pass would only
        // report it again, box after box.
        if (out.camera != CameraResult::Ok) break;
        if (events.abortRequested() || model.previewStopped()) break;
        ws.platform.beeper.beep();
        if (model.pauseBetweenFrames()) pauseBetweenFrames(ws, model);
    }
    // Also reached on a press or a failure, so the model never stays in the running state.
    model.stopPreview();
    return out;
}

CameraResult takeGuiderDark(GuidingParts parts, const GuiderDialogModel& model, GuiderFrameView& view) {
    ExposureOptions& options = parts.camera.options;
    options.guiderDarkAvailable = false;
    options.takingGuiderDark = true;
    const CameraResult r = exposeAndShow(parts, model, view);
    options.takingGuiderDark = false;
    if (r != CameraResult::Ok) {
        // No dark frame is available after a failure, so subtraction is switched off along with
        // it.
        options.guiderDarkSubtraction = false;
        view.frameShown();
        return r;
    }
    // The index modulo 3 selects the buffer the exposure just wrote; kGuiderPixels samples of it
    // become the dark frame.
    const Plane16& image = parts.ws.images.guideFrameBuffers[static_cast<std::size_t>(options.guiderImageIndex % 3)];
    std::copy_n(image.begin(), kGuiderPixels, parts.camera.guiderDark.begin());
    options.guiderDarkAvailable = true;
    view.frameShown();
    return r;
}

}  // namespace vesperin
