// vesperin-cli capture and guider-capture end to end on the simulated box, and
// without it on a machine that has no box.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_platform.h"

namespace vesperin {
namespace {

using testing::runCli;
using testing::TempDir;

std::string rootArg(const TempDir& d) { return " --root " + d.path().string(); }

TEST(CameraCli, CaptureWritesTheFrameByExtensionAndPrintsTheStar) {
    TempDir dir;
    struct Case {
        std::string name, options;
        std::uintmax_t size;
    };
    for (const Case& c : {Case{"a.fit", "--mode progressive --unit s --count 30", 878080},
                          Case{"b.raw", "--mode binned2x1 --unit t --count 5 --dark", 872330},
                          Case{"c.bmp", "--mode binned2x2 --unit q --count 200 --sim-seed 9", 1078 + 376 * 290}}) {
        std::string out, err;
        auto path = dir.path() / c.name;
        EXPECT_EQ(runCli("capture " + path.string() + " --simulator " + c.options + rootArg(dir), &out, &err), 0)
            << err;
        EXPECT_EQ(std::filesystem::file_size(path), c.size) << c.name;
        EXPECT_NE(out.find("peak "), std::string::npos) << out;
        EXPECT_NE(out.find("background "), std::string::npos) << out;
        EXPECT_NE(out.find("width "), std::string::npos) << out;
    }
}

TEST(CameraCli, GuiderCaptureWritesTheGreyGuiderBitmap) {
    TempDir dir;
    auto path = dir.path() / "guider.bmp";
    std::string out, err;
    EXPECT_EQ(runCli("guider-capture " + path.string() + " --simulator --unit t --count 5 --sim-drift 0.5,-0.2" +
                         rootArg(dir),
                     &out, &err),
              0)
        << err;
    EXPECT_EQ(std::filesystem::file_size(path), 146078u);
    std::string bytes = testing::readFile(path);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
}

TEST(CameraCli, ACoveredSimulatedTelescopeGivesADarkFrame) {
    TempDir dir;
    std::string out, err;
    EXPECT_EQ(runCli("capture " + (dir.path() / "d.fit").string() + " --simulator --sim-covered --unit s --count 5" +
                         rootArg(dir),
                     &out, &err),
              0);
    // No star: the peak is a hot pixel's neighbourhood at most, far below saturation.
    EXPECT_EQ(out.find("peak 65535"), std::string::npos) << out;
}

TEST(CameraCli, WithoutTheSimulatorAMachineWithoutTheBoxSaysSo) {
    TempDir dir;
    std::string out, err;
    EXPECT_EQ(runCli("capture " + (dir.path() / "x.fit").string() + rootArg(dir), &out, &err), 1);
    EXPECT_NE(err.find("USB ZEBIO device not found"), std::string::npos) << err;
    EXPECT_NE(err.find("Sorry, No camera found on USB"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.fit"));
}

TEST(CameraCli, BadOptionsAreRefused) {
    TempDir dir;
    for (const char* options : {"--mode binned3x3", "--unit m", "--count -1", "--sim-drift 1", "--sim-seeing 0",
                                "--sim-seed x", "--sim-fault unplugged", "--sim-fault unplug-after=x",
                                "--sim-fault serial-silent --sim-fault timeout-after"}) {
        std::string err;
        EXPECT_EQ(runCli("capture " + (dir.path() / "x.fit").string() + " --simulator " + options + rootArg(dir),
                         nullptr, &err),
                  2)
            << options;
        EXPECT_FALSE(err.empty());
    }
    EXPECT_EQ(runCli("guider-capture " + (dir.path() / "g.bmp").string() + " --simulator --unit q" + rootArg(dir)), 2);
}

// The simulated box failing on purpose: whatever the fault, the command ends
// with the link's message and a non-zero status, and the output file (here one
// left by an earlier run) is not touched: no stale frame is saved.
TEST(CameraCli, AFailingBoxSavesNoFrame) {
    TempDir dir;
    struct Case {
        const char* command;
        const char* options;
        const char* message;
    };
    // Capture: transfers 1 and 2 are the camera-model query, 3 and 4 clear 8 and
    // clear 0; the 300 s wait then clears once a millisecond (100004: 100 s in).
    // Guider capture: the flush is transfers 1 to 4, the frame's read 5 and 6.
    for (const Case& c : std::initializer_list<Case>{
             {"capture", "--unit s --count 300 --sim-fault unplug-after=100004",
              "Could not write ZEBIO Output - try rebooting USB device"},
             {"capture", "--unit s --count 300 --sim-fault serial-silent,timeout-after=300005",
              "trying to read ZEBIO data from USB"},
             {"capture", "--mode progressive --unit h --count 50 --sim-fault short-read-after=5",
              "Short read from ZEBIO: 218080 of 436160 bytes"},
             {"capture", "--sim-fault serial-silent --sim-fault unplug", "Sorry, No camera found on USB"},
             {"guider-capture", "--unit s --count 2 --sim-fault unplug-after=4",
              "Could not write ZEBIO Output - try rebooting USB device"},
         }) {
        const auto path = dir.path() / (std::string(c.command) + ".bmp");
        testing::writeFile(path, "an earlier frame");
        std::string out, err;
        EXPECT_EQ(runCli(std::string(c.command) + " " + path.string() + " --simulator " + c.options + rootArg(dir),
                         &out, &err),
                  1)
            << c.options;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.options << "\n" << err;
        EXPECT_EQ(testing::readFile(path), "an earlier frame") << c.options;
        EXPECT_EQ(out, "") << c.options;
    }
}

TEST(CameraCli, FaultsNeedTheSimulatorAndTheHelpNamesThem) {
    TempDir dir;
    std::string out, err;
    EXPECT_EQ(runCli("capture " + (dir.path() / "x.fit").string() + " --sim-fault unplug" + rootArg(dir), nullptr,
                     &err),
              2);
    EXPECT_NE(err.find("--simulator"), std::string::npos) << err;
    EXPECT_EQ(runCli("--help", &out), 0);
    for (const char* name : {"--sim-fault FAULTS", "unplug ", "unplug-after=N", "timeout-after=N", "short-read-after=N",
                             "serial-silent"})
        EXPECT_NE(out.find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace vesperin
