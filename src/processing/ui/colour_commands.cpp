/*
 * Registers the Synthesize Colour Image and Anti-Alias commands on the command map. Each command
 * runs its pass under the busy state, with a dialog-backed progress window, and refreshes the
 * display only when the pass reports Done.
 */
#include "processing/ui/colour_commands.h"

#include <memory>

#include "processing/colour_synthesis_command.h"
#include "processing/ui/colour_dialog.h"
#include "processing/ui/filter_progress_dialog.h"
#include "ui/command_ids.h"

namespace vesperin::ui {

namespace {

void synthesizeCommand(AppContext& app, ColourSynthesisSession& session) {
    Workspace& ws = app.workspace();
    // The dialog works on a model built from the options. It writes the model's options back only
    // on Accepted and returns false on any other answer, leaving the options untouched.
    const ColourOptionsDialog dialog = [&](ColourSynthesisOptions& options) {
        ColourSynthesisDialogModel model(options);
        TColourDialog d(model, ws.platform.messenger, ws.platform.beeper, app.window());
        if (d.exec() != QDialog::Accepted) return false;
        options = model.options();
        return true;
    };
    DialogProgress progress(app.window(), ws.platform.events);
    app.setBusy(true);
    // With automatic colour set in the camera options, a default-constructed ColourOptionsDialog
    // goes in place of the interactive one.
    if (synthesizeColour(ws, session, ws.camera.options.automaticColour ? ColourOptionsDialog() : dialog, progress) ==
        SynthesisCommandResult::Done)
        app.refreshDisplay();
    app.setBusy(false);
}

void antiAliasMenuCommand(AppContext& app) {
    Workspace& ws = app.workspace();
    DialogProgress progress(app.window(), ws.platform.events);
    app.setBusy(true);
    if (antiAliasCommand(ws, progress) == AntiAliasResult::Done) app.refreshDisplay();
    app.setBusy(false);
}

}  // namespace

void registerColourCommands(CommandMap& commands, AppContext& app) {
    // Both lambdas capture app by reference, so app must outlive these command map entries.
    commands.set(cmd::kSynthesizeColour, [&app] { synthesizeCommand(app, app.workspace().colourSynthesis); });
    commands.set(cmd::kAntiAlias, [&app] { antiAliasMenuCommand(app); });
}

}  // namespace vesperin::ui
