#include "camera/ui/camera_commands.h"

#include <filesystem>

#include "camera/ui/camera_dialog.h"
#include "core/messages.h"
#include "ui/command_ids.h"

namespace vesperin::ui {

namespace {

constexpr const char* kDefaultDarkFrameFile = "c:\\dark.def";

void redrawMainWindow(AppContext& app) { app.window()->update(); }

void cameraInterface(AppContext& app) {
    Workspace& ws = app.workspace();
    if (ws.files.darkFrameFile.empty()) ws.files.darkFrameFile = kDefaultDarkFrameFile;
    if (ws.camera.choices.flatFieldFile.empty()) ws.camera.choices.flatFieldFile = kDefaultFlatFieldFile;

    if (!ws.camera.link.cameraFound) {
        std::error_code ec;
        if (!std::filesystem::exists(ws.platform.paths.map(kSettingsFile), ec))
            showMessage(ws.platform.messenger, msg::kSettingsNotLoaded);
        // Discovery, "Sorry, No camera found on USB" and the model query.
        if (openCameraLink(ws, ws.camera, true) != CameraOpenResult::Open) return;
    }

    ws.camera.choices.numberOfExposures = 1;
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

// TO BE COMPLETED with the acquisition loop: build its request from the
// settings record and the camera system's choices, and run it with a Qt view
// of the main window (progress window with caption and position, the "Saving
// Image" window, redraws). Until then the dialog's settings stand and the main
// window is only redrawn.
void runAcquisitionFromWindow(AppContext& app) { redrawMainWindow(app); }

}  // namespace vesperin::ui
