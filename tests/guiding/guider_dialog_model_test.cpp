// The rules of "Auto Guider Camera Control", driven as the dialog drives them;
// settings changes are checked in the settings file they write.

#include "guiding/guider_dialog_model.h"

#include <gtest/gtest.h>

#include "core/settings_file.h"
#include "guiding/guider_dialog_ids.h"
#include "support/test_platform.h"
#include "telescope/peer_serial_port.h"

namespace vesperin::testing {
namespace {

// Each test gets a fresh environment, and the model works on the same workspace the tests inspect.
class GuiderDialogModelTest : public ::testing::Test {
protected:
    // The autosave folder must exist before any change that writes the settings file.
    GuiderDialogModelTest() { env.makeAutosaveFolder(); }

    // The settings as the file now holds them.
    SettingsRecord saved() {
        // Reloads from disk, so checks see what the model wrote rather than what it holds in
        // memory. A failed load fails the test but still returns the record.
        SettingsRecord r;
        EXPECT_EQ(loadSettings(r, ws.platform), SettingsResult::Ok);
        return r;
    }
    // Mount and AO commands go to an in-process peer on the PC route.
    void recordCommands() {
        // The peer records every byte string written to it and answers with an empty reply.
        ws.telescope.pcPort = std::make_unique<PeerSerialPort>([this](std::string_view bytes) {
            commands.emplace_back(bytes);
            return std::string();
        });
        // Selects the PC route, so commands reach the recording port.
        ws.telescope.config.route = kPcRoute;
    }

