// The guider dialog's own exposures and the AutoGuider Camera command's
// start, with the simulated box on the virtual clock.

#include "guiding/guider_preview.h"

#include <gtest/gtest.h>

#include "guiding/autoguider_command.h"
#include "guiding/guider_dialog_ids.h"
#include "support/test_platform.h"

namespace vesperin::testing {
namespace {

// Stops the preview after a number of frames, and notes what each frame saw.
class FrameCounter : public GuiderFrameView {
public:
    // A frame view that counts frames, stops the preview at stopAfter, and notes the dark flag
    // when the model goes busy.
    FrameCounter(GuiderDialogModel& model, Workspace& ws) : model_(model), ws_(ws) {}
    void setBusy(bool busy) override {
        // Captures the flag while busy, so the dark test can see it was set during the exposure.
        if (busy) takingDarkWhileBusy = ws_.camera.options.takingGuiderDark;
    }
    void frameShown() override {
        ++frames;
        // Stopping from inside the callback ends the run after this frame.
        if (frames == stopAfter) model_.stopPreview();
    }
    int frames = 0;
    int stopAfter = 3;
    bool takingDarkWhileBusy = false;

private:
    GuiderDialogModel& model_;
    Workspace& ws_;
};

class GuiderPreviewTest : public ::testing::Test {
protected:
    // Installs the simulated devices and opens the camera link, so exposures run on the test
    // clock.
    GuiderPreviewTest() {
        env.makeAutosaveFolder();
        installDevices(ws, simulatedDevices());
        EXPECT_EQ(openCameraLink(ws, ws.camera, false), CameraOpenResult::Open);
    }
    TestEnv env;
    Workspace& ws = env.ws();
    GuiderDialogModel model{guidingParts(ws)};
    FrameCounter view{model, ws};
};

}  // namespace

TEST_F(GuiderPreviewTest, FramesAlternateWithABeepAndTheSecondsPause) {
    ws.camera.options.guiderImageIndex = 2;
    // Each frame is 500 and each pause 1000 on the clock. Three frames with two pauses take at
    // least 3500.
    model.chooseUnit(gzb_id::kTenths);  // 5 tenths
    model.toggle(gzb_id::kOneSecPause);
    const std::uint64_t start = env.clock.now();
    const GuiderPreviewOutcome out = runGuiderPreview(guidingParts(ws), model, view);
    EXPECT_EQ(out.frames, 3);
    EXPECT_EQ(out.camera, CameraResult::Ok);
    EXPECT_EQ(env.beeper.count, 2);  // the stop came with the third frame, before its pause
    EXPECT_GE(env.clock.now() - start, 3 * 500u + 2 * 1000u);
    EXPECT_TRUE(model.previewStopped());
    // The image index set to 2 before the run is reset to 0.
    EXPECT_EQ(ws.camera.options.guiderImageIndex, 0);
    // The simulated sky is in the frame, and in the bitmap the dialog shows.
    const Plane16& image = ws.images.guideFrameBuffers[0];
    EXPECT_GT(*std::max_element(image.begin(), image.begin() + kGuiderPixels), 0x4000);
    // 146078 bytes is 1078 bytes of headers and grey table plus 500 x 290 samples.
    EXPECT_EQ(readFile(env.map(kGuiderBitmapFile)).size(), 146078u);
    EXPECT_TRUE(env.messenger.boxes.empty());
}

TEST_F(GuiderPreviewTest, ADarkFrameIsTakenUnsubtractedAndKept) {
    ws.camera.options.guiderDarkAvailable = true;
    ws.camera.options.guiderDarkSubtraction = true;
    // Subtraction is on, yet the frame kept equals the stored dark, so the dark is taken raw.
    EXPECT_EQ(takeGuiderDark(guidingParts(ws), model, view), CameraResult::Ok);
    EXPECT_TRUE(view.takingDarkWhileBusy);
    EXPECT_FALSE(ws.camera.options.takingGuiderDark);
    EXPECT_TRUE(ws.camera.options.guiderDarkAvailable);
    const Plane16& image = ws.images.guideFrameBuffers[0];
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + kGuiderPixels, ws.camera.guiderDark.begin()));
    EXPECT_EQ(model.darkStatusText(), "darkframe being used");
}

TEST_F(GuiderPreviewTest, TheCommandStopsGuiderGuidingAndAsksForADriveMethod) {
    ws.guiding.guiderGuidingActive = true;
    ws.camera.options.guiderImageIndex = 1;
    ws.settings.driveMethod = DriveMethod::None;
    // Even without a drive method, the command stops guider guiding, resets the image index,
    // writes the bitmap and prepares the telescope before it asks.
    EXPECT_EQ(beginAutoGuiderCamera(guidingParts(ws)), AutoGuiderStart::NoDrive);
    EXPECT_FALSE(ws.guiding.guiderGuidingActive);
    EXPECT_EQ(ws.camera.options.guiderImageIndex, 0);
    EXPECT_EQ(readFile(env.map(kGuiderBitmapFile)).size(), 146078u);
    ASSERT_EQ(env.messenger.boxes.size(), 1u);
    EXPECT_EQ(env.messenger.boxes[0].text, "Please select a telescope drive method before using autoguider");
    EXPECT_TRUE(ws.telescope.prepared);

    ws.settings.driveMethod = DriveMethod::GuidePort;
    // With a drive method chosen, the same call is ready.
    EXPECT_EQ(beginAutoGuiderCamera(guidingParts(ws)), AutoGuiderStart::Ready);
}

TEST(AutoGuiderCommand, WithoutACameraItSaysSo) {
    TestEnv env;
    // Without simulated devices no camera opens. The bitmap message comes first, then the camera
    // message.
    EXPECT_EQ(beginAutoGuiderCamera(guidingParts(env.ws())), AutoGuiderStart::NoCamera);
    std::vector<std::string> texts;
    for (const MessageBoxRequest& b : env.messenger.boxes) texts.push_back(b.text);
    // No autosave folder yet: no bitmap; loading the settings makes the folder and the file.
    EXPECT_EQ(texts, (std::vector<std::string>{"Failed to create temp bitmap", "Sorry, No camera found on USB"}));
    EXPECT_TRUE(std::filesystem::exists(env.map(kSettingsFile)));
}

}  // namespace vesperin::testing
