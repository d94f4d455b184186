// The acquisition loop's timing as transcripts on the virtual clock: which
// side times the exposure, the register clears of the last 1.8 seconds, the
// countdown, the progress, and what a press does in a wait and in a pause.

#include "acquisition/exposure_wait.h"
#include "acquisition_fixture.h"
#include "camera/camera_operations.h"

namespace vesperin::testing {
namespace {

// Times of the blocks written with this command code (and value, when given).
std::vector<std::uint32_t> writesOf(const ScriptedUsbBackend& u, std::uint8_t code, int value = -1) {
    std::vector<std::uint32_t> at;
    for (const UsbEvent* e : u.writes())
        if (e->bytes[1] == code && (value < 0 || e->bytes[2] == value)) at.push_back(e->atMs);
    return at;
}

const UsbEvent* firstRead(const ScriptedUsbBackend& u, std::uint8_t code) {
    for (const UsbEvent* e : u.writes())
        if (e->bytes[1] == code) return e;
    return nullptr;
}

using Acquisition = AcquisitionFixture;

TEST_F(Acquisition, HundredHundredthsAreTimedByTheBoxAndOneSecondByTheHostToo) {
    ScriptedUsbBackend& u = useScriptedBox();
    run(requestFor(ExposureUnit::Hundredths, 100));
    const UsbEvent* read = firstRead(u, 2);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->atMs, 0u);  // no host wait
    EXPECT_EQ(read->bytes[18] | read->bytes[19] << 8, 1000);
    EXPECT_TRUE(view.containing("position").size() == 1);  // only the readout's position 0

    u.events.clear();
    const std::uint32_t start = clock.milliseconds();
    view.calls.clear();
    run(requestFor(ExposureUnit::Seconds, 1));
    read = firstRead(u, 2);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->atMs - start, 1000u);  // the host waited, and the read still carries the delay
    EXPECT_EQ(read->bytes[18] | read->bytes[19] << 8, 1000);
    EXPECT_EQ(view.containing("position 128"), std::vector<std::string>{"position 128@" + std::to_string(start + 500)});
}

TEST_F(Acquisition, ThirtySecondsClearTheRegisterEveryHalfSecondOfTheLastOnePointEight) {
    ScriptedUsbBackend& u = useScriptedBox();
    run(requestFor(ExposureUnit::Seconds, 30));
    // clear 8 and clear 0 start the exposure; the synchronisation follows.
    EXPECT_EQ(writesOf(u, 1, 8), (std::vector<std::uint32_t>{0, 28200, 28700, 29200, 29700}));
    EXPECT_EQ(writesOf(u, 1, 0), std::vector<std::uint32_t>{0});
    EXPECT_EQ(writesOf(u, 0), std::vector<std::uint32_t>{0});
    EXPECT_EQ(writesOf(u, 3), std::vector<std::uint32_t>{30000});  // read at once after the host's wait
    // 20 progress steps of 12, one every 1.5 seconds.
    const auto steps = view.containing("position 12@");
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), "position 12@1500");
    EXPECT_EQ(view.containing("position 228@").size(), 1u);  // the 19th step at 28.5 s; the 20th meets the end
}

TEST_F(Acquisition, SmallUnitsOverOneSecondAreWaitedWithoutHandingMessagesOn) {
    ScriptedUsbBackend& u = useScriptedBox();
    presses.pressesAt = {100};  // no one looks during the wait
    run(requestFor(ExposureUnit::Tenths, 25));
    EXPECT_EQ(writesOf(u, 1, 8), (std::vector<std::uint32_t>{0, 700, 1200, 1700, 2200}));
    EXPECT_EQ(writesOf(u, 3), std::vector<std::uint32_t>{2500});
}

