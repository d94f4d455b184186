#include "processing/colour_synthesis_command.h"

#include "core/messages.h"
#include "core/settings_file.h"

namespace vesperin {

namespace {

// The start-up load's own warnings are not repeated here: a file that cannot
// be read gets the command's one message.
class SilentMessenger : public Messenger {
public:
    int show(const MessageBoxRequest&) override { return 1; }
};

}  // namespace

SynthesisCommandResult synthesizeColour(CoreWorkspace& ws, ColourSynthesisSession& session,
                                        const ColourOptionsDialog& dialog, Progress& progress) {
    if (ws.image.colourImage) {
        showMessage(ws.platform.messenger, msg::kAlreadyColourConverted);
        return SynthesisCommandResult::AlreadyColour;
    }
    // Only the colour options are taken from the file, so that nothing else held
    // in memory is replaced behind the user's back.
    SettingsRecord stored = ws.settings;
    SilentMessenger silent;
    const Platform quiet{ws.platform.clock, ws.platform.events, ws.platform.beeper, silent, ws.platform.paths};
    if (loadSettings(stored, quiet) == SettingsResult::Ok)
        storeColourSynthesisOptions(ws.settings, colourSynthesisOptions(stored, session.daylightImage));
    else
        showMessage(ws.platform.messenger, msg::kColourSettingsNotLoaded);

    ColourSynthesisOptions options = colourSynthesisOptions(ws.settings, session.daylightImage);
    if (dialog) {
        if (!dialog(options)) return SynthesisCommandResult::Cancelled;
        session.daylightImage = options.daylightImage;
        storeColourSynthesisOptions(ws.settings, options);
    }
    if (saveSettings(ws.settings, ws.platform) != SettingsResult::Ok)
        showMessage(ws.platform.messenger, msg::kColourSettingsNotSaved);

    synthesizeColourImage(ws, options, progress);
    return SynthesisCommandResult::Done;
}

AntiAliasResult antiAliasCommand(CoreWorkspace& ws, Progress& progress) {
    const AntiAliasResult result = antiAlias(ws, progress);
    if (result == AntiAliasResult::NotColour) showMessage(ws.platform.messenger, msg::kNotColourConverted);
    return result;
}

}  // namespace vesperin
