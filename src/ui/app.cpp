/*
 * Starts the program: the app constructor builds the platform services, the Workspace over them
 * and the installed devices, then startMainWindow loads settings, shows the frame window and
 * writes and displays the start-up image.
 */
#include "ui/app.h"

#include "core/messages.h"
#include "core/settings_file.h"
#include "files/unsaved_changes.h"
#include "sim/ui/simulator_window.h"

namespace vesperin::ui {

std::unique_ptr<MainFrame> startMainWindow(Workspace& ws) {
    // A failed load only shows a message; start-up goes on with whatever ws.settings holds.
    if (loadSettings(ws.settings, ws.platform) != SettingsResult::Ok) showMessage(ws.platform.messenger, msg::kSettingsNotLoaded);
    setGeometry(ws);
    auto frame = std::make_unique<MainFrame>(ws);
    frame->show();
    writeStartupImage(ws);
    markImageSaved(ws, ws.files);  // the test ramp is nothing to save
    frame->refreshDisplay();
    return frame;
}

TZAVUZOZUDApp::TZAVUZOZUDApp(int& argc, char** argv, const DeviceOptions& devices) : app_(argc, argv) {
    QApplication::setApplicationName("DIDAVIZUR_URO");
    QApplication::setApplicationVersion(VESPERIN_VERSION);
    events_ = std::make_unique<QtEventPump>();
    paths_ = std::make_unique<RootPaths>(dataRootFromEnvironment());
    // clock_, beeper_, messenger_, events_ and paths_ are declared before workspace_, so they are
    // built before it and destroyed after it.
    workspace_ = std::make_unique<Workspace>(Platform{clock_, *events_, beeper_, messenger_, *paths_});
    const InstalledDevices installed = installDevices(*workspace_, devices);
    frame_ = startMainWindow(*workspace_);
    if (installed.simulatedBox) addSimulatorMenu(*frame_, *installed.simulatedBox);
    // The messenger gets the frame as its owner only once the frame exists.
    messenger_.setOwner(frame_.get());
}

TZAVUZOZUDApp::~TZAVUZOZUDApp() = default;

int TZAVUZOZUDApp::run() { return app_.exec(); }

}  // namespace vesperin::ui
