// The simulated guider answers the guiding settings as a real one would: a
// guide pulse moves the star at the set rate along the set angle in the
// guider's own pixels, the Dec gears' play delays a reversal by the set time,
// and an exposure integrates the star's motion while it lasts.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "camera/command_block.h"
#include "cli/guiding_sim_options.h"
#include "core/image_model.h"
#include "sim/simulated_box.h"
#include "support/test_platform.h"

namespace vesperin {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kAngle = 30, kRate = 8, kBacklashMs = 500;

class GuiderResponse : public ::testing::Test {
protected:
    void SetUp() override {
        std::ostringstream err;
        // A still night: no drift, no periodic error, steady seeing without image motion.
        auto config = cli::guidingSimulatorConfigFrom(
            cli::parseArgs({"--sim-angle", "30", "--sim-guide-rate", "8", "--sim-backlash", "500", "--sim-drift", "0,0",
                            "--sim-pe", "0,480"},
                           cli::kGuidingSimOptions),
            CameraHead::Guider, err);
        ASSERT_TRUE(config) << err.str();
        config->seeingJitter = config->seeingVariation = 0;
        // The guider looks at the bright white star, dimmed so that even a
        // still 2-second image of it stays below the 8-bit top.
        config->guiderLight = 0.2;
        box = std::make_unique<sim::SimulatedBox>(*config, env.clock);
        const sim::HardCases& h = box->starField().hardCases();
        star = {sim::skyXOfFrame(h.whiteX), sim::skyYOfFrame(h.whiteY)};
        config->guiderSkyCentre = star;
        box = std::make_unique<sim::SimulatedBox>(*config, env.clock);
        // The guider's hot pixels, to take out of every frame as a guider's dark frame does.
        box->setCovered(true);
        dark = expose(2000);
        box->setCovered(false);
    }

    // The relays held for `ms`, then released.
    void pulse(std::uint8_t bits, std::uint32_t ms) {
        box->mount().setRelays(bits, box->time());
        env.clock.sleepMs(ms);
        box->mount().setRelays(0, box->time());
    }
    // Where a point of the sky is on the guider now, in the units of the axes at kAngle.
    double alongRa(sim::Vec2 p) const {
        return p.x * std::cos(kAngle * kPi / 180) + p.y * std::sin(kAngle * kPi / 180);
    }
    double alongDec(sim::Vec2 p) const {
        return -p.x * std::sin(kAngle * kPi / 180) + p.y * std::cos(kAngle * kPi / 180);
    }

    // A guider frame exposed for `ms` from now, while `during` runs on the
    // clock, less the dark frame (when there is one).
    std::vector<double> expose(std::uint32_t ms, const std::function<void()>& during = {}) {
        box->guiderSensor().clearAll(box->time());
        const std::uint64_t start = env.clock.now();
        if (during) during();
        env.clock.sleepMs(static_cast<std::uint32_t>(start + ms - env.clock.now()));
        std::vector<std::uint8_t> samples(kGuiderPixels);
        box->readGuider(samples.data());
        std::vector<double> frame(samples.begin(), samples.end());
        for (std::size_t i = 0; i < dark.size(); ++i) frame[i] -= dark[i];
        return frame;
    }
    // The light-weighted centre above the local sky within r pixels of `near`.
    static sim::Vec2 centroid(const std::vector<double>& f, sim::Vec2 near, int r = 8) {
        const int cx = static_cast<int>(std::lround(near.x)), cy = static_cast<int>(std::lround(near.y));
        auto at = [&](int x, int y) { return f[static_cast<std::size_t>(y * kGuiderWidth + x)]; };
        const int ring = r + 6;
        double sky = 0;
        for (int x = cx - ring; x <= cx + ring; ++x) sky += at(x, cy - ring) + at(x, cy + ring);
        sky /= 2 * (2 * ring + 1);
        double sx = 0, sy = 0, s = 0;
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x) {
                // No threshold: it would cut the faint parts of a trail more than its bright end.
                const double v = at(x, y) - sky;
                sx += v * x, sy += v * y, s += v;
            }
        return {sx / s, sy / s};
    }