TEST_F(Acquisition, TheCountdownTakesTenSecondsWithABeepAfterEach) {
    ScriptedUsbBackend& u = useScriptedBox();
    AcquisitionRequest r = requestFor(ExposureUnit::Hundredths, 10);
    r.countdown = true;
    run(r);
    EXPECT_EQ(beeper.count, 10);
    const auto captions = view.containing("caption EXPOSURE DELAY");
    ASSERT_EQ(captions.size(), 10u);
    EXPECT_EQ(captions.front(), "caption EXPOSURE DELAY (Left - 10)@0");
    EXPECT_EQ(captions.back(), "caption EXPOSURE DELAY (Left - 1)@9000");
    EXPECT_EQ(view.containing("position 250@").size(), 1u);
    EXPECT_EQ(writesOf(u, 1, 0), std::vector<std::uint32_t>{10000});
}

TEST_F(Acquisition, APressDuringAFiveFrameRunEndsTheWaitAndTheRun) {
    ScriptedUsbBackend& u = useScriptedBox();
    AcquisitionRequest r = requestFor(ExposureUnit::Seconds, 10);
    r.frames = 5;
    ws().settings.lastAutosaveNumber = 7;
    r.autoSave = true;
    presses.pressesAt = {23500};  // in the third frame's exposure
    const AcquisitionOutcome out = run(r);
    EXPECT_TRUE(out.aborted);
    EXPECT_LT(clock.now(), 23550u);           // the wait ended at the next look at the messages
    EXPECT_EQ(writesOf(u, 1, 0).size(), 3u);  // no fourth frame
    EXPECT_EQ(writesOf(u, 3).size(), 2u);     // and no readout of the third
    EXPECT_EQ(beeper.count, 1);
    EXPECT_EQ(out.framesFinished, 2);  // the first two, before the press
    EXPECT_EQ(ws().settings.lastAutosaveNumber, 9);
    EXPECT_EQ(ws().acquisition.remainingFrames, 0);
    EXPECT_FALSE(ws().acquisition.continuous);
}

TEST_F(Acquisition, AClickInTheSecondAfterAContinuousFrameEndsContinuousMode) {
    useScriptedBox();
    AcquisitionRequest r = requestFor(ExposureUnit::Seconds, 2);
    r.continuous = true;
    r.pauseMinutes = 1;
    presses.pressesAt = {2500};  // the frame is read at 2 s; the one-second pause follows
    const AcquisitionOutcome out = run(r);
    EXPECT_EQ(out.runs, 1);
    EXPECT_EQ(out.framesFinished, 1);
    EXPECT_EQ(view.containing("Pause between exposures").size(), 0u);
    EXPECT_FALSE(ws().acquisition.continuous);
}

TEST_F(Acquisition, ContinuousRunsArePausedAndAPressInThePauseEndsThem) {
    ScriptedUsbBackend& u = useScriptedBox();
    AcquisitionRequest r = requestFor(ExposureUnit::Seconds, 2);
    r.continuous = true;
    r.pauseMinutes = 1;
    // Run 1: 0..2 s, one second, one minute to 63 s; run 2: 63..65 s, one second, then a press at 96 s.
    presses.pressesAt = {96000};
    const AcquisitionOutcome out = run(r);
    EXPECT_EQ(out.runs, 2);
    EXPECT_EQ(out.framesFinished, 2);
    EXPECT_EQ(writesOf(u, 1, 0), (std::vector<std::uint32_t>{0, 63000}));
    EXPECT_EQ(view.containing("open Pause between exposures").size(), 2u);
    EXPECT_EQ(view.containing("position 16@").front(), "position 16@6750");  // a sixteenth of the minute after 3 s
    EXPECT_EQ(clock.now(), 96000u);
}

TEST_F(Acquisition, ProgressiveShorterThanTheReadoutTimeRunsAsInterlaced) {
    useScriptedBox();
    struct Case {
        ExposureSetting exposure;
        ReadoutMode runsAs;
    } cases[] = {
        {{ExposureUnit::Seconds, 4}, ReadoutMode::HighResInterlaced},
        {{ExposureUnit::Tenths, 49}, ReadoutMode::HighResInterlaced},
        {{ExposureUnit::Seconds, 5}, ReadoutMode::HighResProgressive},
        {{ExposureUnit::Minutes, 1}, ReadoutMode::HighResProgressive},
    };
    for (const Case& c : cases) {
        AcquisitionRequest r = requestFor(c.exposure.unit, c.exposure.count, ReadoutMode::HighResProgressive);
        EXPECT_EQ(prepareAcquisition(parts, r, view).mode, c.runsAs) << c.exposure.count;
        EXPECT_EQ(ws().image.readoutMode, c.runsAs);
        EXPECT_EQ(ws().image.imageName, "KV Camera Image");
    }
}

