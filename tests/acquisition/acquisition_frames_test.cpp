// What becomes of each frame: automatic saving under the next number with the
// middle of the exposure as its time, dark removal from the dark frame file,
// and frames lost to a failed transfer, which reach neither the screen nor a file.

#include <algorithm>
#include <cstring>

#include "acquisition/autosave.h"
#include "acquisition_fixture.h"
#include "camera/camera_operations.h"
#include "core/settings_file.h"
#include "files/fits_file.h"
#include "sim/simulated_box.h"

namespace vesperin::testing {
namespace {

using Acquisition = AcquisitionFixture;

// Copies the first header-sized block of the saved file into a FitsHeader and parses it; if the
// file is shorter, the size check fails and the rest of the header stays zero.
FitsFields savedFields(Workspace& ws, const std::filesystem::path& file) {
    const std::string bytes = readFile(file);
    FitsHeader header{};
    EXPECT_GE(bytes.size(), header.size());
    std::memcpy(header.data(), bytes.data(), std::min(bytes.size(), header.size()));
    FitsFields fields;
    EXPECT_EQ(readFitsHeader(ws, fields, header), FitsReadResult::Ok);
    return fields;
}

// The number is a signed 16-bit value, so 65529, 65530 and 65535 go through a cast; zero, 65530
// and anything above it all come back as one.
TEST(AutosaveNumber, WrapsToOneFrom65530) {
    EXPECT_EQ(advanceAutosaveNumber(0), 1);
    EXPECT_EQ(advanceAutosaveNumber(static_cast<std::int16_t>(65529)), 65530);
    EXPECT_EQ(advanceAutosaveNumber(static_cast<std::int16_t>(65530)), 1);
    EXPECT_EQ(advanceAutosaveNumber(static_cast<std::int16_t>(65535)), 1);
}

TEST_F(Acquisition, AutosaveAfter65530SavesNumberOneAndTheSettings) {
    useScriptedBox();
    // Starting at the wrap point, the caption still shows 65531, the old number plus one, while
    // the file is written as IMG1.FIT.
    ws().settings.lastAutosaveNumber = static_cast<std::int16_t>(65530);
    AcquisitionRequest r = requestFor(ExposureUnit::Hundredths, 50);
    r.autoSave = true;
    run(r);
    EXPECT_EQ(view.containing("saving"), std::vector<std::string>{"saving c:\\AUTOSAVE\\IMG65531.IMG@0"});
    ASSERT_EQ(view.reports.size(), 1u);
    EXPECT_EQ(view.reports[0].savedPath, root() / "autosave" / "IMG1.FIT");
    EXPECT_TRUE(std::filesystem::exists(view.reports[0].savedPath));
    // Reading the settings file back shows the new number was written to disk, not only changed in
    // memory.
    SettingsRecord stored;
    ASSERT_EQ(loadSettings(stored, ws().platform), SettingsResult::Ok);
    EXPECT_EQ(stored.lastAutosaveNumber, 1);
}

TEST_F(Acquisition, ContinuousFramesAreSavedUnderNamesWithTheMiddleOfEachExposure) {
    useScriptedBox();
    ws().settings.lastAutosaveNumber = 7;
    AcquisitionRequest r = requestFor(ExposureUnit::Seconds, 10);
    r.continuous = true;
    r.continuousRuns = 2;
    r.autoSave = true;
    const AcquisitionOutcome out = run(r);
    ASSERT_EQ(out.framesFinished, 2);
    ASSERT_EQ(view.reports.size(), 2u);
    EXPECT_EQ(view.reports[0].savedFile, "c:\\AUTOSAVE\\IMG8.FIT");
    EXPECT_EQ(view.reports[1].savedFile, "c:\\AUTOSAVE\\IMG9.FIT");
    // Run 1 exposes 0..10 s, run 2 (after the one-second pause) 11..21 s; the wall clock starts at 03:07:00.
    const FitsFields first = savedFields(ws(), root() / "autosave" / "IMG8.FIT");
    EXPECT_EQ(first.dateObs, "2024-05-17");
    // The time is the wall start plus five seconds, half of run 1's ten; the second file's time is
    // 11 s plus half of ten, 16 s.
    EXPECT_EQ(first.timeObs, "03:07:05");
    EXPECT_DOUBLE_EQ(first.exposureSeconds, 10.0);
    const FitsFields second = savedFields(ws(), root() / "autosave" / "IMG9.FIT");
    EXPECT_EQ(second.timeObs, "03:07:16");
    EXPECT_DOUBLE_EQ(second.exposureSeconds, 10.0);  // continuous: the last frame's own exposure
    // Each saved frame advances the number once, 7 to 8 to 9.
    EXPECT_EQ(ws().settings.lastAutosaveNumber, 9);
}

TEST_F(Acquisition, AFailedAutosaveReportsMessage6AndTheNumberHasAdvanced) {
    useScriptedBox();
    // A plain file stands where the autosave folder should be, so creating the file fails; the
    // number still moves from 0 to 1 and the report carries saveFailed.
    ws().settings.autosaveDirectory = (root() / "not-a-folder").string();
    writeFile(root() / "not-a-folder", "a file where the folder should be");
    AcquisitionRequest r = requestFor(ExposureUnit::Hundredths, 50);
    r.autoSave = true;
    run(r);
    ASSERT_FALSE(messenger.boxes.empty());
    EXPECT_EQ(messenger.boxes.back().text, "Unable to create file, check disk space");
    EXPECT_EQ(ws().settings.lastAutosaveNumber, 1);
    ASSERT_EQ(view.reports.size(), 1u);
    EXPECT_TRUE(view.reports[0].saveFailed);
}

TEST_F(Acquisition, AReadThatFailsMidRunDropsThatFrameAndSavesNothingOfIt) {
    // A box-timed frame is six transfers (two clears, the synchronisation
    // written and read, the read command and the image) after the two of the
    // model query: the image read of the second frame is transfer 14.
    sim::SimulatedFaults faults;
    // Frame 1 uses transfers 3..8 and frame 2 uses 9..14, so a fault after thirteen lands on frame
    // 2's image read while run 3 goes through.
    faults.timeoutAfter = 13;
    useSimulatedBox(faults);
    AcquisitionRequest r = requestFor(ExposureUnit::Hundredths, 50);
    r.continuous = true;
    r.continuousRuns = 3;
    r.autoSave = true;
    int redraws = 0;
    const AcquisitionOutcome out = run(r);
    // rfind at position 0 is a prefix test, so only calls beginning with "redraw" are counted; the
    // dropped frame is never drawn, which leaves two redraws for three runs.
    for (const std::string& c : view.calls) redraws += c.rfind("redraw", 0) == 0;
    EXPECT_EQ(out.runs, 3);
    EXPECT_EQ(out.framesDropped, 1);
    EXPECT_EQ(out.framesFinished, 2);
    EXPECT_EQ(redraws, 2);
    ASSERT_EQ(view.reports.size(), 2u);
    EXPECT_EQ(view.reports[0].run, 1);
    EXPECT_EQ(view.reports[1].run, 3);
    // Runs 1 and 3 take numbers 1 and 2; the dropped run takes none, so IMG3 never appears.
    EXPECT_EQ(ws().settings.lastAutosaveNumber, 2);
    EXPECT_TRUE(std::filesystem::exists(root() / "autosave" / "IMG2.FIT"));
    EXPECT_FALSE(std::filesystem::exists(root() / "autosave" / "IMG3.FIT"));
    ASSERT_FALSE(messenger.boxes.empty());
    EXPECT_NE(messenger.boxes.front().text.find("trying to read ZEBIO data from USB"), std::string::npos);
}

TEST_F(Acquisition, TheFrameBufferOfADroppedFrameIsPutBack) {
    ScriptedUsbBackend& u = useScriptedBox();
    // The buffer is filled with a marker value so the check below can show that the failed frame
    // leaves its first kFullPixels samples as they were.
    std::fill(ws().images.rawFrameBuffer.begin(), ws().images.rawFrameBuffer.end(), 1234);
    u.failReads = true;  // the synchronisation reply and the image read both fail
    const AcquisitionOutcome out = run(requestFor(ExposureUnit::Hundredths, 50));
    EXPECT_EQ(out.framesDropped, 1);
    EXPECT_EQ(out.framesFinished, 0);
    EXPECT_EQ(messenger.boxes.size(), 1u);  // reported once: the frame's sequence stops at its first failure
    EXPECT_TRUE(std::all_of(ws().images.rawFrameBuffer.begin(), ws().images.rawFrameBuffer.begin() + kFullPixels,
                            [](std::uint16_t v) { return v == 1234; }));
    EXPECT_TRUE(view.reports.empty());
}

TEST_F(Acquisition, AnUnpluggedBoxLosesEveryFrameOfTheRun) {
    sim::SimulatedBox* box = useSimulatedBox();
    // Unplugged, every frame fails at its first write: three frames give three boxes, and no frame
    // reaches a number, so the autosave number stays 0.
    box->setUnplugged(true);
    AcquisitionRequest r = requestFor(ExposureUnit::Seconds, 2);
    r.frames = 3;
    r.autoSave = true;
    const AcquisitionOutcome out = run(r);
    EXPECT_EQ(out.framesDropped, 3);
    EXPECT_EQ(out.framesFinished, 0);
    EXPECT_EQ(ws().settings.lastAutosaveNumber, 0);
    EXPECT_EQ(messenger.boxes.size(), 3u);  // one failed write a frame
}

// Ten header bytes with 'B' first, then kFullPixels samples written low byte first; 1000 gives the
// bytes 0xE8, 0x03.
std::string darkFileBytes(std::uint16_t value) {
    std::string bytes(10, '\0');
    bytes[0] = 'B';  // a binned dark for the Binned 2x1 frames
    for (std::size_t i = 0; i < kFullPixels; ++i) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>(value >> 8);
    }
    return bytes;
}

TEST_F(Acquisition, AutomaticDarkRemovalReadsTheFileOnceAndNotesItInTheHistory) {
    ScriptedUsbBackend& u = useScriptedBox();
    std::vector<std::uint8_t> image(kFieldBytes, 0);
    // Setting only the high byte of each little-endian sample to 0x10 makes every sample 0x1000,
    // 4096; after the dark's 1000 is taken away, 3096 is left.
    for (std::size_t i = 0; i < image.size(); i += 2) image[i + 1] = 0x10;  // every sample 4096
    // One synchronisation reply and one image for each of the two runs below.
    u.replies = {std::vector<std::uint8_t>(1, 0), image, std::vector<std::uint8_t>(1, 0), image};
    writeFile(root() / "dark.def", darkFileBytes(1000));
    AcquisitionRequest r = requestFor(ExposureUnit::Hundredths, 50, ReadoutMode::HighResInterlaced);
    r.mode = ReadoutMode::Binned2x1;
    r.autoDark = true;
    r.darkFileName = "c:\\dark.def";
    run(r);
    EXPECT_EQ(ws().images.rawFrameBuffer[0], 3096);
    EXPECT_TRUE(ws().acquisition.darkLoaded);
    EXPECT_EQ(ws().image.processingHistory.line(0), "Dark Frame Subtracted");
    // The file is gone before the second run, yet the result is the same and no box appears, so
    // the dark came from the loaded buffer.
    std::filesystem::remove(root() / "dark.def");  // read once: the buffer serves the next frame
    run(r);
    EXPECT_EQ(ws().images.rawFrameBuffer[0], 3096);
    EXPECT_TRUE(messenger.boxes.empty());
}

TEST_F(Acquisition, AMissingOrWrongDarkFileIsReportedAndTriedAgainNextFrame) {
    useScriptedBox();
    AcquisitionRequest r = requestFor(ExposureUnit::Hundredths, 50);
    r.autoDark = true;
    r.darkFileName = "c:\\dark.def";
    run(r);
    // A missing file gives two boxes, the dark frame file's own and the general file one, and no
    // history line is written.
    ASSERT_EQ(messenger.boxes.size(), 2u);
    EXPECT_EQ(messenger.boxes[0].text, "Failed to Open Darkframe KV File");
    EXPECT_EQ(messenger.boxes[1].text, "Failed to Open KV File");
    EXPECT_EQ(ws().image.processingHistory.used(), 0);  // nothing was subtracted

    messenger.boxes.clear();
    // A five-byte file opens but is too short for a dark; the second box changes to the validity
    // message and nothing stays loaded, so the next frame tries again.
    writeFile(root() / "dark.def", "short");
    run(r);
    ASSERT_EQ(messenger.boxes.size(), 2u);
    EXPECT_EQ(messenger.boxes[1].text, "You didn't choose a valid KV File");
    EXPECT_FALSE(ws().acquisition.darkLoaded);
}

TEST_F(Acquisition, AMultiExposureRunAddsItsFramesOnTheStar) {
    useSimulatedBox();
    AcquisitionRequest r = requestFor(ExposureUnit::Seconds, 2);
    r.frames = 3;
    const AcquisitionOutcome out = run(r);
    EXPECT_EQ(out.framesFinished, 3);
    EXPECT_TRUE(messenger.boxes.empty());
    // With three frames added, the FITS exposure is 3 × 2 s; a single continuous frame would carry
    // only its own exposure.
    EXPECT_DOUBLE_EQ(ws().files.fits.exposureSeconds, 6.0);  // the sum over the run
    ASSERT_EQ(view.reports.size(), 3u);
    // The third report's background lies above the first's because each report is taken from the
    // sum of the frames so far.
    EXPECT_GT(view.reports[2].star.background, view.reports[0].star.background);  // three frames added up
}

}  // namespace
}  // namespace vesperin::testing
