// Guiding during the exposure as the acquisition loop drives it, with a
// scripted guiding that takes time on the virtual clock and scribbles over the
// start of the raw frame as guide frames of the main camera do: self-guiding's
// start, passes, half-time read and change of field, its failure (message 57,
// no readout), and guider guiding's pass per pass of the wait and lost star.

#include <algorithm>

#include "acquisition/guided_frame.h"
#include "acquisition_fixture.h"
#include "camera/camera_operations.h"
#include "core/messages.h"

namespace vesperin::testing {
namespace {

class ScriptedGuiding : public ExposureGuiding {
public:
    ScriptedGuiding(ExposureGuidingKind kind, VirtualClock& clock, Workspace& ws, ScriptedPresses& presses)
        : kind_(kind), clock_(clock), ws_(ws), presses_(presses) {}

    ExposureGuidingKind kind() const override { return kind_; }
    void showCaption(const std::string& caption) override { note("caption " + caption); }
    GuidingStep start() override {
        note("start");
        clock_.advance(startMs);
        return startFails ? GuidingStep::Stopped : GuidingStep::Going;
    }
    GuidingStep pass(bool darkFrame) override {
        note(darkFrame ? "dark pass" : "pass");
        pumpedAtPass.push_back(presses_.pumped);
        std::fill_n(ws_.images.rawFrameBuffer.begin(), kFocusPixels, std::uint16_t{0xEEEE});
        clock_.advance(passMs);
        lastPassEndMs = static_cast<std::uint32_t>(clock_.now());
        return ++passes == stopAtPass ? GuidingStep::Stopped : GuidingStep::Going;
    }
    void switchGuidingFrame(bool) override {
        note("switch");
        std::fill_n(ws_.images.rawFrameBuffer.begin(), kFocusPixels, std::uint16_t{0xEEEE});
        clock_.advance(switchMs);
    }
    void close() override { note("close"); }
    void abandon() override { note("abandon"); }
    void restore() override { note("restore"); }

    std::vector<std::string> named(const std::string& what) const {
        std::vector<std::string> found;
        for (const std::string& c : calls)
            if (c.rfind(what + "@", 0) == 0 || c.rfind(what + " ", 0) == 0) found.push_back(c);
        return found;
    }

