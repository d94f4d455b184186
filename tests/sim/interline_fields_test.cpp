// The interline sensor of the simulated box during a self-guided exposure:
// guide frames read from one field in the middle of a long exposure show the
// star where the mount pointed since that field was last read, while the
// other field goes on integrating the whole exposure. Any read of a field
// moves the whole field into the registers, so a window read empties every
// line of its field.

#include <gtest/gtest.h>

#include <algorithm>

#include "camera/camera_operations.h"
#include "camera/command_block.h"
#include "sim/simulated_box.h"
#include "support/test_platform.h"

namespace vesperin {
namespace {

using sim::SimulatedBox;
using sim::SimulatorConfig;
using sim::Vec2;

class InterlineFields : public ::testing::Test {
protected:
    InterlineFields() {
        SimulatorConfig c;
        c.mount.driftRa = c.mount.driftDec = 0;
        c.mount.periodicAmplitude = 0;
        c.seeingJitter = 0;
        c.seeingVariation = 0;
        auto b = std::make_unique<SimulatedBox>(c, env.clock);
        box = b.get();
        setUsbBackend(env.ws().camera, std::move(b));
        EXPECT_EQ(openCameraLink(env.ws(), env.ws().camera, true), CameraOpenResult::Open);
    }
    CoreWorkspace& ws() { return env.ws(); }
    CameraSystem& cs() { return env.ws().camera; }
    double bias() const { return box->config().mainSensor.bias; }
    // The light-weighted centre and the light above the sky near (x, y) of a
    // frame `width` wide, on every `step`th line.
    struct Light {
        Vec2 centre;
        double sum = 0;
    };
    Light light(int width, int x, int y, int r = 8, int step = 1) {
        const Plane16& f = ws().images.rawFrameBuffer;
        double sx = 0, sy = 0, s = 0;
        for (int j = y - r; j <= y + r; j += step)
            for (int i = x - r; i <= x + r; ++i) {
                const double v = f[static_cast<std::size_t>(j * width + i)] - bias() - 150;
                if (v <= 0) continue;
                sx += v * i;
                sy += v * j;
                s += v;
            }
        return {{sx / s, sy / s}, s};
    }
    // A guide frame of the second field: the sub-frame read at once, as guiding reads it.
    void guideFrame() { ASSERT_EQ(readFocusSubFrame(ws(), cs(), kFieldSecond, 2000), CameraResult::Ok); }

    testing::TestEnv env;
    SimulatedBox* box = nullptr;
};

TEST_F(InterlineFields, AGuideFrameMidExposureShowsTheStarWhereTheMountPointsAndTheOtherFieldIntegratesOn) {
    const sim::HardCases& h = box->starField().hardCases();
    const int sx = static_cast<int>(h.whiteX), sy = static_cast<int>(h.whiteY);
    // The guiding frame around the white star: field rows are half the frame's lines.
    cs().state.focusFrameX = std::clamp(sx - 64, 0, kFullWidth - kFocusSize);
    cs().state.focusFrameY = std::clamp(sy / 2 - 64, 0, kBinnedHeight - kFocusSize);
    const int gx = sx - cs().state.focusFrameX, gy = sy / 2 - cs().state.focusFrameY;
    clearCamera(ws(), cs(), kClearKeep, kMainCamera);
    clearCamera(ws(), cs(), kClearFull, kMainCamera);

    env.clock.sleepMs(10000);
    guideFrame();
    const Light first = light(kFocusSize, gx, gy);
    // One second of guide pulse east moves the mount five pixels; a guide
    // frame read during the move is thrown away, as guiding's next one would be.
    setGuidePort(ws(), cs(), kGuideEast);
    env.clock.sleepMs(1000);
    setGuidePort(ws(), cs(), 0);
    guideFrame();
    env.clock.sleepMs(2000);
    guideFrame();
    const Light moved = light(kFocusSize, gx + 5, gy);
    EXPECT_NEAR(moved.centre.x - first.centre.x, 5.0, 0.2);
    EXPECT_NEAR(moved.centre.y - first.centre.y, 0.0, 0.2);
    // The light of two seconds against ten: each guide frame holds only its own time.
    EXPECT_NEAR(moved.sum / first.sum, 0.2, 0.03);

    // The first field was never read: at 20 s it holds the star of the whole
    // exposure, ten seconds before the move and seven after it.
    env.clock.sleepMs(7000);
    ASSERT_EQ(readField(ws(), cs(), FieldRead{kFieldFirst, false}, 20000), CameraResult::Ok);
    const int line = sy % 2 == 0 ? sy : sy - 1;
    const Light field = light(kFullWidth, sx + 2, line, 10, 2);
    const double before = first.centre.x + cs().state.focusFrameX;
    EXPECT_GT(field.centre.x, before + 1.5);
    EXPECT_LT(field.centre.x, before + 3.5);
}

TEST_F(InterlineFields, AGuideFrameEmptiesItsWholeFieldAndLeavesTheOtherAlone) {
    cs().state.focusFrameX = 300;
    cs().state.focusFrameY = 20;
    clearCamera(ws(), cs(), kClearFull, kMainCamera);
    env.clock.sleepMs(20000);
    guideFrame();  // field rows 20 to 147
    env.clock.sleepMs(10000);
    ASSERT_EQ(readField(ws(), cs(), FieldRead{kFieldSecond, true}, 10000), CameraResult::Ok);
    ASSERT_EQ(readField(ws(), cs(), FieldRead{kFieldFirst, false}, 30000), CameraResult::Ok);
    // The dark current and sky of a line, well away from the window's rows and inside them.
    auto signal = [&](int line) {
        const Plane16& f = ws().images.rawFrameBuffer;
        std::vector<std::uint16_t> row(f.begin() + line * kFullWidth + 10, f.begin() + line * kFullWidth + 740);
        std::nth_element(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(row.size() / 2), row.end());
        return row[row.size() / 2] - bias();
    };
    const double second = signal(2 * 100 + 1), secondOutside = signal(2 * 250 + 1);
    const double first = signal(2 * 100), firstOutside = signal(2 * 250);
    // The second field holds the ten seconds since the guide frame everywhere;
    // the first field the whole thirty.
    EXPECT_NEAR(secondOutside / second, 1.0, 0.15);
    EXPECT_NEAR(first / second, 3.0, 0.45);
    EXPECT_NEAR(firstOutside / first, 1.0, 0.15);
}

}  // namespace
}  // namespace vesperin
