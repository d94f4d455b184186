// Steering the simulated world while the program runs: changes wait for the
// next frame, the mount does not jump, the sky dims with its transparency.

#include <gtest/gtest.h>

#include "camera/camera_system.h"
#include "camera/exposure_routines.h"
#include "sim/simulated_box.h"
#include "support/test_platform.h"

namespace vesperin {
namespace {

using sim::SimulatedBox;
using sim::SimulatorConfig;
using sim::SimulatorWorld;

TEST(SimulatorWorld, TheDefaultWorldLiesWithinTheWindowsLimits) {
    const SimulatorWorld w = sim::worldOf(SimulatorConfig{});
    for (const sim::WorldNumber& n : sim::worldNumbers()) {
        // Each number is read from the world through its member pointer and checked against the
        // window's limits, named by its caption on failure.
        EXPECT_GE(w.*n.member, n.minimum) << n.caption;
        EXPECT_LE(w.*n.member, n.maximum) << n.caption;
    }
    SimulatorConfig c;
    SimulatorWorld changed = w;
    changed.driftRa = 0.5;
    changed.starSeed = 7;
    changed.cloudsPassing = true;
    // The window gives the Dec play as the time the Dec guide rate takes to cross it.
    changed.guideRateDec = 6.4;
    // 312.5 ms at a Dec guide rate of 6.4 per second crosses 6.4 x 0.3125 = 2.0, the backlash
    // stored in the mount config.
    changed.decBacklashMs = 312.5;
    sim::applyWorld(c, changed);
    EXPECT_DOUBLE_EQ(c.mount.decBacklash, 2.0);
    // Applying the changed world and reading it back must round-trip every field.
    EXPECT_EQ(sim::worldOf(c), changed);
}

TEST(SimulatorWorld, ANewMountConfigurationKeepsThePointingAndMovesByTheNewRules) {
    sim::MountConfig c;
    c.periodicAmplitude = 0;
    sim::MountModel mount(c);
    mount.setRelays(8, 2000);  // east for three seconds
    mount.setRelays(0, 5000);
    const sim::Vec2 at10 = mount.pointing(10000);
    c.driftRa = 0.5;
    c.driftDec = -0.2;
    // The new config takes effect at 10000 without moving the pointing. The east pulse ended at
    // 5000, so from 10 s to 20 s only the new drift acts: 0.5 x 10 = 5.0 in x and -0.2 x 10 = -2.0
    // in y.
    mount.setConfig(c, 10000);
    const sim::Vec2 still = mount.pointing(10000);
    EXPECT_NEAR(still.x, at10.x, 1e-9);
    EXPECT_NEAR(still.y, at10.y, 1e-9);
    const sim::Vec2 at20 = mount.pointing(20000);
    EXPECT_NEAR(at20.x - at10.x, 5.0, 1e-9);
    EXPECT_NEAR(at20.y - at10.y, -2.0, 1e-9);
}

TEST(SimulatorWorld, CloudsDimTheSkyForAMinuteOfEveryFour) {
    // The sky is clear at 0 s, at 20% transmission at 30 s, clear again at 90 s, and dim again 30
    // s into the next 240 s cycle.
    EXPECT_DOUBLE_EQ(sim::cloudTransmission(0), 1.0);
    EXPECT_NEAR(sim::cloudTransmission(30000), 0.2, 1e-9);
    EXPECT_DOUBLE_EQ(sim::cloudTransmission(90000), 1.0);
    EXPECT_NEAR(sim::cloudTransmission(240000 + 30000), 0.2, 1e-9);
}

class SteeredCamera : public ::testing::Test {
protected:
    void SetUp() override {
        SimulatorConfig c;
        c.mount.driftRa = c.mount.driftDec = c.mount.periodicAmplitude = 0;
        c.seeingJitter = c.seeingVariation = 0;
        auto b = std::make_unique<SimulatedBox>(c, env.clock);
        // The raw pointer is taken before the unique_ptr is moved into the camera's USB backend,
        // which then owns the box.
        box = b.get();
        setUsbBackend(env.ws().camera, std::move(b));
        ASSERT_EQ(openCameraLink(env.ws(), env.ws().camera, true), CameraOpenResult::Open);
    }
    // The white star's light above the sky, summed over a box around it.
    double whiteStarSignal() {
        mainCameraExposure(env.ws(), env.ws().camera, {{ExposureUnit::Seconds, 2}, ReadoutMode::HighResProgressive, false});
        const sim::HardCases& h = box->starField().hardCases();
        const auto& raw = env.ws().images.rawFrameBuffer;
        auto at = [&](int x, int y) { return double(raw[static_cast<std::size_t>(y * kFullWidth + x)]); };
        const int cx = static_cast<int>(h.whiteX), cy = static_cast<int>(h.whiteY);
        double sky = 0, sum = 0;
        // Sky level is the mean of ten pixels on the star's row, 20 to 30 pixels left of it. It is
        // taken off each of the 169 pixels summed around the star.
        for (int x = cx - 30; x < cx - 20; ++x) sky += at(x, cy);
        sky /= 10;
        for (int y = cy - 6; y <= cy + 6; ++y)
            for (int x = cx - 6; x <= cx + 6; ++x) sum += at(x, y) - sky;
        return sum;
    }
    testing::TestEnv env;
    SimulatedBox* box = nullptr;
};

TEST_F(SteeredCamera, ChangesTakeEffectOnTheNextFrame) {
    const double clear = whiteStarSignal();
    SimulatorWorld w = box->world();
    w.transparency = 0.5;
    box->setWorld(w);
    // setWorld only queues the change; the box's config still shows the old transparency until the
    // next exposure talks to it.
    EXPECT_EQ(box->config().transparency, 1.0);  // not before the box is next spoken to
    EXPECT_EQ(box->world().transparency, 0.5);
    // Half the transparency must give half the star's signal, within 0.05.
    EXPECT_NEAR(whiteStarSignal() / clear, 0.5, 0.05);
    EXPECT_EQ(box->config().transparency, 0.5);

    w.covered = true;
    box->setWorld(w);
    // A covered sky must leave under 5% of the clear signal once the sky level is taken off.
    EXPECT_LT(std::abs(whiteStarSignal()), 0.05 * clear);
}

TEST_F(SteeredCamera, AnotherSeedGivesAnotherStarFieldWithTheSameHardCases) {
    const std::vector<sim::Star> before = box->starField().stars();
    SimulatorWorld w = box->world();
    w.starSeed = 42;
    box->setWorld(w);
    // The exposure is what applies the new seed; the star list is compared only after it.
    whiteStarSignal();
    const std::vector<sim::Star>& after = box->starField().stars();
    ASSERT_FALSE(after.empty());
    // The fields count as different if their sizes differ or any star at the same index has moved.
    bool moved = before.size() != after.size();
    for (std::size_t i = 0; !moved && i < before.size(); ++i)
        moved = before[i].x != after[i].x || before[i].y != after[i].y;
    EXPECT_TRUE(moved);
    EXPECT_GT(whiteStarSignal(), 0);  // the white star is still where the tests look for it
}

}  // namespace
}  // namespace vesperin
