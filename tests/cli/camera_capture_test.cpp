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
                                "--sim-seed x"}) {
        std::string err;
        EXPECT_EQ(runCli("capture " + (dir.path() / "x.fit").string() + " --simulator " + options + rootArg(dir),
                         nullptr, &err),
                  2)
            << options;
        EXPECT_FALSE(err.empty());
    }
    EXPECT_EQ(runCli("guider-capture " + (dir.path() / "g.bmp").string() + " --simulator --unit q" + rootArg(dir)), 2);
}

}  // namespace
}  // namespace vesperin
