// The simulated mount and AO unit driven by the program's own telescope
// operations: through the simulated box's serial ports and on the program's
// own pseudo-terminal, moving the mount model and focuser the camera renders.

#include "sim/simulated_scope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "camera/camera_system.h"
#include "camera/exposure_routines.h"
#include "sim/mount_model.h"
#include "sim/simulated_box.h"
#include "sim/sky_catalogue.h"
#include "support/test_platform.h"
#include "telescope/ao_unit.h"
#include "telescope/mount_operations.h"
#include "workspace/devices.h"

namespace vesperin {
namespace {

// Every test here gets a fresh workspace with the simulator installed and the camera link open.
// Star positions change only through the telescope commands a test sends.
class SimulatedScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        DeviceOptions options;
        options.simulator = true;
        sim::SimulatorConfig& c = options.simulation;
        // Drift, periodic error and seeing jitter are zeroed so that each move is the only thing
        // that shifts the white star, which the tight tolerances below depend on.
        c.mount.driftRa = c.mount.driftDec = 0;
        c.mount.periodicAmplitude = 0;
        c.seeingJitter = c.seeingVariation = 0;
        // The focuser starts 3.0 from best focus, so the focus test passes through best focus
        // three steps out.
        c.focusOffset = 3.0;
        installed = installDevices(env.ws(), options);
        box = installed.simulatedBox;
        // The ASSERT ends the test here if the camera link does not open, since every test below
        // reads frames or star positions through the box.
        ASSERT_EQ(openCameraLink(env.ws(), env.ws().camera, true), CameraOpenResult::Open);
        // Commands go by route 0 and telescope port 0; only the pseudo-terminal test switches the
        // route.
        link().config.route = 0;
        link().config.telescopePort = 0;
    }
    TelescopeLink& link() { return env.ws().telescope; }
    // Asks the box where the hard-case white star now falls on the main camera, so the result
    // follows mount, AO and slew motion rather than the fixed star field.
    sim::Vec2 whiteStar() {
        const sim::HardCases& h = box->starField().hardCases();
        return box->mainPosition({sim::skyXOfFrame(h.whiteX), sim::skyYOfFrame(h.whiteY)});
    }
    // The brightest pixel near the white star in a 100 ms full-resolution frame.
    int whitePeak() {
        const sim::Vec2 at = whiteStar();
        EXPECT_TRUE(mainCameraExposure(env.ws(), env.ws().camera,
                                       {{ExposureUnit::Hundredths, 10}, ReadoutMode::HighResProgressive, false})
                        .ok());
        int peak = 0;
        // Scans a 13 by 13 square around the star; 752 is the row width used to index the
        // full-resolution frame buffer.
        for (int y = static_cast<int>(at.y) - 6; y <= static_cast<int>(at.y) + 6; ++y)
            for (int x = static_cast<int>(at.x) - 6; x <= static_cast<int>(at.x) + 6; ++x)
                peak = std::max<int>(peak, env.ws().images.rawFrameBuffer[static_cast<std::size_t>(y * 752 + x)]);
        return peak;
    }

    testing::TestEnv env;
    InstalledDevices installed;
    sim::SimulatedBox* box = nullptr;
};

TEST_F(SimulatedScopeTest, AManualMoveAtGuideSpeedShiftsTheStarsAtTheGuideRate) {
    const sim::Vec2 before = whiteStar();
    link().commands.rate = Lx200Rate::Guide;
    link().commands.move = GuideDirection::East;
    ASSERT_EQ(manualMoveStart(link()), ScopeResult::Ok);
    // Two seconds at guide rate east: the x shift expected below is 2 times guideRateRa.
    env.clock.sleepMs(2000);
    ASSERT_EQ(stopAll(link()), ScopeResult::Ok);
    // The wait after stopAll shows that stopping leaves no motion, since any leftover would add to
    // the measured shift.
    env.clock.sleepMs(5000);  // stopped: no further motion
    const sim::Vec2 after = whiteStar();
    EXPECT_NEAR(after.x - before.x, 2 * box->mount().config().guideRateRa, 0.01);
    EXPECT_NEAR(after.y - before.y, 0, 1e-9);
    // The same shift as a timed guide pulse north on the LX200 drive.
    ASSERT_EQ(timedLx200Move(link(), GuideDirection::North, 1000), ScopeResult::Ok);
    EXPECT_NEAR(whiteStar().y - after.y, box->mount().config().guideRateDec, 0.01);
}

