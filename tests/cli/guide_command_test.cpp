// vesperin-cli train and guide on the simulator: the closed loop from a
// picked star through the training to a guided run, at a few camera angles.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "support/test_platform.h"

namespace vesperin::testing {
namespace {

double figure(const std::string& text, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(pattern))) return NAN;
    return std::stod(m[1]);
}

double angleBetween(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

struct LoopCase {
    int angle;
    int backlashMs;
};

class ClosedLoop : public ::testing::TestWithParam<LoopCase> {};

// The training finds the camera's East direction and the guided star stays
// within a pixel while the same star left alone wanders several times as far.
TEST_P(ClosedLoop, TrainsAndHoldsTheStar) {
    const LoopCase c = GetParam();
    TempDir dir;
    const std::string sim = " --simulator --minutes 4 --sim-angle " + std::to_string(c.angle) + " --sim-backlash " +
                            std::to_string(c.backlashMs) + " --root " + dir.path().string();
    std::string guided, unguided, err;
    ASSERT_EQ(runCli("guide" + sim, &guided, &err), 0) << err;
    ASSERT_EQ(runCli("guide --no-guide" + sim, &unguided, &err), 0) << err;

    const double east = figure(guided, R"(trained: East at (-?[0-9.]+) degrees)");
    EXPECT_LT(angleBetween(east, c.angle), 5.0) << guided;
    const double rate = figure(guided, R"(degrees, ([0-9.]+) px/s measured)");
    EXPECT_NEAR(rate, 6.25, 0.625) << guided;
    const double heldRms = figure(guided, R"(guided .* total ([0-9.]+) px)");
    const double leftRms = figure(unguided, R"(unguided .* total ([0-9.]+) px)");
    EXPECT_LT(heldRms, 1.0) << guided;
    EXPECT_LT(heldRms, 0.5 * leftRms) << guided << unguided;
}

// At 135 degrees the lone star is faint with a hot pixel beside it, which
// the guider's dark frame takes away.
INSTANTIATE_TEST_SUITE_P(Angles, ClosedLoop, ::testing::Values(LoopCase{30, 0}, LoopCase{135, 0}, LoopCase{250, 500}));

TEST(GuideCommand, RefusesWhatItCannotDo) {
    std::string out, err;
    EXPECT_EQ(runCli("guide --simulator --camera sideways", &out, &err), 2);
    EXPECT_NE(err.find("--camera takes guider or main"), std::string::npos);
    EXPECT_EQ(runCli("train --simulator --training-time 3", &out, &err), 2);
    EXPECT_NE(err.find("--training-time takes 1, 2, 4 or 8 seconds"), std::string::npos);
    EXPECT_EQ(runCli("guide --simulator --minutes 0", &out, &err), 2);
}

}  // namespace
}  // namespace vesperin::testing