    std::uint32_t startMs = 0, passMs = 1000, switchMs = 0;
    bool startFails = false;
    int stopAtPass = -1;
    int passes = 0;
    std::uint32_t lastPassEndMs = 0;
    std::vector<int> pumpedAtPass;
    std::vector<std::string> calls;

private:
    void note(const std::string& what) { calls.push_back(what + "@" + std::to_string(clock_.now())); }
    ExposureGuidingKind kind_;
    VirtualClock& clock_;
    Workspace& ws_;
    ScriptedPresses& presses_;
};

std::vector<std::uint8_t> fieldOf(std::uint16_t value) {
    std::vector<std::uint8_t> bytes(kFieldBytes);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        bytes[i] = static_cast<std::uint8_t>(value & 0xFF);
        bytes[i + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    return bytes;
}

// Image reads: time and field selector.
struct ImageRead {
    std::uint32_t atMs;
    int selector;
    bool operator==(const ImageRead&) const = default;
};

class GuidedExposure : public AcquisitionFixture {
protected:
    ScriptedGuiding& arm(ExposureGuidingKind kind) {
        guiding = std::make_unique<ScriptedGuiding>(kind, clock, ws(), presses);
        parts.guiding = guiding.get();
        return *guiding;
    }
    std::vector<ImageRead> imageReads(const ScriptedUsbBackend& u) const {
        std::vector<ImageRead> reads;
        for (const UsbEvent* e : u.writes())
            if (e->bytes[1] == 2 || e->bytes[1] == 3) reads.push_back({e->atMs, e->bytes[2]});
        return reads;
    }
    std::vector<std::uint32_t> fullClears(const ScriptedUsbBackend& u) const {
        std::vector<std::uint32_t> at;
        for (const UsbEvent* e : u.writes())
            if (e->bytes[1] == 1 && e->bytes[2] == 0) at.push_back(e->atMs);
        return at;
    }
    void fillFrame(std::uint16_t value) {
        std::fill(ws().images.rawFrameBuffer.begin(), ws().images.rawFrameBuffer.end(), value);
    }
    bool frameIs(std::uint16_t value) {
        const Plane16& f = ws().images.rawFrameBuffer;
        return std::all_of(f.begin(), f.begin() + kFullPixels, [&](std::uint16_t v) { return v == value; });
    }

    std::unique_ptr<ScriptedGuiding> guiding;
};

TEST_F(GuidedExposure, SelfGuidingReadsTheFirstFieldAtHalfTimeAndTheSecondAtTheEnd) {
    ScriptedUsbBackend& u = useScriptedBox();
    ScriptedGuiding& g = arm(ExposureGuidingKind::SelfGuiding);
    g.startMs = 3000;
    g.passMs = 1500;
    g.switchMs = 2000;
    // The synchronisation, the first field at half time, the synchronisation, the second field.
    u.replies = {{0}, fieldOf(100), {0}, fieldOf(200)};
    const AcquisitionOutcome out = run(requestFor(ExposureUnit::Seconds, 20, ReadoutMode::Binned2x1));

    EXPECT_EQ(ws().image.readoutMode, ReadoutMode::HighResInterlaced);
    // The exposure starts again once guiding has its star.
    EXPECT_EQ(fullClears(u), (std::vector<std::uint32_t>{0, 3000}));
    EXPECT_EQ(g.calls.front(), "caption Guiding Info - Checking Telescope@0");
    EXPECT_EQ(g.calls[1], "start@0");
    const std::vector<ImageRead> reads = imageReads(u);
    ASSERT_EQ(reads.size(), 2u);
    // Half time is at 13 s: the first field is read when the pass then in progress has ended.
    EXPECT_EQ(reads[0].selector, kFieldFirst);
    EXPECT_GE(reads[0].atMs, 13000u);
    EXPECT_LT(reads[0].atMs, 13000u + g.passMs + 50);
    std::string half = "@";
    half += std::to_string(reads[0].atMs);
    EXPECT_EQ(g.named("caption Guiding Info - Downloading Image"),
              std::vector<std::string>{"caption Guiding Info - Downloading Image" + half});
    EXPECT_EQ(g.named("switch"), std::vector<std::string>{"switch" + half});
    // The second field has ten seconds of its own after the change of field
    // (and the rest of the pass in progress at the end).
    EXPECT_EQ(reads[1].selector, kFieldSecond);
    EXPECT_GE(reads[1].atMs, reads[0].atMs + 2000 + 10000);
    EXPECT_LT(reads[1].atMs, reads[0].atMs + 2000 + 10000 + g.passMs + 50);
    EXPECT_EQ(view.containing("position 128").front(), "position 128@" + std::to_string(reads[0].atMs + 2000));
    // Passes ran in both halves, each after one look at the messages.
    const std::vector<std::string> passes = g.named("pass");
    ASSERT_GE(passes.size(), 2u);
    EXPECT_EQ(passes.front(), "pass@3000");
    EXPECT_GT(std::stoul(passes.back().substr(5)), reads[0].atMs);
    // The one pass of the wait without a guiding pass is the one that read the first field.
    EXPECT_EQ(g.pumpedAtPass.back() - g.pumpedAtPass.front(), g.passes);
    // The guide frames scribbled over the first field; the kept copy is what the frame holds.
    const Plane16& f = ws().images.rawFrameBuffer;
    for (int line : {0, 2, 20, 578}) EXPECT_EQ(f[static_cast<std::size_t>(line) * kFullWidth + 5], 100) << line;
    for (int line : {1, 21, 579}) EXPECT_EQ(f[static_cast<std::size_t>(line) * kFullWidth + 5], 200) << line;
    EXPECT_EQ(out.framesFinished, 1);
    EXPECT_EQ(g.calls.back(), "restore@" + std::to_string(reads[1].atMs));
    EXPECT_EQ(ws().acquisition.guidePassesLastFrame, g.passes);
}

TEST_F(GuidedExposure, AGuidePassLongerThanHalfTheExposureStillGivesEachFieldItsHalf) {
    ScriptedUsbBackend& u = useScriptedBox();
    ScriptedGuiding& g = arm(ExposureGuidingKind::SelfGuiding);
    g.passMs = 5000;
    run(requestFor(ExposureUnit::Seconds, 4));
    // The first pass runs past the end mark: the half-time read follows it,
    // and the second field still gets its two seconds.
    const std::vector<ImageRead> reads = imageReads(u);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0], (ImageRead{5000, kFieldFirst}));
    EXPECT_EQ(reads[1].selector, kFieldSecond);
    EXPECT_GE(reads[1].atMs, 7000u);
}

TEST_F(GuidedExposure, SelfGuidingStoppedInAPassReportsMessage57AndReadsNothing) {
    ScriptedUsbBackend& u = useScriptedBox();
    ScriptedGuiding& g = arm(ExposureGuidingKind::SelfGuiding);
    g.stopAtPass = 3;
    fillFrame(7);
    AcquisitionRequest r = requestFor(ExposureUnit::Seconds, 20);
    r.frames = 3;
    const AcquisitionOutcome out = run(r);
    EXPECT_TRUE(out.guidingFailed);
    EXPECT_EQ(out.framesFinished, 0);
    EXPECT_TRUE(imageReads(u).empty());
    EXPECT_EQ(fullClears(u).size(), 2u);  // no second frame
    ASSERT_EQ(messenger.boxes.size(), 1u);
    EXPECT_NE(messenger.boxes[0].text.find("Selfguiding interrupted or failed"), std::string::npos);
    EXPECT_TRUE(frameIs(7));                 // the guide frames' scribbles are gone
    EXPECT_EQ(g.named("close").size(), 2u);  // when it stopped, and at the end of the command
    EXPECT_TRUE(g.named("abandon").empty());
    EXPECT_EQ(view.reports.size(), 0u);
}

TEST_F(GuidedExposure, AFailedStartEndsTheCommandBeforeTheExposure) {
    ScriptedUsbBackend& u = useScriptedBox();
    ScriptedGuiding& g = arm(ExposureGuidingKind::SelfGuiding);
    g.startFails = true;
    const AcquisitionOutcome out = run(requestFor(ExposureUnit::Seconds, 20));
    EXPECT_TRUE(out.guidingFailed);
    EXPECT_TRUE(g.named("pass").empty());
    EXPECT_EQ(g.named("abandon").size(), 1u);
    EXPECT_TRUE(imageReads(u).empty());
    EXPECT_EQ(fullClears(u).size(), 1u);
    EXPECT_TRUE(messenger.boxes.empty());  // the guide run shows its own refusal
    EXPECT_EQ(clock.now(), 0u);
}

TEST_F(GuidedExposure, ADarkFrameReadsHalfTheLightFramesGuideFramesAndStartsNothing) {
    useScriptedBox();
    ScriptedGuiding& g = arm(ExposureGuidingKind::SelfGuiding);
    g.passMs = 2000;
    run(requestFor(ExposureUnit::Seconds, 20));
    const int lightPasses = g.passes;
    ASSERT_GE(lightPasses, 8);
    g.calls.clear();
    AcquisitionRequest dark = requestFor(ExposureUnit::Seconds, 20);
    dark.darkFrame = true;
    run(dark);
    EXPECT_EQ(g.calls.front().rfind("caption Guiding Info - Darkframe in Progress@", 0), 0u);
    EXPECT_TRUE(g.named("start").empty());
    EXPECT_EQ(static_cast<int>(g.named("dark pass").size()), lightPasses / 2);
    EXPECT_EQ(g.named("switch").size(), 1u);
    EXPECT_EQ(ws().acquisition.guidePassesLastFrame, lightPasses);  // a dark frame does not set the count
}

TEST_F(GuidedExposure, APressClosesAndDisarmsGuidingAndPutsTheFrameBack) {
    ScriptedUsbBackend& u = useScriptedBox();
    ScriptedGuiding& g = arm(ExposureGuidingKind::SelfGuiding);
    fillFrame(7);
    presses.pressesAt = {4200};
    const AcquisitionOutcome out = run(requestFor(ExposureUnit::Seconds, 20));
    EXPECT_TRUE(out.aborted);
    EXPECT_EQ(g.named("abandon").size(), 1u);
    EXPECT_TRUE(imageReads(u).empty());
    EXPECT_TRUE(frameIs(7));
    // No pass after the press.
    EXPECT_LT(std::stoul(g.named("pass").back().substr(5)), 4200u);
    EXPECT_LT(clock.now(), 4200u + g.passMs);
}

TEST_F(GuidedExposure, GuiderGuidingPassesOncePerPassOfTheWaitAndALostStarEndsTheExposureThere) {
    ScriptedUsbBackend& u = useScriptedBox();
    ScriptedGuiding& g = arm(ExposureGuidingKind::GuiderCamera);
    g.passMs = 700;
    g.stopAtPass = 10;
    AcquisitionRequest r = requestFor(ExposureUnit::Seconds, 30);
    r.continuous = true;
    r.continuousRuns = 3;
    const AcquisitionOutcome out = run(r);
    EXPECT_TRUE(out.guideStarLost);
    EXPECT_EQ(out.runs, 1);
    EXPECT_FALSE(out.guidingFailed);
    // No captions of self-guiding, no change of field: one read of the frame at the lost pass's end.
    EXPECT_TRUE(g.named("caption").empty());
    EXPECT_EQ(g.passes, 10);
    for (std::size_t i = 1; i < g.pumpedAtPass.size(); ++i) EXPECT_EQ(g.pumpedAtPass[i], g.pumpedAtPass[i - 1] + 1);
    EXPECT_EQ(imageReads(u), (std::vector<ImageRead>{{g.lastPassEndMs, kFieldBoth}}));
    EXPECT_LT(g.lastPassEndMs, 30000u);
    EXPECT_EQ(ws().image.readoutMode, ReadoutMode::Binned2x1);
    EXPECT_EQ(out.framesFinished, 1);  // the shortened frame is kept; no more are taken
    EXPECT_EQ(fullClears(u).size(), 2u);
    EXPECT_TRUE(messenger.boxes.empty());
}

TEST_F(GuidedExposure, ShortUnitsAreNotGuided) {
    ScriptedUsbBackend& u = useScriptedBox();
    ScriptedGuiding& g = arm(ExposureGuidingKind::SelfGuiding);
    run(requestFor(ExposureUnit::Tenths, 30));
    EXPECT_TRUE(g.named("start").empty());
    EXPECT_TRUE(g.named("pass").empty());
    EXPECT_EQ(imageReads(u), (std::vector<ImageRead>{{3000, kFieldBoth}}));
    EXPECT_EQ(ws().image.readoutMode, ReadoutMode::Binned2x1);
}

}  // namespace
}  // namespace vesperin::testing
