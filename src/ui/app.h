#pragma once
// TZAVUZOZUDApp: the application object. It owns QApplication, the platform
// on Qt, the one Workspace and the frame window, and runs the start-up
// sequence.

#include <QApplication>
#include <memory>

#include "core/paths.h"
#include "core/system_platform.h"
#include "workspace/devices.h"
#include "workspace/workspace.h"
#include "ui/main_frame.h"
#include "ui/qt_platform.h"

namespace vesperin::ui {

// The start-up sequence on a workspace that already has its platform: the
// settings file (made on a first start), the frame window shown, the test
// ramp written and displayed.
std::unique_ptr<MainFrame> startMainWindow(Workspace& ws);

class TZAVUZOZUDApp {
public:
    // The devices were chosen by the program's composition root (app/main.cpp).
    TZAVUZOZUDApp(int& argc, char** argv, const DeviceOptions& devices);
    ~TZAVUZOZUDApp();
    int run();

private:
    QApplication app_;
    SteadyClock clock_;
    QtBeeper beeper_;
    QtMessenger messenger_;
    std::unique_ptr<QtEventPump> events_;
    std::unique_ptr<RootPaths> paths_;
    std::unique_ptr<Workspace> workspace_;
    std::unique_ptr<MainFrame> frame_;
};

}  // namespace vesperin::ui
