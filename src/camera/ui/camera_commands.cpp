#include "camera/ui/camera_commands.h"

#include <memory>

#include "acquisition/camera_interface.h"
#include "camera/ui/camera_dialog.h"
#include "camera/ui/window_acquisition_view.h"
#include "guiding/exposure_guiding_runs.h"
#include "guiding/ui/guiding_display.h"
#include "ui/command_ids.h"

namespace vesperin::ui {

namespace {

void redrawMainWindow(AppContext& app) { app.window()->update(); }

void cameraInterface(AppContext& app) {
    Workspace& ws = app.workspace();
    // Flags, default dark and flat file names, discovery and the model query,
    // one exposure.
    AcquisitionParts parts = acquisitionParts(ws);
    if (beginCameraInterface(parts) != CameraInterfaceStart::Ready) return;

    DialogExit exit = DialogExit::Stay;
    {
        TZBDialog dialog(app, app.window());
        dialog.exec();
        exit = dialog.exitChoice();
    }
    switch (exit) {
        case DialogExit::TakePhoto:
            runAcquisitionFromWindow(app);
            break;
        case DialogExit::StartGuiding:
            redrawMainWindow(app);
            app.sendCommand(cmd::kStartGuiding);
            break;
        case DialogExit::Stay:
            redrawMainWindow(app);
            break;
    }
}

}  // namespace

void registerCameraCommands(CommandMap& commands, AppContext& app) {
    commands.set(cmd::kCameraInterface, [&app] { cameraInterface(app); });
}

void runAcquisitionFromWindow(AppContext& app) {
    Workspace& ws = app.workspace();
    AcquisitionParts parts = acquisitionParts(ws);
    const GuideStarState& star = ws.guideStar;
    // The combination starts from the picked star, or finds the brightest one.
    AcquisitionRequest request =
        acquisitionRequestFrom(ws.settings, ws.camera.options, ws.image.readoutMode, ws.files,
                               star.starPicked ? star.guideStarX : 0, star.starPicked ? star.guideStarY : 0);
    WindowAcquisitionView view(app);
    // Guiding during the exposures when "Selfguide Next Image" is armed, shown
    // in the guiding window of the camera that guides.
    std::unique_ptr<GuidingDisplay> display;
    std::unique_ptr<ExposureGuideRuns> guiding;
    if (const auto kind = exposureGuidingChoice(ws.camera.options, ws.guideStar)) {
        const bool self = *kind == ExposureGuidingKind::SelfGuiding;
        display = std::make_unique<GuidingDisplay>(self ? GuidingDisplayKind::MainCamera : GuidingDisplayKind::Guider,
                                                   app, app.window());
        guiding = std::make_unique<ExposureGuideRuns>(guidingParts(ws), *display, *kind);
        parts.guiding = guiding.get();
    }
    request = prepareAcquisition(parts, request, view);
    // A frame just taken is the new starting point of "changed since".
    if (runAcquisition(parts, request, view).framesFinished > 0) app.imageChanged(ImageChange::Taken);
}

}  // namespace vesperin::ui