TEST_F(SimulatedScopeTest, AGoToSlewsForAWhileAndStopsOnAFieldFullOfStars) {
    const sim::Vec2 start = box->mount().pointing(box->time());
    const SlewOutcome s = libraryGoTo(link(), LibraryKind::Messier, 42);
    ASSERT_TRUE(s.accepted());
    EXPECT_EQ(link().objectInfo, "M42 Orion Nebula NEB MAG 4.0");
    sim::SimulatedMount& mount = installed.simulatedScope->mount();
    ASSERT_TRUE(mount.slewEnds());
    const std::int64_t ends = *mount.slewEnds();
    // The slew's start is taken as 500 ms before now, so the slew length is ends minus that.
    const std::int64_t began = box->time() - 500;  // the slew result is read 500 ms after the slew
    EXPECT_GT(ends - began, 5000);                 // some 35 degrees at 4 degrees a second
    const sim::Vec2 halfway = box->mount().pointing((began + ends) / 2);
    const sim::Vec2 there = box->mount().pointing(ends);
    // A pointing halfway in time that is halfway in x (within 1.0) shows the slew runs at constant
    // speed.
    EXPECT_NEAR(halfway.x - start.x, (there.x - start.x) / 2, 1.0);
    EXPECT_GT(std::hypot(there.x - start.x, there.y - start.y), 50000.0);
    // Sleeps until 10 ms past the planned end, so the pointing read next has stopped at the slew's
    // end point.
    env.clock.sleepMs(static_cast<std::uint32_t>(ends - box->time() + 10));
    EXPECT_NEAR(box->mount().pointing(box->time()).x, there.x, 1e-6);
    // The sky goes on beyond the star field: the new field has its stars.
    const MainExposureOutcome frame =
        mainCameraExposure(env.ws(), env.ws().camera, {{ExposureUnit::Seconds, 1}, ReadoutMode::Binned2x2, false});
    // A peak over four times the background shows stars rendered in the new field, not just sky.
    EXPECT_GT(frame.peak, 4 * env.ws().camera.state.star.background);
}

TEST_F(SimulatedScopeTest, ATargetBelowTheHorizonIsRefusedAndNothingMoves) {
    const sim::Vec2 start = box->mount().pointing(box->time());
    const SlewOutcome s = coordinateGoTo(link(), {12, 0, true, -80, 0});
    EXPECT_EQ(s.slewResult, '1');
    EXPECT_EQ(s.text, "1Object Below Horizon");
    env.clock.sleepMs(10000);
    // Ten seconds after the refusal the x pointing must still be where it started.
    EXPECT_NEAR(box->mount().pointing(box->time()).x, start.x, 1e-9);
}

TEST_F(SimulatedScopeTest, TheStarsPeakAtBestFocus) {
    // The focuser starts 3 pixels of blur from best focus; "fast" moves it 2 pixels a second.
    link().commands.focusSpeed = FocusSpeed::Fast;
    link().commands.focusDirection = FocusDirection::Out;
    std::vector<int> peaks{whitePeak()};
    // Each step is 500 ms at 2 pixels a second, which moves the focus by 1. Six steps take the
    // offset from 3 down to -3, so index 3 is best focus.
    for (int step = 0; step < 6; ++step) {
        ASSERT_EQ(focusStart(link()), ScopeResult::Ok);
        env.clock.sleepMs(500);
        ASSERT_EQ(focusStop(link()), ScopeResult::Ok);
        peaks.push_back(whitePeak());
    }
    // Offsets 3, 2, 1, 0, -1, -2, -3: the peak is highest at 0 and falls either side.
    EXPECT_EQ(std::max_element(peaks.begin(), peaks.end()) - peaks.begin(), 3);
    // 5 / 4 in integer arithmetic: the in-focus peak must exceed 125% of the peaks three steps to
    // either side.
    EXPECT_GT(peaks[3], peaks[0] * 5 / 4);
    EXPECT_GT(peaks[3], peaks[6] * 5 / 4);
}

TEST_F(SimulatedScopeTest, AoStepsTiltTheImageAndCentreTakesTheTiltOut) {
    const sim::Vec2 before = whiteStar();
    const AoOptions options;
    aoGuideStep(link(), options, GuideDirection::North, 20);
    aoGuideStep(link(), options, GuideDirection::West, 10);
    const sim::Vec2 tilted = whiteStar();
    // Each AO step tilts the image 0.15 pixel: 20 north gives +3.0 in y and 10 west gives -1.5 in
    // x.
    EXPECT_NEAR(tilted.y - before.y, 20 * 0.15, 1e-6);
    EXPECT_NEAR(tilted.x - before.x, -10 * 0.15, 1e-6);
    // tiltY counts AO steps, not pixels, so it reads 20 after the 20 north steps.
    EXPECT_EQ(installed.simulatedScope->ao().tiltY(), 20);
    ASSERT_EQ(centraliseAo(link(), options), ScopeResult::Ok);
    EXPECT_NEAR(whiteStar().x, before.x, 1e-6);
    EXPECT_NEAR(whiteStar().y, before.y, 1e-6);
    ASSERT_EQ(stepAccessory(link(), AccessoryStep::Previous), ScopeResult::Ok);
    EXPECT_EQ(installed.simulatedScope->accessoryPosition(), 0);  // port 2 is not one of the box's two
}