TEST_F(Acquisition, ProgressiveBeepsOnceAfterTheReadoutTimeAndReadsBothFields) {
    ScriptedUsbBackend& u = useScriptedBox();
    run(requestFor(ExposureUnit::Seconds, 6, ReadoutMode::HighResProgressive));
    EXPECT_EQ(beeper.count, 1);  // at 5.1 s
    std::vector<int> selectors;
    for (const UsbEvent* e : u.writes())
        if (e->bytes[1] == 3) selectors.push_back(e->bytes[2]);
    EXPECT_EQ(selectors, (std::vector<int>{1, 2}));
}

TEST_F(Acquisition, InterlacedTakesASecondExposureForTheOddLines) {
    ScriptedUsbBackend& u = useScriptedBox();
    run(requestFor(ExposureUnit::Seconds, 3, ReadoutMode::HighResInterlaced));
    std::vector<std::pair<int, std::uint32_t>> reads;
    for (const UsbEvent* e : u.writes())
        if (e->bytes[1] == 3) reads.emplace_back(e->bytes[2], e->atMs);
    EXPECT_EQ(reads, (std::vector<std::pair<int, std::uint32_t>>{{3, 3000}, {0x83, 6000}}));
    EXPECT_EQ(view.containing("caption SECOND EXPOSURE").size(), 1u);
}

TEST(ProgressSteps, FollowTheUnitAndCount) {
    EXPECT_EQ(progressSteps({ExposureUnit::Seconds, 4}), 2);
    EXPECT_EQ(progressSteps({ExposureUnit::Seconds, 5}), 6);
    EXPECT_EQ(progressSteps({ExposureUnit::Seconds, 12}), 6);
    EXPECT_EQ(progressSteps({ExposureUnit::Seconds, 13}), 20);
    EXPECT_EQ(progressSteps({ExposureUnit::Minutes, 1}), 20);
    EXPECT_EQ(progressSteps({ExposureUnit::Tenths, 50}), 2);
}

}  // namespace
}  // namespace vesperin::testing

namespace vesperin::testing {
namespace {

TEST_F(AcquisitionFixture, Binned2x2IsTheBinnedReadPackedAtTheStartOfTheFrame) {
    ScriptedUsbBackend& u = useScriptedBox();
    run(requestFor(ExposureUnit::Tenths, 5, ReadoutMode::Binned2x2));
    const UsbEvent* read = firstRead(u, 2);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->bytes[16], 2);  // horizontal binning
    EXPECT_EQ(u.events.back().count, kBinnedFieldBytes);
    EXPECT_EQ(ws().geometry.width, kBinnedWidth);
    EXPECT_TRUE(ws().image.binnedFrame);
}

TEST_F(AcquisitionFixture, TheCommandStartsWithDefaultFileNamesAndEndsWithoutABox) {
    std::filesystem::remove(root() / "autosave" / "VESPRINC.ini");
    setUsbBackend(ws().camera, std::make_unique<ScriptedUsbBackend>(&clock));  // no interface listed
    EXPECT_EQ(beginCameraInterface(parts), CameraInterfaceStart::NoCamera);
    EXPECT_EQ(ws().files.darkFrameFile, "c:\\dark.def");
    EXPECT_EQ(ws().acquisition.flatFieldFile, "c:\\flat.def");
    std::vector<std::string> texts;
    for (const MessageBoxRequest& b : messenger.boxes) texts.push_back(b.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Unable to load INI file, please delete and try again",
                                               "USB ZEBIO device not found", "Sorry, No camera found on USB"}));
}

}  // namespace
}  // namespace vesperin::testing
