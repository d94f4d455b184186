// The rules of the camera dialog's guiding half, driven as the dialog drives
// them: the training table, the AO group, the shared guiding options, and
// when guiding may start or be armed.

#include "guiding/camera_guiding_model.h"

#include <gtest/gtest.h>

#include "camera/camera_dialog_ids.h"
#include "core/program_defaults_controls.h"
#include "core/settings_file.h"
#include "support/test_platform.h"

namespace vesperin::testing {

namespace {

// Each test gets a fresh TestEnv whose Workspace the model works on. The autosave folder is made
// before any test step runs.
class CameraGuidingModelTest : public ::testing::Test {
protected:
    CameraGuidingModelTest() { env.makeAutosaveFolder(); }

    // The settings as the file holds them now.
    SettingsRecord reloaded() {
        // Reads the settings file back, so checks see what the model saved rather than what it
        // holds in memory.
        SettingsRecord r;
        EXPECT_EQ(loadSettings(r, ws.platform), SettingsResult::Ok);
        return r;
    }
    std::vector<std::string> shown() const {
        // Texts of the message boxes recorded so far, in order.
        std::vector<std::string> texts;
        for (const MessageBoxRequest& b : env.messenger.boxes) texts.push_back(b.text);
        return texts;
    }

    TestEnv env;
    Workspace& ws = env.ws();
    // Members are initialised in declaration order, so env exists before ws refers to it and ws
    // before the model is built from it.
    CameraGuidingModel model{guidingParts(ws)};
};

TEST_F(CameraGuidingModelTest, ChangeDefaultsTakesWhatTheSettingsFileKeeps) {
    struct Case {
        // Fields in order: RA rate, Dec rate, RA backlash, Dec backlash, angle. Each row starts
        // from the values the previous row left.
        std::array<std::string, 5> typed;
        std::array<bool, 5> taken;
        std::array<std::string, 5> shown;
    } cases[] = {
        {{"9", "7", "3", "20", "-35"}, {true, true, true, true, true}, {"9", "7", "3", "20", "-35"}},
        // A rate below 1, a backlash past 20, an angle past 180 and anything not a number stay as they were.
        {{"0", " 8 ", "21", "x", "181"}, {false, true, false, false, false}, {"9", "8", "3", "20", "-35"}},
        {{"", "-1", "-1", "0", "+180"}, {false, false, false, true, true}, {"9", "8", "3", "0", "180"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed[0]);
        // taken reports each field on its own, and a refused field keeps its earlier value while
        // the others change.
        EXPECT_EQ(model.changeDefaults(c.typed).taken, c.taken);
        EXPECT_EQ(model.defaultTexts(), c.shown);
    }
    const SettingsRecord r = reloaded();
    EXPECT_EQ(r.raPixelsPerSec, 9);
    EXPECT_EQ(r.decPixelsPerSec, 8);
    EXPECT_EQ(r.decBacklash, 0);
    EXPECT_EQ(r.guiderRaAngle, 180.0);
    // Refused entries show no message box.
    EXPECT_TRUE(env.messenger.boxes.empty());
}

TEST_F(CameraGuidingModelTest, SaveLatestAndUseDefaultNeedATraining) {
    EXPECT_EQ(model.useDefaultCaption(), std::string("Use Trained"));
    // Without trainedAvailable the toggle changes nothing, saveLatest returns false and the
    // default RA rate stays 6.
    model.toggleUseTrained();
    EXPECT_FALSE(ws.guiding.useTrained);  // nothing trained to use
    EXPECT_FALSE(model.saveLatest());
    EXPECT_EQ(model.defaultTexts()[0], "6");

    TrainedRecord& t = ws.guiding.trained;
    t.raSpeed = 14;
    t.decSpeed = 0;     // cannot come from a training, and must not become a rate
    t.raBacklash = 35;  // more than the settings file keeps
    t.decBacklash = 2;
    t.theta = 63.7F;
    ws.guiding.trainedAvailable = ws.guiding.useTrained = true;
    // latestTexts shows the training as it stands: a Dec rate of 0, a backlash of 35, and the
    // angle 63.7 truncated to 63.
    EXPECT_EQ(model.latestTexts(), (std::array<std::string, 5>{"14", "0", "35", "2", "63"}));
    EXPECT_EQ(model.useDefaultCaption(), std::string("Use Defaults"));
    EXPECT_TRUE(model.saveLatest());
    // Saving turns the Dec rate of 0 into 1 and caps the RA backlash at 20, in the model and in
    // the file.
    EXPECT_EQ(model.defaultTexts(), (std::array<std::string, 5>{"14", "1", "20", "2", "63"}));
    EXPECT_EQ(reloaded().raBacklash, 20);
    model.toggleUseTrained();
    EXPECT_FALSE(ws.guiding.useTrained);
    EXPECT_EQ(model.useDefaultCaption(), std::string("Use Trained"));
    model.toggleUseTrained();
    EXPECT_TRUE(ws.guiding.useTrained);
}

TEST_F(CameraGuidingModelTest, AoGroup) {
    // 12 is taken, while 50 is outside 1 to 49, so the second field keeps 6.
    EXPECT_EQ(model.changeAoDefaults({"12", "50"}).taken, (std::array<bool, 2>{true, false}));  // 1 to 49
    EXPECT_EQ(model.aoDefaultTexts(), (std::array<std::string, 2>{"12", "6"}));
    EXPECT_FALSE(model.saveAoLatest());
    ws.guiding.aoLatestX = 3;
    ws.guiding.aoLatestY = 9;
    ws.guiding.aoTrainedAvailable = true;
    // saveAoLatest succeeds only once aoTrainedAvailable is set, storing aoLatestY as aoGainY1.
    EXPECT_TRUE(model.saveAoLatest());
    EXPECT_EQ(reloaded().aoGainY1, 9);
    EXPECT_EQ(model.aoUseDefaultCaption(), std::string("Use Trained"));
    model.toggleUseAoTrained();
    EXPECT_EQ(model.aoUseDefaultCaption(), std::string("Use Defaults"));

    // The port radios; switching AO Mode off sends the AO unit to the PC port.
    struct Port {
        int control, route;
    } ports[] = {{zb_id::kAoSer1, 1}, {zb_id::kAoSer2, 0}, {zb_id::kAoPc, kPcRoute}};
    for (const Port& p : ports) {
        model.chooseAoPort(p.control);
        // Each radio sets the route in both the settings and the telescope configuration, and
        // aoPortControl reports the radio back.
        EXPECT_EQ(ws.settings.serialRoute, p.route);
        EXPECT_EQ(ws.telescope.config.route, p.route);
        EXPECT_EQ(model.aoPortControl(), p.control);
    }
    model.chooseAoPort(zb_id::kAoSer2);
    model.toggleAoMode();
    EXPECT_TRUE(model.aoMode());
    EXPECT_EQ(ws.settings.serialRoute, 0);  // switching on leaves the port
    model.toggleAoMode();
    EXPECT_FALSE(model.aoMode());
    EXPECT_EQ(ws.settings.serialRoute, kPcRoute);
    EXPECT_EQ(reloaded().serialRoute, kPcRoute);

    // Applied together, the two swaps give this direction map.
    model.swapUpDown();
    model.swapLeftRight();
    EXPECT_EQ(ws.telescope.ao.aoDirections,
              (DirectionMap{GuideDirection::West, GuideDirection::East, GuideDirection::South, GuideDirection::North}));
    model.swapMountNorthSouth();
    // The mount swap and the guiding mode toggle are both written to the file.
    EXPECT_EQ(reloaded().aoMountDirections[0], GuideDirection::South);

    model.toggleGuidingMode();
    EXPECT_EQ(reloaded().guidingMode, GuidingMode::AoUnit);
}

TEST_F(CameraGuidingModelTest, OptionsAreTheProgramDefaultsOnes) {
    // The same ids, captions and settings as in "Set Program Defaults".
    struct Option {
        int control;
        const char* caption;
    } options[] = {{zb_id::kIgnoreDrift, "Ignore drift less than:-"},
                   {zb_id::kDrift10, "1.0 pixel"},
                   {zb_id::kDrift02, "0.2 pixel"},
                   {zb_id::kNoNorthCorrections, "Turn off North Corrections"},
                   {zb_id::kNoSouthCorrections, "Turn off South Corrections"},
                   {zb_id::kTrainingTime8, "8 Sec"}};
    for (const Option& o : options) {
        // Each control id must exist in the program defaults table with the same caption.
        ASSERT_NE(defaultsControl(o.control), nullptr) << o.control;
        EXPECT_STREQ(defaultsControl(o.control)->caption, o.caption);
    }
    struct Click {
        int control;
        bool SettingsRecord::*flag;
    } flags[] = {{zb_id::kIgnoreDrift, &SettingsRecord::ignoreDrift},
                 {zb_id::kNoNorthCorrections, &SettingsRecord::noNorthCorrections},
                 {zb_id::kNoSouthCorrections, &SettingsRecord::noSouthCorrections},
                 {zb_id::kIgnoreBacklash, &SettingsRecord::ignoreBacklash}};
    for (const Click& c : flags) {
        // Each click flips the flag in memory and in the file.
        const bool before = ws.settings.*c.flag;
        EXPECT_EQ(model.checked(c.control), before);
        model.click(c.control);
        EXPECT_EQ(model.checked(c.control), !before) << c.control;
        EXPECT_EQ(reloaded().*c.flag, !before) << c.control;
    }
    const std::pair<int, int> drifts[] = {
        {zb_id::kDrift10, 1000}, {zb_id::kDrift08, 800}, {zb_id::kDrift05, 500}, {zb_id::kDrift02, 200}};
    for (auto [control, thousandths] : drifts) {
        // The drift radios store the minimum drift in thousandths of a pixel.
        model.click(control);
        EXPECT_EQ(reloaded().minimumDrift, thousandths);
        EXPECT_TRUE(model.checked(control));
    }
    const std::pair<int, int> times[] = {
        {zb_id::kTrainingTime1, 1}, {zb_id::kTrainingTime2, 2}, {zb_id::kTrainingTime4, 4}, {zb_id::kTrainingTime8, 8}};
    for (auto [control, seconds] : times) {
        model.click(control);
        EXPECT_EQ(ws.settings.mainTrainingTime, seconds);
        EXPECT_TRUE(model.checked(control));
        // Only the clicked training time radio is checked.
        EXPECT_FALSE(model.checked(control == zb_id::kTrainingTime1 ? zb_id::kTrainingTime2 : zb_id::kTrainingTime1));
    }
    // Another dialog's control is not this model's business.
    model.click(zb_id::kContinuousMode);
    EXPECT_FALSE(ws.settings.continuousMode);
}

TEST_F(CameraGuidingModelTest, GuidingIsRefusedWhileTheGuiderGuidesOrWithoutADrive) {
    struct Case {
        DriveMethod drive;
        bool guiderGuiding, guiderArmed;
        bool starPicked;
        GuidingRefusal want;
        const char* message;
    } cases[] = {
        {DriveMethod::GuidePort, false, false, true, GuidingRefusal::None, nullptr},
        {DriveMethod::GuidePort, true, false, true, GuidingRefusal::GuiderGuidingActive,
         "Sorry, already guiding with external camera"},
        {DriveMethod::Lx200, false, true, true, GuidingRefusal::GuiderGuidingActive,
         "Sorry, already guiding with external camera"},
        {DriveMethod::None, false, false, true, GuidingRefusal::NoDriveMethod,
         "Please select a telescope drive method before using autoguider"},
        // Without a picked star "Start Guiding" is "Take Photo": nothing is asked for.
        {DriveMethod::None, true, false, false, GuidingRefusal::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.want));
        env.messenger.boxes.clear();
        ws.settings.driveMethod = c.drive;
        ws.guiding.guiderGuidingActive = c.guiderGuiding;
        ws.guiding.guiderDuringExposure = c.guiderArmed;
        EXPECT_EQ(model.requestGuiding(c.starPicked), c.want);
        EXPECT_EQ(shown(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});

        // Arming the next exposure follows the same rule (a star is not needed to arm it).
        env.messenger.boxes.clear();
        // Each row starts disarmed, so toggleSelfguide arms.
        ws.camera.options.guidingDuringExposure = ws.guiding.selfGuidingArmed = false;
        const GuidingRefusal armed = model.toggleSelfguide();
        if (c.starPicked) {
            // With a star picked, arming is refused exactly as requestGuiding is. Without one, the
            // guider is guiding, so that row's result is not compared.
            EXPECT_EQ(armed, c.want);
        }
        // The model's armed state and the workspace flag both follow the result.
        EXPECT_EQ(model.selfguideArmed(), armed == GuidingRefusal::None);
        EXPECT_EQ(ws.guiding.selfGuidingArmed, armed == GuidingRefusal::None);
    }
    // Disarming is never refused.
    ws.camera.options.guidingDuringExposure = ws.guiding.selfGuidingArmed = true;
    ws.guiding.guiderGuidingActive = true;
    EXPECT_EQ(model.toggleSelfguide(), GuidingRefusal::None);
    EXPECT_FALSE(model.selfguideArmed());
    EXPECT_FALSE(ws.guiding.selfGuidingArmed);
}

TEST_F(CameraGuidingModelTest, FilterNameFollowsTheAccessory) {
    // The default accessory position shows "Blank", and position 3 shows "Filter 3".
    EXPECT_EQ(model.filterName(), "Blank");
    ws.telescope.ao.accessoryPosition = 3;
    EXPECT_EQ(model.filterName(), "Filter 3");
}

}  // namespace

}  // namespace vesperin::testing
