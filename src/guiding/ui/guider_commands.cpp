/*
 * Registers the guider camera's two commands. The AutoGuider Camera command runs only when
 * beginAutoGuiderCamera reports Ready, shows the modal TGZBDialog, reads the exit its model
 * recorded, and only then sends the main-camera or guiding command. Guider guiding opens a guiding
 * display and hands it to runGuiderGuiding as its view.
 */
#include "guiding/ui/guider_commands.h"

#include <QWidget>

#include "guiding/autoguider_command.h"
#include "guiding/guide_runs.h"
#include "guiding/ui/guider_dialog.h"
#include "guiding/ui/guiding_display.h"
#include "ui/command_ids.h"

namespace vesperin::ui {

namespace {

void autoGuiderCamera(AppContext& app) {
    Workspace& ws = app.workspace();
    if (beginAutoGuiderCamera(guidingParts(ws)) != AutoGuiderStart::Ready) return;
    GuiderExit exit = GuiderExit::Close;
    {
        TGZBDialog dialog(app, app.window());
        dialog.exec();
        // The exit is read from the model while the dialog still exists, because the dialog owns
        // the model.
        exit = dialog.model().exit();
    }
    // The hand-over comes after the dialog has gone.
    if (exit == GuiderExit::MainCamera) app.sendCommand(cmd::kCameraInterface);
    if (exit == GuiderExit::StartGuiding) app.sendCommand(cmd::kGuiderGuiding);
    app.window()->update();
}

// The display lives on this stack frame, so it exists only as long as runGuiderGuiding has not
// returned.
void guiderGuiding(AppContext& app) {
    GuidingDisplay display(GuidingDisplayKind::Guider, app, app.window());
    display.show();
    runGuiderGuiding(guidingParts(app.workspace()), display);
}

}  // namespace

void registerGuiderCommands(CommandMap& commands, AppContext& app) {
    // Both actions capture app by reference, so the AppContext must outlive the command map.
    commands.set(cmd::kAutoGuiderCamera, [&app] { autoGuiderCamera(app); });
    commands.set(cmd::kGuiderGuiding, [&app] { guiderGuiding(app); });
}

}  // namespace vesperin::ui