    TestEnv env;
    Workspace& ws = env.ws();
    // Declared after ws, so ws is bound before guidingParts(ws) runs.
    GuiderDialogModel model{guidingParts(ws)};
    std::vector<std::string> commands;
};

TEST_F(GuiderDialogModelTest, UnitsSetTheCountAndItsLimits) {
    struct Case {
        int control;
        ExposureUnit unit;
        int count, maximum;
    } cases[] = {{gzb_id::kHundredths, ExposureUnit::Hundredths, 5, 500},
                 {gzb_id::kTenths, ExposureUnit::Tenths, 5, 100},
                 {gzb_id::kSeconds, ExposureUnit::Seconds, 1, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // The count is set to 42 first, to show that choosing a unit resets it: 5 for hundredths
        // and tenths, 1 for seconds.
        ws.camera.state.guiderCount = 42;
        model.chooseUnit(c.control);
        EXPECT_EQ(model.exposure().unit, c.unit);
        EXPECT_EQ(model.exposure().count, c.count);
        EXPECT_EQ(model.unitControl(), c.control);
        // A thumb position beyond the limit is held at the maximum, and LineDown at the maximum
        // stays there. LineUp at 1 stays at 1.
        model.scrollCount({ScrollStep::Thumb, 100000});
        EXPECT_EQ(model.exposure().count, c.maximum);
        model.scrollCount({ScrollStep::LineDown});
        EXPECT_EQ(model.exposure().count, c.maximum);
        model.scrollCount({ScrollStep::Thumb, 1});
        model.scrollCount({ScrollStep::LineUp});
        EXPECT_EQ(model.exposure().count, 1);
    }
    // Seconds after tenths: a count of 50 tenths becomes 1 second, not 50.
    model.chooseUnit(gzb_id::kTenths);
    model.scrollCount({ScrollStep::Thumb, 50});
    // Choosing the unit resets the count to that unit's start value instead of carrying 50 over.
    // The maximum becomes 10.
    model.chooseUnit(gzb_id::kSeconds);
    EXPECT_EQ(model.exposure().count, 1);
    EXPECT_EQ(model.countMaximum(), 10);
}

TEST_F(GuiderDialogModelTest, ContrastStaysBetween5And50) {
    // Thumb 2 is raised to 5 and LineUp at 5 stays at 5. From 49, PageDown stops at 50.
    model.scrollContrast({ScrollStep::Thumb, 2});
    EXPECT_EQ(model.contrast(), 5);
    model.scrollContrast({ScrollStep::LineUp});
    EXPECT_EQ(model.contrast(), 5);
    model.scrollContrast({ScrollStep::Thumb, 49});
    model.scrollContrast({ScrollStep::PageDown});
    EXPECT_EQ(model.contrast(), 50);
}

TEST_F(GuiderDialogModelTest, ApplyDarkFrameNeedsADarkFrame) {
    EXPECT_EQ(model.darkStatusText(), "No darkframe has been taken");
    // While no dark frame is available the toggle is refused, and both the check and the option
    // stay off.
    model.toggle(gzb_id::kApplyDarkFrame);
    EXPECT_FALSE(model.checked(gzb_id::kApplyDarkFrame));
    EXPECT_FALSE(ws.camera.options.guiderDarkSubtraction);
    ws.camera.options.guiderDarkAvailable = true;
    // The status text follows the available and subtraction flags, not the check alone.
    EXPECT_EQ(model.darkStatusText(), "darkframe available");
    model.toggle(gzb_id::kApplyDarkFrame);
    EXPECT_TRUE(ws.camera.options.guiderDarkSubtraction);
    EXPECT_EQ(model.darkStatusText(), "darkframe being used");
    model.toggle(gzb_id::kApplyDarkFrame);
    EXPECT_EQ(model.darkStatusText(), "darkframe available");
}

TEST_F(GuiderDialogModelTest, ChecksOfTheSettingsAreWrittenAndTheOthersAreNot) {
    struct Case {
        int control;
        // Pointers to members let one table cover both stores; a null entry skips the check on
        // that side.
        bool ExposureOptions::*option;
        bool SettingsRecord::*setting;
    } cases[] = {{gzb_id::kIgnoreBacklash, nullptr, &SettingsRecord::ignoreBacklash},
                 {gzb_id::kIgnoreRaAngle, nullptr, &SettingsRecord::ignoreRaAngle},
                 {gzb_id::kMedianFilter, &ExposureOptions::guiderNoiseFilter, nullptr},
                 {gzb_id::kStretchImages, &ExposureOptions::stretchGuiderImages, nullptr},
                 {gzb_id::kOneSecPause, nullptr, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        const bool before = model.checked(c.control);
        model.toggle(c.control);
        EXPECT_EQ(model.checked(c.control), !before);
        if (c.option) {
            EXPECT_EQ(ws.camera.options.*c.option, !before);
        }
        if (c.setting) {
            EXPECT_EQ(saved().*c.setting, !before);
        }
    }
    // The pause check was toggled once from off, and the model reports it as on.
    EXPECT_TRUE(model.pauseBetweenFrames());
}

// Typed text is read leniently and clamped. Leading spaces are skipped, and "x" reads as 0, which
// is raised to a rate of 1. The rates stay within 1..49, the backlashes within 0..30 ("-4" becomes
// 0 and "31" becomes 30), and the angle is at least -360.
TEST_F(GuiderDialogModelTest, ChangeDefaultsKeepsWhatTheCorrectionsAndTheFileCanTake) {
    struct Case {
        DefaultFields typed;
        int ra, dec, raBacklash, decBacklash;
        double angle;
    } cases[] = {
        {{"7", "9", "2", "3", "45"}, 7, 9, 2, 3, 45.0},
        {{"  12", "x", "-4", "31", "-400"}, 12, 1, 0, 30, -360.0},  // nothing typed is 0: a rate of 1
        {{"0", "50", "30", "0", "0"}, 1, 49, 30, 0, 0.0},
    };
    for (const Case& c : cases) {
        model.changeDefaults(c.typed);
        const SettingsRecord s = saved();
        EXPECT_EQ(s.guideRaPixelsPerSec, c.ra) << c.typed[0];
        EXPECT_EQ(s.guideDecPixelsPerSec, c.dec) << c.typed[1];
        EXPECT_EQ(s.guideRaBacklash, c.raBacklash) << c.typed[2];
        EXPECT_EQ(s.guideDecBacklash, c.decBacklash) << c.typed[3];
        EXPECT_EQ(s.guiderRaAngle, c.angle) << c.typed[4];
        EXPECT_EQ(model.defaultText(gzb_id::kDefaultRa), std::to_string(c.ra));
        // The angle is shown as a whole number.
        EXPECT_EQ(model.defaultText(gzb_id::kDefaultRaAngle), std::to_string(static_cast<int>(c.angle)));
    }
}

TEST_F(GuiderDialogModelTest, SaveLatestCopiesTheTrainedRecordOnceThereIsOne) {
    model.changeDefaults({"7", "9", "2", "3", "45"});
    // The record is filled by position. The texts below show it holds RA 5, Dec 8, backlashes 1
    // and 2, and angle 36.87.
    ws.guiding.trained = {3, 4, 5, 0, 8, 8, 1, 1, 1, 2, 0, 2, 36.87F, 1};
    model.saveLatest();  // no training yet: nothing to keep
    EXPECT_EQ(saved().guideRaPixelsPerSec, 7);
    // While no training is available, the latest fields are empty.
    EXPECT_EQ(model.latestText(gzb_id::kLatestRa), "");

    ws.guiding.trainedAvailable = true;
    EXPECT_EQ(model.latestText(gzb_id::kLatestRa), "5");
    EXPECT_EQ(model.latestText(gzb_id::kLatestDec), "8");
    EXPECT_EQ(model.latestText(gzb_id::kLatestRaBacklash), "1");
    EXPECT_EQ(model.latestText(gzb_id::kLatestDecBacklash), "2");
    // 36.87 is shown as "36", cut rather than rounded, and is saved as 36.0.
    EXPECT_EQ(model.latestText(gzb_id::kLatestRaAngle), "36");
    model.saveLatest();
    const SettingsRecord s = saved();
    EXPECT_EQ(s.guideRaPixelsPerSec, 5);
    EXPECT_EQ(s.guideDecPixelsPerSec, 8);
    EXPECT_EQ(s.guideRaBacklash, 1);
    EXPECT_EQ(s.guideDecBacklash, 2);
    EXPECT_EQ(s.guiderRaAngle, 36.0);
}

TEST_F(GuiderDialogModelTest, UseDefaultSwitchesBetweenTrainedAndDefaultValues) {
    // The caption names the other choice: while the defaults are in use it offers "Use Trained".
    EXPECT_STREQ(model.useDefaultCaption(), "Use Trained");
    EXPECT_STREQ(model.usingText(), "Using Default Vals");
    model.toggleUseTrained();  // nothing trained: the defaults stay
    EXPECT_FALSE(ws.guiding.useTrained);

    ws.guiding.trainedAvailable = ws.guiding.useTrained = true;  // as a training leaves them
    EXPECT_STREQ(model.useDefaultCaption(), "Use Defaults");
    EXPECT_STREQ(model.usingText(), "Using Trained Vals");
    model.toggleUseTrained();
    EXPECT_FALSE(ws.guiding.useTrained);
    EXPECT_STREQ(model.useDefaultCaption(), "Use Trained");
    EXPECT_STREQ(model.usingText(), "Using Default Vals");
    model.toggleUseTrained();
    EXPECT_TRUE(ws.guiding.useTrained);
}

TEST_F(GuiderDialogModelTest, AoGainsAndTheirUseDefault) {
    // The AO gains are clamped like the rates: "60" is kept at 49.
    model.changeAoDefaults("8", "60");
    EXPECT_EQ(saved().aoGainX1, 8);
    EXPECT_EQ(saved().aoGainY1, 49);
    EXPECT_EQ(model.aoLatestText(gzb_id::kAoLatestX), "");
    model.saveAoLatest();  // no AO training yet
    EXPECT_EQ(saved().aoGainX1, 8);
    // With no AO training, the toggle leaves the defaults in use.
    model.toggleUseAoTrained();
    EXPECT_STREQ(model.aoUseDefaultCaption(), "Use Trained");

    ws.guiding.aoLatestX = 4;
    ws.guiding.aoLatestY = 5;
    ws.guiding.aoTrainedAvailable = ws.guiding.useAoTrained = true;
    EXPECT_STREQ(model.aoUseDefaultCaption(), "Use Defaults");
    EXPECT_EQ(model.aoLatestText(gzb_id::kAoLatestY), "5");
    model.saveAoLatest();
    EXPECT_EQ(saved().aoGainX1, 4);
    EXPECT_EQ(saved().aoGainY1, 5);
    EXPECT_EQ(model.aoDefaultText(gzb_id::kAoDefaultY), "5");
}

// Each port control sets a route (AoSer1 to 1, AoSer2 to 0, AoPc to 3) in both the settings file
// and the live telescope config.
TEST_F(GuiderDialogModelTest, PortModesAndSwaps) {
    struct Port {
        int control, route;
    } ports[] = {{gzb_id::kAoSer1, 1}, {gzb_id::kAoSer2, 0}, {gzb_id::kAoPc, 3}};
    for (const Port& p : ports) {
        model.chooseAoPort(p.control);
        EXPECT_EQ(saved().serialRoute, p.route);
        EXPECT_EQ(ws.telescope.config.route, p.route);
        EXPECT_EQ(model.aoPortControl(), p.control);
    }

    EXPECT_STREQ(model.aoModeText(), "Serial");
    // The AO mode is saved as aoOption, and the guiding mode as GuidingMode.
    model.toggleAoMode();
    EXPECT_STREQ(model.aoModeText(), "Parallel");
    EXPECT_TRUE(saved().aoOption);
    EXPECT_STREQ(model.guidingModeText(), "Telescope Drives");
    model.toggleGuidingMode();
    EXPECT_STREQ(model.guidingModeText(), "AO Unit");
    EXPECT_EQ(saved().guidingMode, GuidingMode::AoUnit);

    using D = GuideDirection;
    // A swap exchanges one pair in the map. The guide-port swaps act on serialDirections and the
    // mount swaps on aoMountDirections, so each map keeps its own state.
    model.swap(gzb_id::kSwapNorthSouth);
    EXPECT_EQ(saved().serialDirections, (DirectionMap{D::South, D::North, D::East, D::West}));
    model.swap(gzb_id::kSwapEastWest);
    EXPECT_EQ(saved().serialDirections, (DirectionMap{D::South, D::North, D::West, D::East}));
    model.swap(gzb_id::kSwapMountEastWest);
    EXPECT_EQ(saved().aoMountDirections, (DirectionMap{D::North, D::South, D::West, D::East}));
    model.swap(gzb_id::kSwapMountNorthSouth);
    EXPECT_EQ(saved().aoMountDirections, (DirectionMap{D::South, D::North, D::West, D::East}));
    // The AO directions (e, w, n, s) are the link's, not a setting.
    model.swap(gzb_id::kAoSwapUpDown);
    model.swap(gzb_id::kAoSwapLeftRight);
    // These swaps change only the live AO link, starting from its own order.
    EXPECT_EQ(ws.telescope.ao.aoDirections, (DirectionMap{D::West, D::East, D::South, D::North}));
}

TEST_F(GuiderDialogModelTest, MoveArrowsHoldAnLx200MoveOrBumpThroughTheAo) {
    // Recording starts first, so every command of the moves is captured.
    recordCommands();
    ws.telescope.config.drive = DriveMethod::Lx200;
    model.moveArrow(gzb_id::kMoveLeftRight, ArrowEvent::LineBack);
    model.moveArrow(gzb_id::kMoveLeftRight, ArrowEvent::LineBack);  // held: no second move
    EXPECT_TRUE(model.moving());
    model.rightButtonUp(0, 0);  // the right button ends the move
    EXPECT_FALSE(model.moving());
    // The first press sends a rate command and a west move. Releasing the right button sends a
    // quit for each of the four directions.
    EXPECT_EQ(commands, (std::vector<std::string>{"#:RS#", "#:Mw#", "#:Qn#", "#:Qs#", "#:Qe#", "#:Qw#"}));

    // In AO guiding mode each press is a mount move of 100 through the AO,
    // along the direction map: down is -y, south, until north and south swap.
    commands.clear();
    ws.settings.guidingMode = GuidingMode::AoUnit;
    model.moveArrow(gzb_id::kMoveUpDown, ArrowEvent::LineForward);
    // End sends no command: four presses give three moves.
    model.moveArrow(gzb_id::kMoveUpDown, ArrowEvent::End);
    model.swap(gzb_id::kSwapNorthSouth);
    model.moveArrow(gzb_id::kMoveUpDown, ArrowEvent::LineForward);
    model.moveArrow(gzb_id::kMoveLeftRight, ArrowEvent::LineBack);
    EXPECT_EQ(commands, (std::vector<std::string>{"MS00100", "MN00100", "MW00100"}));
}

TEST_F(GuiderDialogModelTest, PointerPickAndCross) {
    Plane16& image = ws.images.guideFrameBuffers[0];
    // A flat background of 0x1000 with a 5x5 peak at (200, 120). The peak is 0xC000 at the centre
    // and falls by 0x1000 per step of the summed distance.
    image.assign(kGuideFrameElements, 0x1000);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            image[static_cast<std::size_t>(120 + dy) * kGuiderWidth + 200 + dx] =
                static_cast<std::uint16_t>(0xC000 - 0x1000 * (std::abs(dx) + std::abs(dy)));

    // Both points lie outside the image and report no move. (210, 165) maps to pixel (200, 120),
    // an offset of (10, 45).
    EXPECT_FALSE(model.pointerMoved(9, 60));
    EXPECT_FALSE(model.pointerMoved(100, 335));
    EXPECT_TRUE(model.pointerMoved(210, 165));
    EXPECT_EQ(model.pointer().x, 200);
    EXPECT_EQ(model.pointer().y, 120);
    // The value shown is the sample's high byte: 0xC000 gives 0xC0.
    EXPECT_EQ(model.pointer().value, 0xC0);

    // Clicks before selectGuideStar do not pick.
    EXPECT_EQ(model.leftClick(212, 163).outcome, PickOutcome::NotPicking);
    EXPECT_FALSE(model.cross().shown);
    EXPECT_EQ(model.selectedX(), 0);
    ws.settings.starMaskRadius = 9;
    // Choosing a star copies the mask radius into the working search radius.
    model.selectGuideStar();
    EXPECT_TRUE(model.picking());
    EXPECT_EQ(ws.guideStar.workingSearchRadius, 9);
    // (212, 163) maps to pixel (202, 118), inside the peak, and the centroid pulls the pick toward
    // 200, 120.
    EXPECT_EQ(model.leftClick(212, 163).outcome, PickOutcome::Picked);
    EXPECT_FALSE(model.picking());
    // The guider centre keeps the whole pixel below the centroid.
    EXPECT_NEAR(model.selectedX(), 200, 1);
    EXPECT_NEAR(model.selectedY(), 120, 1);
    const PreviewCross c = model.cross();
    EXPECT_TRUE(c.shown);
    // The cross is drawn at the pick plus the same (10, 45) offset.
    EXPECT_EQ(c.x, model.selectedX() + 10);
    EXPECT_EQ(c.y, model.selectedY() + 45);
}

}  // namespace
}  // namespace vesperin::testing
