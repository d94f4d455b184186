// Guiding during a main-camera exposure end to end on the simulated box,
// sky and mount and the virtual clock: self-guiding's passes and change of
// field, a star lost in the middle ("Selfguiding interrupted or failed"),
// guider guiding's pass per pass of the wait, and what guiding does to the
// star of a long exposure under drift.

#include <cmath>
#include <functional>

#include "acquisition/acquisition_fixture.h"
#include "camera/command_block.h"
#include "camera/exposure_routines.h"
#include "guiding/exposure_guiding_runs.h"
#include "guiding/star_pick.h"
#include "sim/simulated_box.h"
#include "telescope/telescope_link.h"

namespace vesperin::testing {
namespace {

// Captions and passes as the guiding window would show them.
class RecordingGuideView : public GuideView {
public:
    void setCaption(const std::string& caption) override { captions.push_back(caption); }
    void passDone(const GuidePassReport& report) override {
        reports.push_back(report);
        if (afterPass) afterPass(static_cast<int>(reports.size()));
    }
    void openGuidingInfo() override { ++opened; }
    // The "Stop Guiding" button, pressed once `stopAfterPasses` passes are done.
    bool stopRequested() override { return stopAfterPasses > 0 && static_cast<int>(reports.size()) >= stopAfterPasses; }
    int stopAfterPasses = 0;
    void closeGuidingInfo() override { ++closed; }
    int count(const std::string& caption) const {
        return static_cast<int>(std::count(captions.begin(), captions.end(), caption));
    }
    std::vector<std::string> captions;
    std::vector<GuidePassReport> reports;
    int opened = 0, closed = 0;
    std::function<void(int)> afterPass;  // told the number of passes so far
};

// The spread of a star's light along x and y (pixels, second moments) on
// every `step`th line around (x, y), above the sky.
struct Spread {
    double x = 0, y = 0, light = 0;
};
Spread spreadOf(const Plane16& f, int x, int y, int step, int r = 12) {
    double s = 0, sx = 0, sy = 0;
    std::vector<double> v;
    // The sky: the median of the square's border.
    for (int i = -r; i <= r; ++i)
        for (int j : {-r, r}) {
            v.push_back(f[static_cast<std::size_t>((y + j) * kFullWidth + x + i)]);
            v.push_back(f[static_cast<std::size_t>((y + i) * kFullWidth + x + j)]);
        }
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    const double sky = v[v.size() / 2];
    for (int j = -r; j <= r; j += step)
        for (int i = -r; i <= r; ++i) {
            const double w = f[static_cast<std::size_t>((y + j) * kFullWidth + x + i)] - sky;
            if (w <= 0) continue;
            s += w;
            sx += w * i;
            sy += w * j;
        }
    const double mx = sx / s, my = sy / s;
    double vx = 0, vy = 0;
    for (int j = -r; j <= r; j += step)
        for (int i = -r; i <= r; ++i) {
            const double w = f[static_cast<std::size_t>((y + j) * kFullWidth + x + i)] - sky;
            if (w <= 0) continue;
            vx += w * (i - mx) * (i - mx);
            vy += w * (j - my) * (j - my);
        }
    return {std::sqrt(vx / s), std::sqrt(vy / s), s};
}

// The brightest star well inside the frame whose peak is not saturated
// (a hot pixel has no bright neighbour and is passed over).
PixelPoint guideableStar(FrameView f) {
    PixelPoint best;
    long bestLight = 0;
    for (int y = 40; y < f.height - 40; ++y)
        for (int x = 40; x < f.width - 40; ++x) {
            const std::uint16_t centre = f.data[y * f.width + x];
            if (centre >= 0xF000) continue;
            long light = 0;
            std::uint16_t second = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const std::uint16_t v = f.data[(y + dy) * f.width + x + dx];
                    light += v;
                    if ((dx != 0 || dy != 0) && v > second) second = v;
                }
            if (second < centre / 4 || light <= bestLight) continue;
            bestLight = light;
            best = {x, y};
        }
    return best;
}

class ExposureGuiding : public AcquisitionFixture {
protected:
    // The simulated devices, the box's guide port as the drive, and a picked
    // star on the main camera: the white star of the hard cases.
    void SetUp() override {
        box = useSimulatedBox();
        ws().settings.driveMethod = DriveMethod::GuidePort;
        prepareLink(ws().telescope, ws().settings);
        ws().telescope.prepared = true;
        ws().guiding.guideExposureMs = 1000;
        ASSERT_TRUE(
            mainCameraExposure(ws(), ws().camera, {{ExposureUnit::Seconds, 1}, ReadoutMode::HighResInterlaced, false})
                .ok());
        const sim::HardCases& h = box->starField().hardCases();
        star = {static_cast<int>(h.whiteX), static_cast<int>(h.whiteY)};
        ws().guideStar.pickingGuideStar = true;
        ASSERT_EQ(pickInMainWindow(ws(), ws().guideStar, ws().camera.state, star.x, star.y).outcome,
                  PickOutcome::Picked);
        ws().camera.options.guidingDuringExposure = true;
        messenger.boxes.clear();  // the pick's position box
    }
    // Arms guiding as the camera interface command does.
    ExposureGuideRuns& arm() {
        const auto kind = exposureGuidingChoice(ws().camera.options, ws().guideStar);
        EXPECT_TRUE(kind.has_value());
        guiding = std::make_unique<ExposureGuideRuns>(guidingParts(ws()), guideView, *kind);
        parts.guiding = guiding.get();
        return *guiding;
    }
    Plane16 frameNow() { return Plane16(ws().images.rawFrameBuffer.begin(), ws().images.rawFrameBuffer.end()); }
    void steer(double driftRa, double driftDec, double guideRate) {
        sim::SimulatorWorld w = box->world();
        w.driftRa = driftRa;
        w.driftDec = driftDec;
        w.periodicAmplitude = 0;
        w.guideRateRa = w.guideRateDec = guideRate;
        box->setWorld(w);
    }