    testing::TestEnv env;
    std::unique_ptr<sim::SimulatedBox> box;
    std::vector<double> dark;
    sim::Vec2 star;  // its place in the sky
};

TEST_F(GuiderResponse, ASecondOfGuidingMovesTheStarAtTheRateAlongTheAngle) {
    sim::Vec2 seen = centroid(expose(2000), box->guiderPosition(star));
    struct Pulse {
        std::uint8_t bits;
        double dx, dy;  // guider pixels
    };
    const double c = kRate * std::cos(kAngle * kPi / 180), s = kRate * std::sin(kAngle * kPi / 180);
    for (Pulse p : {Pulse{kGuideEast, c, s}, Pulse{kGuideWest, -c, -s}, Pulse{kGuideNorth, -s, c}}) {
        const sim::Vec2 before = box->guiderPosition(star);
        pulse(p.bits, 1000);
        const sim::Vec2 after = box->guiderPosition(star);
        EXPECT_NEAR(after.x - before.x, p.dx, 1e-9) << int(p.bits);
        EXPECT_NEAR(after.y - before.y, p.dy, 1e-9) << int(p.bits);
        // The frame shows the star where the sky model puts it.
        const sim::Vec2 now = centroid(expose(2000), after);
        EXPECT_NEAR(now.x - seen.x, p.dx, 0.25) << int(p.bits);
        EXPECT_NEAR(now.y - seen.y, p.dy, 0.25) << int(p.bits);
        seen = now;
    }
}

TEST_F(GuiderResponse, TheDecGearsPlayDelaysEachReversalByTheSetTime) {
    // The gears start engaged for north: north moves at once, the first south
    // pulse takes up the play for 500 ms first, and so does the next north.
    struct Step {
        std::uint8_t bits;
        std::uint32_t ms;
        double moved;  // along the Dec axis, guider pixels
    };
    const double ms = kRate / 1000;
    for (Step step : {Step{kGuideNorth, 1000, kRate}, Step{kGuideSouth, 250, 0}, Step{kGuideSouth, 250, 0},
                      Step{kGuideSouth, 500, -(500 * ms)}, Step{kGuideSouth, 1000, -kRate},
                      Step{kGuideNorth, 700, (700 - kBacklashMs) * ms}, Step{kGuideNorth, 300, 300 * ms}}) {
        const sim::Vec2 before = box->guiderPosition({0, 0});
        pulse(step.bits, step.ms);
        const sim::Vec2 after = box->guiderPosition({0, 0});
        EXPECT_NEAR(alongDec(after) - alongDec(before), step.moved, 1e-9) << int(step.bits) << " " << step.ms;
        EXPECT_NEAR(alongRa(after) - alongRa(before), 0, 1e-9);
    }
}

TEST_F(GuiderResponse, AnExposureIntegratesTheMotionWhileItLasts) {
    const sim::Vec2 start = box->guiderPosition(star);
    const sim::Vec2 still = centroid(expose(2000), start, 11);
    // East for the first of two seconds: the star spends half the time on its
    // way (4 px on average) and half at 8 px, so the image sits 6 px along RA.
    const double c = std::cos(kAngle * kPi / 180), s = std::sin(kAngle * kPi / 180);
    const sim::Vec2 moved =
        centroid(expose(2000, [&] { pulse(kGuideEast, 1000); }), {start.x + 6 * c, start.y + 6 * s}, 11);
    const double along = alongRa({moved.x - still.x, moved.y - still.y});
    EXPECT_NEAR(along, 0.75 * kRate, 0.3);
    EXPECT_NEAR(alongDec({moved.x - still.x, moved.y - still.y}), 0, 0.2);
}

}  // namespace
}  // namespace vesperin
