/*
 * Binds the Telescope Control command to a handler that builds a TelescopeControlModel over the
 * workspace's telescope state and runs one of two modal dialogs, picked by what the model's open()
 * returns.
 */
#include "telescope/ui/telescope_commands.h"

#include "telescope/telescope_control_model.h"
#include "telescope/ui/guide_port_dialog.h"
#include "telescope/ui/telescope_dialog.h"
#include "ui/command_ids.h"

namespace vesperin::ui {

namespace {

void telescopeControl(AppContext& app) {
    // The model lives only for the exec() call; TMTDialog holds it by reference.
    TelescopeControlModel model(app.workspace().telescope);
    if (model.open() == TelescopeControlModel::Dialog::GuidePort) {
        TCBDialog dialog(model, app.window());
        dialog.exec();
    } else {
        TMTDialog dialog(model, app.window());
        dialog.exec();
    }
}

}  // namespace

void registerTelescopeCommands(CommandMap& commands, AppContext& app) {
    // Captures app by reference, so the AppContext must outlive the command map.
    commands.set(cmd::kTelescopeControl, [&app] { telescopeControl(app); });
}

}  // namespace vesperin::ui