TEST_F(SimulatedScopeTest, TheProgramsOwnPseudoTerminalServesThePcRoute) {
    // The test is skipped when no own pseudo-terminal was made.
    if (installed.ownMountDevice.empty()) GTEST_SKIP() << "a COM port device is configured";
    // kPcRoute sends the commands through pcPort, which must then be the program's own device
    // named in installed.
    link().config.route = kPcRoute;
    const SlewOutcome s = libraryGoTo(link(), LibraryKind::Messier, 31);
    EXPECT_TRUE(s.accepted());
    EXPECT_EQ(link().objectInfo, "M31 Andromeda GAL MAG 3.4");
    EXPECT_EQ(link().pcPort->name(), installed.ownMountDevice);
    EXPECT_TRUE(installed.simulatedScope->mount().slewEnds());
}

// Feeding the same stream whole and one byte at a time must give identical answers, so the scope
// buffers partial commands across receive calls.
TEST(SimulatedScopeStream, CommandsSplitAnywhereGetTheSameAnswers) {
    VirtualClock clock;
    const std::string stream = std::string("#:LM 0031##:LI##:Sr 05:35.0#:Sd +22*01#:MS#GN00010K") + "HX" +
                               std::string("\xA5\x01\x03\xA9", 4) + "#:LI#";
    // Two independent scopes share the clock, so their answers can differ only by how the stream
    // was split.
    sim::SimulatedScope whole({}, clock, nullptr), bytewise({}, clock, nullptr);
    const std::string answers = whole.receive(stream);
    std::string pieces;
    for (char c : stream) pieces += bytewise.receive(std::string_view(&c, 1));
    EXPECT_EQ(answers, pieces);
    EXPECT_EQ(answers, "M31 Andromeda GAL MAG 3.4#110HRA 05:35.0 DEC +22*01#");
    EXPECT_EQ(whole.accessoryPosition(), 3);
    EXPECT_EQ(whole.ao().tiltY(), 0);  // centred again
}

TEST(SkyCatalogue, MessierObjectsAtTheirPlacesAndEveryNumberDescribed) {
    const auto m31 = sim::messierObject(31);
    ASSERT_TRUE(m31);
    EXPECT_NEAR(m31->raHours, 0.712, 0.001);
    EXPECT_NEAR(m31->decDegrees, 41.27, 0.01);
    const auto m42 = sim::messierObject(42);
    EXPECT_NEAR(m42->decDegrees, -5.45, 0.01);
    EXPECT_NEAR(sim::messierObject(2)->decDegrees, -49.0 / 60, 1e-9);  // a southern object above -1 degree
    EXPECT_FALSE(sim::messierObject(0));
    EXPECT_FALSE(sim::messierObject(111));
    EXPECT_FALSE(sim::cngcObject(7841));
    EXPECT_FALSE(sim::libraryStar(903));  // the Earth
    EXPECT_EQ(sim::libraryStar(905)->description, "Jupiter MAG -2.3");
    for (int n = 1; n <= 110; ++n) {
        const auto o = sim::messierObject(n);
        EXPECT_LE(o->description.size(), 32u) << n;
        // Descriptions are sent followed by '#', as the stream test's expected answer shows. A '#'
        // inside one would end the answer early, and the 32-character limit bounds each reply.
        EXPECT_EQ(o->description.find('#'), std::string::npos);
        EXPECT_TRUE(o->raHours >= 0 && o->raHours < 24 && std::abs(o->decDegrees) < 90) << n;
    }
    // The CNGC runs in order of right ascension.
    EXPECT_LT(sim::cngcObject(1000)->raHours, sim::cngcObject(5000)->raHours);
}

// setMotion(100, -50, 1000) starts a slew at t = 1000. setMotion(0, 0, 3000) plans its stop,
// giving 2 s of motion: x 200, y -100.
TEST(MountMotion, APlannedStopEndsASlewAndAnEarlierStopReplacesIt) {
    sim::MountConfig c;
    c.driftRa = c.driftDec = c.periodicAmplitude = 0;
    sim::MountModel mount(c);
    mount.setMotion(100, -50, 1000);
    mount.setMotion(0, 0, 3000);
    EXPECT_NEAR(mount.pointing(2000).x, 100, 1e-9);
    EXPECT_NEAR(mount.pointing(9000).x, 200, 1e-9);
    EXPECT_NEAR(mount.pointing(9000).y, -100, 1e-9);
    // Relay 8 from 2500 to 3500 is one second of guiding east, added to whatever the slew does.
    mount.setRelays(8, 2500);  // a guide pulse during the slew adds to it
    mount.setRelays(0, 3500);
    mount.setMotion(0, 0, 1500);  // stopped early: the planned end goes
    // The stop at 1500 replaces the one at 3000: 0.5 s at 100 gives 50, plus one second of the
    // guide rate.
    EXPECT_NEAR(mount.pointing(9000).x, 50 + c.guideRateRa, 1e-9);
}

}  // namespace
}  // namespace vesperin
