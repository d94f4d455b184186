// The Synthesize Colour command around the calculation: its dialog's rules,
// the settings it reads and writes, and its refusals.

#include <gtest/gtest.h>

#include "core/settings_file.h"
#include "processing/colour_synthesis_command.h"
#include "processing/colour_synthesis_dialog_model.h"
#include "processing_fixture.h"

namespace vesperin::testing {
namespace {

using namespace colour_dialog;

// All eight checks start cleared and each toggle sets its check, which the combined expectation
// then confirms on the options field by field. The stretch radios are exclusive, so choosing the
// user stretch clears the default no-stretch radio.
TEST(ColourSynthesisDialog, ChecksToggleAndRadiosChooseTheStretch) {
    ColourSynthesisDialogModel model{ColourSynthesisOptions{}};
    for (const ColourDialogCheck& c : ColourSynthesisDialogModel::checks()) {
        EXPECT_FALSE(model.checked(c.id)) << c.caption;
        model.toggle(c.id);
        EXPECT_TRUE(model.checked(c.id)) << c.caption;
    }
    const ColourSynthesisOptions& o = model.options();
    EXPECT_TRUE(o.daylightImage && o.lightPollutionCorrection && o.colourSmoothing && o.antiAlias && o.irFilterUsed &&
                o.removeBackground && o.highPassLowPower && o.unsharpMask);
    EXPECT_TRUE(model.checked(kNoStretch));
    model.chooseStretch(kUserStretch);
    EXPECT_EQ(model.options().stretch, ColourStretch::User);
    EXPECT_FALSE(model.checked(kNoStretch));
    EXPECT_TRUE(model.checked(kUserStretch));
}

// Each edit is parsed and range-checked on its own. A valid edit is stored even when another is
// refused, and a refused edit keeps its default (user power 4, diameter 3, power 1). Only the
// first two rows, where all three pass, are accepted.
TEST(ColourSynthesisDialog, CreateImageStoresEachValidEditAndAcceptsOnlyAllThree) {
    struct Case {
        const char *user, *dia, *power;
        bool accepted;
        int userStored, diaStored, powerStored;
    };
    // The edges tried: 1 and 30 are refused and 2 and 29 taken for the user power; 7 is refused
    // and 2 and 6 taken for the diameter; 0 and -1 are refused and 1 and 6 taken for the power.
    // Surrounding spaces are accepted (" 7 " stores 7), but trailing letters, letters alone and an
    // empty edit are not.
    const Case cases[] = {
        {"2", "2", "1", true, 2, 2, 1},
        {"29", "6", "6", true, 29, 6, 6},
        {"30", "5", "4", false, 4, 5, 4},  // user power 30: refused, the others stored all the same
        {"1", "7", "0", false, 4, 3, 1},
        {"12", "abc", "", false, 12, 3, 1},
        {" 7 ", "3x", "-1", false, 7, 3, 1},
    };
    // A fresh model per row, so values stored in one row cannot carry into the next.
    for (const Case& c : cases) {
        ColourSynthesisDialogModel model{ColourSynthesisOptions{}};
        EXPECT_EQ(model.create(c.user, c.dia, c.power), c.accepted) << c.user << "/" << c.dia << "/" << c.power;
        EXPECT_EQ(model.editText(kUserPower), std::to_string(c.userStored));
        EXPECT_EQ(model.editText(kUnsharpDiameter), std::to_string(c.diaStored));
        EXPECT_EQ(model.editText(kUnsharpPower), std::to_string(c.powerStored));
    }
}

// Fixture for the command: a session that outlives single calls, a count of dialog showings, and a
// grey frame of 20,000 with an autosave folder ready before each test.
class SynthesizeColourCommand : public ProcessingTest {
protected:
    ColourSynthesisSession session;
    NoProgress progress;
    int dialogs = 0;

