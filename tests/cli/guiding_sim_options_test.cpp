// The simulator settings of the commands that train and guide: each option
// lands in the simulator's main-camera terms for the camera that guides, and
// a bad value is refused with its own message.

#include "cli/guiding_sim_options.h"

#include <gtest/gtest.h>

#include <sstream>

#include "sim/simulator_world.h"

namespace vesperin {
namespace {

std::optional<sim::SimulatorConfig> configFrom(const std::vector<std::string>& argv, CameraHead head,
                                               std::string* err = nullptr) {
    std::ostringstream e;
    auto c = cli::guidingSimulatorConfigFrom(cli::parseArgs(argv, cli::kGuidingSimOptions), head, e);
    if (err) *err = e.str();
    return c;
}

TEST(GuidingSimOptions, EachOptionInTheGuidingCamerasPixelsAndAngle) {
    const sim::SimulatorConfig d;
    const std::vector<std::string> argv = {"--sim-angle",    "30",  "--sim-guide-rate", "8",
                                           "--sim-backlash", "500", "--sim-pe",         "2.5,300"};
    // The guider sees 1.25 of its pixels per main pixel, turned 8° from the main camera.
    auto guider = configFrom(argv, CameraHead::Guider);
    ASSERT_TRUE(guider);
    EXPECT_DOUBLE_EQ(guider->cameraAngleDeg, 30 - d.guiderAngleDeg);
    EXPECT_DOUBLE_EQ(guider->mount.guideRateRa, 8 / d.guiderScale);
    EXPECT_DOUBLE_EQ(guider->mount.guideRateDec, 8 / d.guiderScale);
    EXPECT_DOUBLE_EQ(guider->mount.decBacklash, 0.5 * 8 / d.guiderScale);  // half a second at the Dec rate
    EXPECT_DOUBLE_EQ(guider->mount.periodicAmplitude, 2.5 / d.guiderScale);
    EXPECT_DOUBLE_EQ(guider->mount.periodicPeriodS, 300);

    auto main = configFrom(argv, CameraHead::Main);
    ASSERT_TRUE(main);
    EXPECT_DOUBLE_EQ(main->cameraAngleDeg, 30);
    EXPECT_DOUBLE_EQ(main->mount.guideRateRa, 8);
    EXPECT_DOUBLE_EQ(main->mount.decBacklash, 4);
    EXPECT_DOUBLE_EQ(main->mount.periodicAmplitude, 2.5);

    // What is not given keeps the simulator's own settings; the common ones still apply.
    auto plain = configFrom({"--sim-seed", "7", "--sim-drift", "0.1,-0.2"}, CameraHead::Guider);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->seed, 7u);
    EXPECT_DOUBLE_EQ(plain->mount.driftRa, 0.1);
    EXPECT_DOUBLE_EQ(plain->cameraAngleDeg, d.cameraAngleDeg);
    EXPECT_DOUBLE_EQ(plain->mount.guideRateRa, d.mount.guideRateRa);
    EXPECT_DOUBLE_EQ(plain->mount.decBacklash, d.mount.decBacklash);
    EXPECT_DOUBLE_EQ(plain->mount.periodicAmplitude, d.mount.periodicAmplitude);
}

TEST(GuidingSimOptions, ValuesOutsideTheirRangesAreRefusedByName) {
    struct Case {
        std::string option, value, named;
    };
    for (const Case& c : std::vector<Case>{
             {"--sim-angle", "360.5", "--sim-angle takes"},
             {"--sim-angle", "-361", "--sim-angle takes"},
             {"--sim-angle", "nan", "--sim-angle takes"},
             {"--sim-guide-rate", "0.05", "--sim-guide-rate takes"},
             {"--sim-guide-rate", "101", "--sim-guide-rate takes"},
             {"--sim-guide-rate", "8px", "--sim-guide-rate takes"},
             {"--sim-backlash", "-1", "--sim-backlash takes"},
             {"--sim-backlash", "10001", "--sim-backlash takes"},
             {"--sim-pe", "51,300", "--sim-pe takes"},
             {"--sim-pe", "2,0.5", "--sim-pe takes"},
             {"--sim-pe", "2", "--sim-pe takes"},
             {"--sim-pe", "2,300,4", "--sim-pe takes"},
             {"--sim-drift", "nan,0", "--sim-drift takes"},
             {"--sim-seeing", "0.4", "--sim-seeing takes"},
         }) {
        std::string err;
        EXPECT_FALSE(configFrom({c.option, c.value}, CameraHead::Guider, &err)) << c.option << " " << c.value;
        EXPECT_NE(err.find("vesperin-cli: " + c.named), std::string::npos) << err;
    }
    // The edges of every range are taken.
    // The edges of every range are taken, and the Simulator window can show
    // what they make without clamping it (a clamped field would be written back).
    for (const auto& [argv, head] : std::vector<std::pair<std::vector<std::string>, CameraHead>>{
             {{"--sim-angle", "-360", "--sim-guide-rate", "100", "--sim-backlash", "10000", "--sim-pe", "50,1",
               "--sim-drift", "-100,100", "--sim-seeing", "30", "--sim-seed", "2147483647"},
              CameraHead::Guider},
             {{"--sim-angle", "360", "--sim-guide-rate", "0.1", "--sim-backlash", "0", "--sim-pe", "0,100000",
               "--sim-seeing", "0.5", "--sim-seed", "0"},
              CameraHead::Main},
         }) {
        auto c = configFrom(argv, head);
        ASSERT_TRUE(c) << argv[1];
        const sim::SimulatorWorld w = sim::worldOf(*c);
        for (const sim::WorldNumber& n : sim::worldNumbers()) {
            EXPECT_GE(w.*n.member, n.minimum) << n.caption << " " << argv[1];
            EXPECT_LE(w.*n.member, n.maximum) << n.caption << " " << argv[1];
        }
    }
}

}  // namespace
}  // namespace vesperin