    sim::SimulatedBox* box = nullptr;
    PixelPoint star;
    RecordingGuideView guideView;
    std::unique_ptr<ExposureGuideRuns> guiding;
};

TEST_F(ExposureGuiding, ASelfGuidedExposureGuidesInBothHalvesAndChangesFieldOnce) {
    arm();
    const AcquisitionOutcome out = run(requestFor(ExposureUnit::Seconds, 60));
    EXPECT_EQ(out.framesFinished, 1);
    EXPECT_FALSE(out.guidingFailed);
    EXPECT_TRUE(messenger.boxes.empty());
    EXPECT_EQ(ws().image.readoutMode, ReadoutMode::HighResInterlaced);
    EXPECT_EQ(guideView.count("Guiding Info - Checking Telescope"), 1);
    EXPECT_EQ(guideView.count("Guiding Info - Downloading Image"), 1);
    EXPECT_EQ(guideView.count("Guiding Info - Switching Guiding Frame"), 1);
    // A guide frame of a second, its correction, and the next: about one every 2.5 seconds.
    const int passes = guideView.count("Guiding Info - guiding exposure");
    EXPECT_GE(passes, 20);
    EXPECT_EQ(static_cast<int>(guideView.reports.size()), passes);
    EXPECT_EQ(ws().acquisition.guidePassesLastFrame, passes);
    // The star stayed within half a pixel of its reference, before and after the change of field.
    for (const GuidePassReport& r : guideView.reports) {
        EXPECT_LE(std::abs(r.error.dx), 500) << r.pass;
        EXPECT_LE(std::abs(r.error.dy), 500) << r.pass;
    }
    EXPECT_EQ(guideView.opened, 1);
    EXPECT_EQ(guideView.closed, 1);
    // Both fields hold the star where it was picked.
    const Spread even = spreadOf(ws().images.rawFrameBuffer, star.x, star.y & ~1, 2);
    const Spread odd = spreadOf(ws().images.rawFrameBuffer, star.x, star.y | 1, 2);
    EXPECT_GT(even.light, 0);
    EXPECT_NEAR(odd.light / even.light, 1.0, 0.2);
    // The guide-star positions are back as they were, and the focus frame at its default.
    EXPECT_FALSE(ws().guideStar.guidingFrameActive);
    EXPECT_EQ(ws().camera.state.focusFrameX, kDefaultFocusFrameX);
    EXPECT_EQ(ws().guiding.run, GuideRunKind::None);
    EXPECT_TRUE(ws().camera.options.guidingDuringExposure);  // still armed for the next image
}

TEST_F(ExposureGuiding, APressClosesTheGuidingWindowAndDisarms) {
    ws().guiding.selfGuidingArmed = true;
    arm();
    presses.pressesAt = {20000};
    const AcquisitionOutcome out = run(requestFor(ExposureUnit::Seconds, 60));
    EXPECT_TRUE(out.aborted);
    EXPECT_EQ(out.framesFinished, 0);
    EXPECT_EQ(guideView.opened, 1);
    EXPECT_EQ(guideView.closed, 1);
    EXPECT_FALSE(ws().camera.options.guidingDuringExposure);
    EXPECT_FALSE(ws().guiding.selfGuidingArmed);
    EXPECT_FALSE(ws().guiding.guidingActive);
    EXPECT_TRUE(messenger.boxes.empty());
}

// The main camera's telescope correction never loses its star (it does not
// look at find centre's result): self-guiding stops when the user stops it.
TEST_F(ExposureGuiding, SelfGuidingStoppedMidExposureReportsItAndReadsNoFrame) {
    arm();
    guideView.stopAfterPasses = 5;
    const Plane16 before = frameNow();
    AcquisitionRequest r = requestFor(ExposureUnit::Seconds, 60);
    r.frames = 2;
    const AcquisitionOutcome out = run(r);
    EXPECT_TRUE(out.guidingFailed);
    EXPECT_EQ(out.framesFinished, 0);
    ASSERT_EQ(messenger.boxes.size(), 1u);
    EXPECT_EQ(messenger.boxes[0].text, "Selfguiding interrupted or failed");
    EXPECT_EQ(guideView.reports.size(), 5u);
    EXPECT_TRUE(frameNow() == before);   // no readout: the frame is as it was
    EXPECT_EQ(box->commandCount(3), 0);  // no field was read
    EXPECT_LT(clock.now(), 60000u);
    EXPECT_EQ(guideView.closed, guideView.opened);
}

TEST_F(ExposureGuiding, GuiderGuidingPassesOncePerPassOfTheWaitAndItsStopEndsTheExposureThere) {
    // A star picked in the guider dialog makes the guider the camera that guides.
    ASSERT_EQ(guiderExposure(ws(), ws().camera, {ExposureUnit::Seconds, 1}), CameraResult::Ok);
    const Plane16& guider =
        ws().images.guideFrameBuffers[static_cast<std::size_t>(ws().camera.options.guiderImageIndex)];
    const PixelPoint g = guideableStar({guider.data(), kGuiderWidth, kGuiderHeight});
    ws().guideStar.pickingOnGuider = true;
    ASSERT_EQ(pickInGuiderDialog(ws(), ws().guideStar, guider.data(), g.x + 10, g.y + 45).outcome, PickOutcome::Picked);
    messenger.boxes.clear();
    EXPECT_EQ(arm().kind(), ExposureGuidingKind::GuiderCamera);
    guideView.stopAfterPasses = 12;  // three passes of the start, nine during the exposure
    AcquisitionRequest r = requestFor(ExposureUnit::Seconds, 120);
    r.frames = 2;
    const std::uint32_t start = clock.milliseconds();
    const AcquisitionOutcome out = run(r);
    ASSERT_EQ(guideView.reports.size(), 12u);
    // The passes of the exposure follow each other without a pause: a
    // guider exposure of a second, the moves, one look at the messages.
    for (std::size_t i = 4; i < guideView.reports.size(); ++i)
        EXPECT_LT(guideView.reports[i].timeMs - guideView.reports[i - 1].timeMs, 2500u) << i;
    for (const GuidePassReport& p : guideView.reports) {
        EXPECT_LE(std::abs(p.error.dx), 1000) << p.pass;
        EXPECT_LE(std::abs(p.error.dy), 1000) << p.pass;
    }
    // The exposure ended with guiding, and its frame was read and kept; no second frame.
    EXPECT_TRUE(out.guideStarLost);
    EXPECT_FALSE(out.guidingFailed);
    EXPECT_TRUE(messenger.boxes.empty());
    EXPECT_EQ(out.framesFinished, 1);
    EXPECT_LT(clock.milliseconds() - start, 60000u);
    EXPECT_EQ(ws().image.readoutMode, ReadoutMode::Binned2x1);
    EXPECT_FALSE(ws().guiding.guiderGuidingActive);
    EXPECT_FALSE(ws().guiding.guiderDuringExposure);
}

// The guide frames' clear must keep the exposing image: with a full clear
// each guide frame would empty the main exposure, and the frame would hold
// only the light since the last guide frame, a tenth of it.
TEST_F(ExposureGuiding, GuidingKeepsALongExposuresStarRoundUnderDriftAndKeepsAllItsLight) {
    steer(0.4, 0.2, 5.0);
    // The unguided star: one field of thirty seconds as the first half of a
    // self-guided minute takes it, with the same drift.
    clearCamera(ws(), ws().camera, kClearKeep, kMainCamera);
    clearCamera(ws(), ws().camera, kClearFull, kMainCamera);
    clock.advance(30000);
    ASSERT_EQ(readField(ws(), ws().camera, FieldRead{kFieldFirst, false}, 30000), CameraResult::Ok);
    const int line = star.y & ~1;
    const Spread unguided = spreadOf(ws().images.rawFrameBuffer, star.x, line, 2);
    // The star has drifted: back to where it was picked, and the same minute self-guided.
    box->mount().offset(-0.4 * 30, -0.2 * 30, box->time());
    arm();
    ASSERT_EQ(run(requestFor(ExposureUnit::Seconds, 60)).framesFinished, 1);
    const Spread first = spreadOf(ws().images.rawFrameBuffer, star.x, line, 2);
    const Spread second = spreadOf(ws().images.rawFrameBuffer, star.x, star.y | 1, 2);
    std::printf(
        "unguided spread x %.2f y %.2f light %.0f; guided first half x %.2f y %.2f light %.0f, second half x "
        "%.2f y %.2f light %.0f\n",
        unguided.x, unguided.y, unguided.light, first.x, first.y, first.light, second.x, second.y, second.light);
    const double trailed = std::hypot(unguided.x, unguided.y);
    EXPECT_LT(std::hypot(first.x, first.y), trailed * 0.7);
    EXPECT_LT(std::hypot(second.x, second.y), trailed * 0.7);
    // Each half keeps its half of the minute's light (a guide frame's worth
    // would be a tenth of it).
    EXPECT_GT(first.light / unguided.light, 0.6);
    EXPECT_GT(second.light / unguided.light, 0.6);
}

}  // namespace
}  // namespace vesperin::testing