    void SetUp() override {
        env.makeAutosaveFolder();
        fill(20000);
    }
    // Builds a dialog callback that counts its showing, applies the optional change to the options
    // it is handed, and answers OK or Cancel. It captures this, so it must not outlive the
    // fixture.
    ColourOptionsDialog answering(bool ok, const std::function<void(ColourSynthesisOptions&)>& change = {}) {
        return [this, ok, change](ColourSynthesisOptions& o) {
            ++dialogs;
            if (change) change(o);
            return ok;
        };
    }
    // Reads back what the command wrote to the settings file, failing the test if loading does not
    // succeed.
    SettingsRecord storedSettings() {
        SettingsRecord r;
        EXPECT_EQ(loadSettings(r, ws.platform), SettingsResult::Ok);
        return r;
    }
};

// The colour check comes first: the dialog count stays 0, exactly one message box is raised and
// the pixels are untouched.
TEST_F(SynthesizeColourCommand, AColourImageIsRefusedAndLeftAlone) {
    ws.image.colourImage = true;
    const Plane16 before = snapshot();
    EXPECT_EQ(synthesizeColour(ws, session, answering(true), progress), SynthesisCommandResult::AlreadyColour);
    EXPECT_EQ(dialogs, 0);
    ASSERT_EQ(env.messenger.boxes.size(), 1u);
    EXPECT_EQ(env.messenger.boxes[0].text, "Already Colour Converted");
    EXPECT_EQ(snapshot(), before);
}

// The settings are saved first so the file's bytes can be compared afterwards. The dialog edits
// the user power to 9 and then cancels, so neither the file nor the held value 4 may change.
TEST_F(SynthesizeColourCommand, CancelChangesNothingAndWritesNoSettings) {
    ASSERT_EQ(saveSettings(ws.settings, ws.platform), SettingsResult::Ok);
    const std::string file = readFile(env.map(kSettingsFile));
    EXPECT_EQ(synthesizeColour(ws, session, answering(false, [](auto& o) { o.userPower = 9; }), progress),
              SynthesisCommandResult::Cancelled);
    EXPECT_FALSE(ws.image.colourImage);
    EXPECT_EQ(readFile(env.map(kSettingsFile)), file);
    EXPECT_EQ(ws.settings.userAutoStretchValue, 4);
}

// After an accepted run, the dialog's user stretch, power 9 and light-pollution choice are read
// back from the file. The daylight choice is checked on the session instead.
TEST_F(SynthesizeColourCommand, TheDialogsChoicesAreSavedAndTheDaylightOptionIsRemembered) {
    ASSERT_EQ(saveSettings(ws.settings, ws.platform), SettingsResult::Ok);
    auto choose = [](ColourSynthesisOptions& o) {
        o.daylightImage = true;
        o.stretch = ColourStretch::User;
        o.userPower = 9;
        o.lightPollutionCorrection = true;
    };
    EXPECT_EQ(synthesizeColour(ws, session, answering(true, choose), progress), SynthesisCommandResult::Done);
    EXPECT_TRUE(ws.image.colourImage);
    const SettingsRecord stored = storedSettings();
    EXPECT_TRUE(stored.userAutoStretch);
    EXPECT_EQ(stored.userAutoStretchValue, 9);
    EXPECT_TRUE(stored.lightPollutionCorrection);
    EXPECT_TRUE(session.daylightImage);
    // Cleared so the second call is not refused as already colour. The dialog then reports whether
    // it opened with daylight already set from the session.
    ws.image.colourImage = false;
    bool sawDaylight = false;
    synthesizeColour(ws, session, [&](ColourSynthesisOptions& o) { return sawDaylight = o.daylightImage; }, progress);
    EXPECT_TRUE(sawDaylight);
}

// The options handed to the dialog are loaded from the file rather than from ws.settings: the
// file's diameter 5 and strong stretch reach the dialog, which then cancels.
TEST_F(SynthesizeColourCommand, TheOptionsComeFromTheSettingsFile) {
    SettingsRecord file = ws.settings;
    file.unsharpDiameter = 5;
    file.strongStretch = true;
    ASSERT_EQ(saveSettings(file, ws.platform), SettingsResult::Ok);
    ColourSynthesisOptions seen;
    synthesizeColour(ws, session, [&](ColourSynthesisOptions& o) { return seen = o, false; }, progress);
    EXPECT_EQ(seen.unsharpDiameter, 5);
    EXPECT_EQ(seen.stretch, ColourStretch::Strong);
}

// An empty dialog function stands for automatic colour: no dialog is shown and the run goes on to
// completion.
TEST_F(SynthesizeColourCommand, AutomaticColourSkipsTheDialogAndUnreadableSettingsOnlyWarn) {
    // No settings file at all: the load fails with its message, the held options serve.
    ws.settings.unsharpPower = 6;
    EXPECT_EQ(synthesizeColour(ws, session, ColourOptionsDialog(), progress), SynthesisCommandResult::Done);
    ASSERT_FALSE(env.messenger.boxes.empty());
    EXPECT_EQ(env.messenger.boxes[0].text, "Unable to load INI file, please delete and try again");
    EXPECT_TRUE(ws.image.colourImage);
    EXPECT_EQ(storedSettings().unsharpPower, 6);  // written at once under automatic colour
}

// Anti-alias works only on a colour image; on the fixture's grey frame it raises one message and
// leaves the pixels as they were.
TEST_F(SynthesizeColourCommand, AntiAliasRefusesAGreyImage) {
    const Plane16 before = snapshot();
    EXPECT_EQ(antiAliasCommand(ws, progress), AntiAliasResult::NotColour);
    ASSERT_EQ(env.messenger.boxes.size(), 1u);
    EXPECT_EQ(env.messenger.boxes[0].text, "Image not Colour Converted");
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace vesperin::testing
