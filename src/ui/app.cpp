#include "ui/app.h"

#include <cstdlib>
#include <cstring>

#include "core/messages.h"
#include "core/settings_file.h"

namespace vesperin::ui {

std::unique_ptr<MainFrame> startMainWindow(Workspace& ws, FrameOptions options) {
    if (loadSettings(ws.settings, ws.platform) != SettingsResult::Ok) showMessage(ws.platform.messenger, 20);
    setGeometry(ws);
    auto frame = std::make_unique<MainFrame>(ws, options);
    frame->show();
    writeStartupImage(ws);
    frame->refreshDisplay();
    return frame;
}

namespace {
bool simulatorRequested(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--simulator") == 0) return true;
    const char* env = std::getenv("VESPERIN_SIMULATOR");
    return env && std::strcmp(env, "1") == 0;
}
}  // namespace

TZAVUZOZUDApp::TZAVUZOZUDApp(int& argc, char** argv) : app_(argc, argv) {
    QApplication::setApplicationName("DIDAVIZUR_URO");
    QApplication::setApplicationVersion(VESPERIN_VERSION);
    events_ = std::make_unique<QtEventPump>();
    paths_ = std::make_unique<RootPaths>(dataRootFromEnvironment());
    workspace_ = std::make_unique<Workspace>(Platform{clock_, *events_, beeper_, messenger_, *paths_});
    FrameOptions options;
    options.simulator = simulatorRequested(argc, argv);
    frame_ = startMainWindow(*workspace_, options);
    messenger_.setOwner(frame_.get());
}

TZAVUZOZUDApp::~TZAVUZOZUDApp() = default;

int TZAVUZOZUDApp::run() { return app_.exec(); }

}  // namespace vesperin::ui
