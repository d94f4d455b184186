// The rules of the camera control dialog, driven as the dialog drives them:
// a control action, then the refresh with whatever the edit box holds.

#include "camera/camera_dialog_model.h"

#include <gtest/gtest.h>

#include "camera/camera_dialog_ids.h"
#include "support/test_platform.h"

namespace vesperin {
namespace {

class CameraDialogModelTest : public ::testing::Test {
protected:
    testing::TestEnv env;
    Workspace& ws = env.ws();
    CameraDialogModel model{ws, ws.camera};

    // A control action followed by the refresh, the edit box still showing `shown`.
    void act(const std::function<void()>& action, const std::string& shown) {
        // The action runs before the refresh, so the refresh sees whatever the action stored; the
        // tests pass stale edit text here to prove it does not overwrite that value.
        action();
        model.refresh(shown);
    }
    // The edit box text matching the model's current value, so a refresh fed this text leaves the
    // value as it is and only the action moves it.
    std::string shown() const { return std::to_string(model.exposureValue()); }
};

TEST_F(CameraDialogModelTest, RangeButtonsSetUnitMaximumAndValue) {
    struct Case {
        int control;
        ExposureUnit unit;
        int maximum, value;
    } cases[] = {{zb_id::kThousandths, ExposureUnit::Thousandths, 1000, 5},
                 {zb_id::kHundredths, ExposureUnit::Hundredths, 500, 5},
                 {zb_id::kTenths, ExposureUnit::Tenths, 100, 1},
                 {zb_id::kSeconds, ExposureUnit::Seconds, 300, 1}};
    for (const Case& c : cases) {
        // Seeding 42 before each button means a value left from the previous case cannot pass for
        // the button's own default.
        ws.settings.exposureCount = 42;
        // The edit still shows the old value: the button's value wins.
        act([&] { model.chooseRange(c.control); }, "42");
        EXPECT_EQ(ws.settings.exposureUnit, c.unit) << c.control;
        EXPECT_EQ(model.exposureMaximum(), c.maximum) << c.control;
        EXPECT_EQ(model.exposureValue(), c.value) << c.control;
        // rangeControl is worked out from the unit the button stored, so each case checks the
        // round trip from control id to unit and back.
        EXPECT_EQ(model.rangeControl(), c.control);
    }
    ws.settings.exposureUnit = ExposureUnit::Minutes;  // only the settings can hold minutes
    // Minutes has no button among the cases, yet rangeControl and exposureMaximum still map it:
    // kMinutes, with a maximum of 90.
    EXPECT_EQ(model.rangeControl(), zb_id::kMinutes);
    EXPECT_EQ(model.exposureMaximum(), 90);
}

// The Hundredths range runs from 1 to 500, so 600 arrow steps from either end are enough to reach
// the other end and test the clamp. Here LineDown raises the value and LineUp lowers it.
TEST_F(CameraDialogModelTest, ArrowsStopAtTheRangeLimits) {
    act([&] { model.chooseRange(zb_id::kHundredths); }, "1");
    for (int i = 0; i < 600; ++i) act([&] { model.scrollExposure({ScrollStep::LineDown}); }, shown());
    EXPECT_EQ(model.exposureValue(), 500);
    for (int i = 0; i < 600; ++i) act([&] { model.scrollExposure({ScrollStep::LineUp}); }, shown());
    EXPECT_EQ(model.exposureValue(), 1);
    // An arrow's new value is not undone by the old text of the edit box.
    act([&] { model.scrollExposure({ScrollStep::LineDown}); }, "1");
    // Before this step the value is 1. LineDown makes it 2, and the refresh that follows with "1"
    // leaves it at 2.
    EXPECT_EQ(model.exposureValue(), 2);
}

// With Tenths the maximum is 100, yet typed values are taken only from 1 to 99. "100" is refused,
// as are zero, negatives, empty text and letters. A leading space is accepted. The cases run in
// order, and each refused entry keeps the last accepted value, so the expected column changes only
// on accepted entries.
TEST_F(CameraDialogModelTest, TypedValueIsTakenOnlyInsideTheRange) {
    act([&] { model.chooseRange(zb_id::kTenths); }, "1");
    struct Case {
        const char* typed;
        int expected;
    } cases[] = {{"37", 37}, {"1000", 37}, {"100", 37}, {"99", 99}, {"0", 99},
                 {"", 99},   {"-4", 99},   {"abc", 99}, {" 12", 12}};
    for (const Case& c : cases) {
        // There is no control action here, so only the typed text can change the value.
        model.refresh(c.typed);
        EXPECT_EQ(model.exposureValue(), c.expected) << '"' << c.typed << '"';
    }
}

// takePhoto reads the edit text. On empty text, zero, or 501 (past the Hundredths maximum of 500)
// it returns Stay and keeps the stored 5. A valid text is stored and the dialog exits to take the
// photo.
TEST_F(CameraDialogModelTest, TakePhotoAndStartGuiding) {
    act([&] { model.chooseRange(zb_id::kHundredths); }, "5");
    EXPECT_EQ(model.takePhoto(""), DialogExit::Stay);
    EXPECT_EQ(model.takePhoto("0"), DialogExit::Stay);
    EXPECT_EQ(model.takePhoto("501"), DialogExit::Stay);
    EXPECT_EQ(model.exposureValue(), 5);
    EXPECT_EQ(model.takePhoto("250"), DialogExit::TakePhoto);
    EXPECT_EQ(model.exposureValue(), 250);

    // Without a picked star "Start Guiding" is "Take Photo"; with one, a short
    // progressive exposure is switched to interlaced and guiding asked for.
    model.chooseReadoutMode(ReadoutMode::HighResProgressive);
    // With no picked star the readout mode is left untouched, even though the exposure is short.
    EXPECT_EQ(model.startGuiding("250", false), DialogExit::TakePhoto);
    EXPECT_EQ(model.readoutMode(), ReadoutMode::HighResProgressive);
    // An invalid text returns Stay before any mode switch, even when a star is picked.
    EXPECT_EQ(model.startGuiding("0", true), DialogExit::Stay);
    EXPECT_EQ(model.readoutMode(), ReadoutMode::HighResProgressive);
    EXPECT_EQ(model.startGuiding("499", true), DialogExit::StartGuiding);  // 4.99 s < 5 s readout
    EXPECT_EQ(model.readoutMode(), ReadoutMode::HighResInterlaced);
    // After the switch to interlaced, the geometry is at full width.
    EXPECT_EQ(ws.geometry.width, kFullWidth);

    model.chooseReadoutMode(ReadoutMode::HighResProgressive);
    act([&] { model.chooseRange(zb_id::kSeconds); }, "1");
    // 5 in Seconds is 5 s, which is not below the 5 s readout, so progressive is kept. Compare the
    // 4.99 s case above.
    EXPECT_EQ(model.startGuiding("5", true), DialogExit::StartGuiding);
    EXPECT_EQ(model.readoutMode(), ReadoutMode::HighResProgressive);
}

TEST_F(CameraDialogModelTest, ModeChangeForgetsTheDarkFrame) {
    ws.settings.exposureUnit = ExposureUnit::Hundredths;
    ws.settings.exposureCount = 5;
    // The whole full-size raw frame holds 1234, so keepDarkFrame's copy can be checked at its last
    // pixel.
    std::fill_n(ws.images.rawFrameBuffer.begin(), kFullPixels, 1234);
    model.keepDarkFrame();
    EXPECT_EQ(ws.camera.darkFrame[kFullPixels - 1], 1234);
    EXPECT_EQ(model.darkText(), " 5 hundredth ");
    model.toggle(zb_id::kApplyDarkFrame);
    EXPECT_TRUE(model.checked(zb_id::kApplyDarkFrame));
    // subtractDark follows the check box only when the argument is false; with true it is off even
    // though the box is checked.
    EXPECT_TRUE(model.exposureRequest(false).subtractDark);
    EXPECT_FALSE(model.exposureRequest(true).subtractDark);

    // Changing the readout mode drops the kept dark frame. Availability is cleared, the check box
    // goes off, the text resets and the geometry switches to the binned width.
    model.chooseReadoutMode(ReadoutMode::Binned2x2);
    EXPECT_FALSE(ws.camera.options.darkFrameAvailable);
    EXPECT_FALSE(model.checked(zb_id::kApplyDarkFrame));
    EXPECT_EQ(model.darkText(), "No darkframe has been taken");
    EXPECT_EQ(ws.geometry.width, kBinnedWidth);
    // Without a dark frame "Apply Dark Frame" stays off.
    model.toggle(zb_id::kApplyDarkFrame);
    EXPECT_FALSE(model.checked(zb_id::kApplyDarkFrame));
}

// darkText right-aligns the count in two characters (7 becomes " 7"), prints wider counts as they
// are (250), then adds the singular unit name and a trailing space.
TEST_F(CameraDialogModelTest, DarkDescriptionNamesTheUnit) {
    struct Case {
        int control, count;
        const char* text;
    } cases[] = {{zb_id::kThousandths, 250, "250 thousandth "},
                 {zb_id::kTenths, 7, " 7 tenth "},
                 {zb_id::kSeconds, 30, "30 second "}};
    for (const Case& c : cases) {
        model.chooseRange(c.control);
        // The count is set after the range button so it replaces the button's default, and
        // keepDarkFrame records that count.
        ws.settings.exposureCount = static_cast<std::int16_t>(c.count);
        model.keepDarkFrame();
        EXPECT_EQ(model.darkText(), c.text);
    }
}

// As the table shows, continuous mode with one exposure reads "Continuous Imaging" even with
// self-guiding on. Without continuous mode, self-guiding wins over several exposures ("Selfguide
// Next Image" rather than "Auto Merging").
TEST_F(CameraDialogModelTest, CameraModeText) {
    struct Case {
        bool continuous;
        int exposures;
        bool selfGuide;
        const char* text;
    } cases[] = {{false, 1, false, "Single Image"},        {false, 3, false, "Auto Merging"},
                 {true, 3, false, "Series Imaging"},       {true, 1, false, "Continuous Imaging"},
                 {false, 3, true, "Selfguide Next Image"}, {true, 1, true, "Continuous Imaging"}};
    for (const Case& c : cases) {
        ws.settings.continuousMode = c.continuous;
        ws.camera.options.numberOfExposures = c.exposures;
        ws.camera.options.guidingDuringExposure = c.selfGuide;
        EXPECT_EQ(model.cameraModeText(), c.text) << c.continuous << c.exposures << c.selfGuide;
    }
}

// Turning series exposure on also turns auto-save on. Turning it off leaves auto-save on; only the
// auto-save box itself clears it.
TEST_F(CameraDialogModelTest, SeriesExposureSwitchesAutoSaveOnOnly) {
    model.toggle(zb_id::kSeriesExposure);
    EXPECT_TRUE(model.checked(zb_id::kSeriesExposure));
    EXPECT_TRUE(ws.settings.autoSaveImage);
    model.toggle(zb_id::kSeriesExposure);
    EXPECT_FALSE(model.checked(zb_id::kSeriesExposure));
    EXPECT_TRUE(ws.settings.autoSaveImage);
    model.toggle(zb_id::kAutoSave);
    EXPECT_FALSE(ws.settings.autoSaveImage);
}

TEST_F(CameraDialogModelTest, CheckBoxesEditTheirOwnSettings) {
    const int boxes[] = {
        zb_id::kContinuousMode,    zb_id::kDelayBeforeExposure, zb_id::kAlternativeSlew, zb_id::kAverageExposures,
        zb_id::kAutoSave,          zb_id::kAutoRemoveDark,      zb_id::kAutoFlatfield,   zb_id::kAutoColour,
        zb_id::kPauseBetweenFrames};
    // Each box is toggled on alone, every box is checked, and the box is toggled back, so each
    // pass starts with all boxes off. This shows every box starts unchecked and none writes
    // another box's setting.
    for (int id : boxes) {
        model.toggle(id);
        for (int other : boxes) EXPECT_EQ(model.checked(other), other == id) << id << " " << other;
        model.toggle(id);
    }
    // After the loop all boxes are off again. One toggle each shows continuous mode lands in the
    // settings and automatic colour in the camera options.
    model.toggle(zb_id::kContinuousMode);
    EXPECT_TRUE(ws.settings.continuousMode);
    model.toggle(zb_id::kAutoColour);
    EXPECT_TRUE(ws.camera.options.automaticColour);
}

TEST_F(CameraDialogModelTest, CountsAndStretchKeepTheirLimits) {
    // The number of exposures is held to 1..99 and the pause to 0..20 minutes; 120 and 30 steps go
    // past both ends.
    for (int i = 0; i < 120; ++i) model.scrollExposures({ScrollStep::LineDown});
    EXPECT_EQ(model.numberOfExposures(), 99);
    for (int i = 0; i < 120; ++i) model.scrollExposures({ScrollStep::LineUp});
    EXPECT_EQ(model.numberOfExposures(), 1);
    for (int i = 0; i < 30; ++i) model.scrollPause({ScrollStep::LineDown});
    EXPECT_EQ(model.pauseMinutes(), 20);
    for (int i = 0; i < 30; ++i) model.scrollPause({ScrollStep::LineUp});
    EXPECT_EQ(model.pauseMinutes(), 0);

    // The stretch starts at 25 and the cases apply in sequence. PageUp takes 25 straight to the
    // minimum of 1, and PageDown takes 2 to the maximum of 50. Thumb sets the position directly,
    // clamped to 1..50: 80 gives 50 and 0 gives 1.
    EXPECT_EQ(model.previewStretch(), 25);
    struct Case {
        DialogScroll scroll;
        int expected;
    } cases[] = {{{ScrollStep::PageUp}, 1},     {{ScrollStep::LineUp}, 1},     {{ScrollStep::LineDown}, 2},
                 {{ScrollStep::PageDown}, 50},  {{ScrollStep::LineDown}, 50},  {{ScrollStep::LineUp}, 49},
                 {{ScrollStep::Thumb, 17}, 17}, {{ScrollStep::Thumb, 80}, 50}, {{ScrollStep::Thumb, 0}, 1}};
    for (const Case& c : cases) {
        model.scrollStretch(c.scroll);
        EXPECT_EQ(model.previewStretch(), c.expected);
    }
    // After all these scrolls the display stretch strength still reads 1.0.
    EXPECT_DOUBLE_EQ(ws.display.displayStretchStrength, 1.0);
}

TEST_F(CameraDialogModelTest, DialogExposuresRefuseMinutesAndLargeCounts) {
    ws.settings.exposureUnit = ExposureUnit::Minutes;
    ws.settings.exposureCount = 1;
    // Minutes are refused at any count, even 1. Thousandths are refused from a count of 100 and
    // allowed at 99.
    EXPECT_FALSE(model.dialogExposuresAllowed());
    ws.settings.exposureUnit = ExposureUnit::Thousandths;
    ws.settings.exposureCount = 100;
    EXPECT_FALSE(model.dialogExposuresAllowed());
    ws.settings.exposureCount = 99;
    EXPECT_TRUE(model.dialogExposuresAllowed());

    // A progressive exposure shorter than the readout time runs interlaced.
    ws.image.readoutMode = ReadoutMode::HighResProgressive;
    // 99 thousandths is 99 ms, shorter than the readout, so progressive is switched to interlaced.
    // 5 seconds below is not shorter, so it is kept.
    model.switchShortProgressive();
    EXPECT_EQ(model.readoutMode(), ReadoutMode::HighResInterlaced);
    ws.image.readoutMode = ReadoutMode::HighResProgressive;
    ws.settings.exposureUnit = ExposureUnit::Seconds;
    ws.settings.exposureCount = 5;
    model.switchShortProgressive();
    EXPECT_EQ(model.readoutMode(), ReadoutMode::HighResProgressive);
}

TEST_F(CameraDialogModelTest, PointerReadsTheImageUnderIt) {
    auto& raw = ws.images.rawFrameBuffer;
    raw[(2 * 50) * kFullWidth + 2 * 100] = 4321;  // full size: the preview is at half size
    // The preview's top-left sits at window point (14, 90) at half scale. So (114, 140) is preview
    // pixel (100, 50), which doubles to full-size pixel (200, 100).
    EXPECT_TRUE(model.pointerMoved(14 + 100, 90 + 50));
    EXPECT_EQ(model.pointer().x, 200);
    EXPECT_EQ(model.pointer().y, 100);
    EXPECT_EQ(model.pointer().value, 4321);
    // The preview's edges are outside; the last readout stays.
    EXPECT_FALSE(model.pointerMoved(14, 200));
    EXPECT_FALSE(model.pointerMoved(200, 380));
    EXPECT_EQ(model.pointer().x, 200);
    // (389 - 14) * 2 = 750 and (379 - 90) * 2 = 578, the far corner of the full-size frame.
    EXPECT_TRUE(model.pointerMoved(389, 379));
    EXPECT_EQ(model.pointer().x, 750);
    EXPECT_EQ(model.pointer().y, 578);

    // In binned mode there is no doubling: preview pixel (100, 50) is raw pixel (100, 50), in a
    // buffer of binned width.
    model.chooseReadoutMode(ReadoutMode::Binned2x2);
    raw[50 * kBinnedWidth + 100] = 777;
    EXPECT_TRUE(model.pointerMoved(14 + 100, 90 + 50));
    EXPECT_EQ(model.pointer().x, 100);
    EXPECT_EQ(model.pointer().value, 777);
}

TEST_F(CameraDialogModelTest, PreviewFrameAndCross) {
    auto& raw = ws.images.rawFrameBuffer;
    raw[10 * kFullWidth + 20] = 100;
    raw[10 * kFullWidth + 21] = 200;
    raw[11 * kFullWidth + 20] = 300;
    raw[11 * kFullWidth + 21] = 401;
    // At full size, previewFrame averages each 2x2 block into the scratch buffer. The block at raw
    // (20, 10) gives (100 + 200 + 300 + 401) / 4 = 1001 / 4 = 250, with the remainder dropped, at
    // half-size (10, 5).
    const std::uint16_t* half = previewFrame(ws, ws.images.filterScratchBuffer.data());
    EXPECT_EQ(half[5 * kBinnedWidth + 10], 250);
    model.chooseReadoutMode(ReadoutMode::Binned2x2);
    // A binned frame is already preview size, so previewFrame hands back the raw buffer itself.
    EXPECT_EQ(previewFrame(ws, ws.images.filterScratchBuffer.data()), raw.data());

    EXPECT_FALSE(CameraDialogModel::cross(false, 300, 200).shown);
    // The cross point is halved, with truncation (301 becomes 150), and then offset by the preview
    // origin (14, 90).
    const PreviewCross c = CameraDialogModel::cross(true, 301, 200);
    EXPECT_EQ(c.x, 150 + 14);
    EXPECT_EQ(c.y, 100 + 90);
}

TEST(CameraDialogTexts, FailuresAndTypedNumbers) {
    // Code 0 has no text (nullptr). typedNumber keeps the leading digits and stops at the first
    // non-digit.
    EXPECT_STREQ(previewBitmapFailureText(2), "Unable to create temp bitmap file header");
    EXPECT_EQ(previewBitmapFailureText(0), nullptr);
    EXPECT_EQ(typedNumber("12ab"), 12);
}

}  // namespace
}  // namespace vesperin
