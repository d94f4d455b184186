// vesperin-cli expose end to end on the simulated box: the line of each
// finished frame, automatic saving into the data root, the final image, the
// USB trace, and a run that loses a frame to a failed transfer.

#include "cli/camera_expose.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "acquisition/acquisition_view.h"
#include "support/test_platform.h"

namespace vesperin {
namespace {

using testing::runCli;
using testing::TempDir;

// Checks the expose command line by line: the report line built for a finished frame, and whole
// runs on the simulated box with autosave, a final image and a USB trace. Runs go through runCli,
// and its exit status tells results apart: 0 for success, 1 when the box fails during a run, 2 for
// refused options. Output is split into lines and checked with exact text or regular expressions.
// A failed read injected at a chosen transfer number shows that the frame is dropped and counted
// while the later runs still go ahead.
std::string rootArg(const TempDir& d) { return " --root " + d.path().string(); }

// getline drops each newline, and a text ending in a newline gives no extra empty line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ExposeCli, ReportLineNamesTheFrameModeExposureStarAndFile) {
    FrameReport r;
    r.run = 2;
    r.frame = 3;
    r.mode = ReadoutMode::HighResInterlaced;
    r.exposureMs = 30000;
    // exposureMs and exposureSeconds are separate fields, and the line shows both, 30000 ms beside
    // 90.000 s.
    r.exposureSeconds = 90;
    r.star = {40000, 312, 200, 1024, 5};
    EXPECT_EQ(cli::exposeReportLine(r),
              "run 2 frame 3: High Res(Interlaced), exposure 30000 ms (90.000 s in the image), peak 40000 at x 312 "
              "y 200, background 1024, width 5");
    r.savedFile = "c:\\AUTOSAVE\\IMG4.FIT";
    r.savedPath = "/data/autosave/IMG4.FIT";
    // The line shows savedPath, not savedFile.
    EXPECT_EQ(cli::exposeReportLine(r).substr(cli::exposeReportLine(r).find(", saved")),
              ", saved /data/autosave/IMG4.FIT");
}

TEST(ExposeCli, ContinuousRunsAreSavedAndTracedOneLineATransfer) {
    TempDir dir;
    const auto trace = dir.path() / "t.txt";
    const auto last = dir.path() / "last.fit";
    std::string out, err;
    ASSERT_EQ(runCli("expose --simulator --unit s --count 30 --continuous 2 --autosave --out " + last.string() +
                         " --trace " + trace.string() + rootArg(dir),
                     &out, &err),
              0)
        << err;
    const auto lines = linesOf(out);
    // Two frame lines and the summary line.
    ASSERT_EQ(lines.size(), 3u) << out;
    const std::regex frame(
        R"(run [12] frame 1: Binned 2x1, exposure 30000 ms \(30\.000 s in the image\), peak \d+ at x \d+ y \d+, )"
        R"(background \d+, width \d+, saved .*/autosave/IMG[12]\.FIT)");
    EXPECT_TRUE(std::regex_match(lines[0], frame)) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], frame)) << lines[1];
    EXPECT_EQ(lines[2], "2 finished, 0 dropped");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "autosave" / "IMG2.FIT"));
    EXPECT_EQ(std::filesystem::file_size(last), 878400u);  // a binned mono FITS file

    const auto traced = linesOf(testing::readFile(trace));
    // A write line carries 2 to 32 hex digits, which is 1 to 16 bytes, and a read line carries
    // only its count.
    const std::regex line(R"(\d+ (W \d+ [0-9a-f]{2,32}|R \d+))");
    for (const std::string& l : traced) EXPECT_TRUE(std::regex_match(l, line)) << l;
    // The model query, then the first frame: clear 8, clear 0, the synchronisation, and the clears near its end.
    ASSERT_GT(traced.size(), 10u);
    EXPECT_EQ(traced[0], "0 W 8 c00e000000000200");
    EXPECT_EQ(traced[1], "0 R 2");
    EXPECT_EQ(traced[2], "0 W 8 4001080000000000");
    EXPECT_EQ(traced[3], "0 W 8 4001000000000000");
    EXPECT_EQ(traced[6], "28200 W 8 4001080000000000");
    // The image read follows at 30000 ms, which is the end of the 30 s exposure.
    EXPECT_EQ(traced[10], "30000 W 18 4003030000000a0000000000f0022201");
    EXPECT_EQ(traced[11], "30000 R 436160");
}

TEST(ExposeCli, AFrameLostToAFailedReadIsReportedAndNotSaved) {
    TempDir dir;
    std::string out, err;
    // Transfer 14 is the second frame's image read (two for the model query, six a box-timed frame).
    EXPECT_EQ(runCli("expose --simulator --unit h --count 50 --continuous 3 --autosave --sim-fault timeout-after=13" +
                         rootArg(dir),
                     &out, &err),
              1);
    EXPECT_NE(err.find("trying to read ZEBIO data from USB"), std::string::npos) << err;
    const auto lines = linesOf(out);
    // The dropped run prints no line, so the second line belongs to run 3.
    ASSERT_EQ(lines.size(), 3u) << out;
    EXPECT_EQ(lines[0].substr(0, 12), "run 1 frame ");
    EXPECT_EQ(lines[1].substr(0, 12), "run 3 frame ");
    EXPECT_EQ(lines[2], "2 finished, 1 dropped");
    // With one frame dropped there is no third autosave file.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "autosave" / "IMG3.FIT"));
}

TEST(ExposeCli, RefusesOptionsOutOfRange) {
    TempDir dir;
    // Each value is out of range or unknown, and "stray" is an extra word the command does not
    // accept.
    for (const std::string options : {"--frames 100", "--pause 21", "--continuous 0", "--unit x", "stray"}) {
        std::string err;
        EXPECT_EQ(runCli("expose --simulator " + options + rootArg(dir), nullptr, &err), 2) << options;
        EXPECT_FALSE(err.empty());
    }
}

}  // namespace
}  // namespace vesperin
