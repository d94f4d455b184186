#include "guiding/ui/guiding_run_commands.h"

#include <QWidget>

#include "guiding/guide_runs.h"
#include "guiding/ui/guiding_display.h"
#include "ui/command_ids.h"

namespace vesperin::ui {

namespace {

// The main window's training shows each guiding frame in the main window.
class MainWindowTrainingView : public GuideView {
public:
    explicit MainWindowTrainingView(AppContext& app) : app_(app) {}
    void frameTaken() override { app_.refreshDisplay(); }

private:
    AppContext& app_;
};

// One run at a time: the loops pump the window's messages, so the menu stays
// open to a second command while a run goes on.
bool runInProgress(const Workspace& ws) {
    return ws.runFlags.guidingRunning || ws.runFlags.acquisitionRunning || ws.guiding.guidingActive ||
           ws.guiding.trainingActive;
}

class RunFlagGuard {
public:
    explicit RunFlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunFlagGuard() { flag_ = false; }

private:
    bool& flag_;
};

void trainGuiding(AppContext& app) {
    Workspace& ws = app.workspace();
    if (runInProgress(ws)) return;
    RunFlagGuard running(ws.runFlags.guidingRunning);
    MainWindowTrainingView view(app);
    trainFromMainWindow(guidingParts(ws), view);
    // The picked star is gone (it must be picked again): its cross goes too.
    if (!ws.guideStar.starPicked) app.setGuideCross(false);
    app.refreshDisplay();
}

void startGuiding(AppContext& app) {
    Workspace& ws = app.workspace();
    if (runInProgress(ws)) return;
    RunFlagGuard running(ws.runFlags.guidingRunning);
    {
        GuidingDisplay display(GuidingDisplayKind::MainCamera, app, app.window());
        runMainCameraGuiding(guidingParts(ws), display);
    }
    app.refreshDisplay();
}

}  // namespace

void registerGuidingRunCommands(CommandMap& c, AppContext& app) {
    c.set(cmd::kTrainGuiding, [&app] { trainGuiding(app); });
    c.set(cmd::kStartGuiding, [&app] { startGuiding(app); });
}

}  // namespace vesperin::ui
