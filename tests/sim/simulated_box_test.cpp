// The simulated box end to end through the camera operations and the virtual
// clock, and the physics behind it: sky, mount, sensor and colour mosaic.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "camera/camera_operations.h"
#include "camera/camera_system.h"
#include "camera/command_block.h"
#include "camera/exposure_routines.h"
#include "sim/simulated_box.h"
#include "support/test_platform.h"

namespace vesperin {
namespace {

using sim::SimulatedBox;
using sim::SimulatorConfig;

// A still night: no drift, no periodic error, no image motion, steady seeing.
SimulatorConfig stillNight() {
    SimulatorConfig c;
    c.mount.driftRa = c.mount.driftDec = 0;
    c.mount.periodicAmplitude = 0;
    c.seeingJitter = 0;
    c.seeingVariation = 0;
    return c;
}

class SimulatedCamera : public ::testing::Test {
protected:
    void start(const SimulatorConfig& config = stillNight()) {
        auto b = std::make_unique<SimulatedBox>(config, env.clock);
        box = b.get();
        setUsbBackend(env.ws().camera, std::move(b));
        ASSERT_EQ(openCameraLink(env.ws(), env.ws().camera, true), CameraOpenResult::Open);
    }
    MainExposureOutcome expose(ReadoutMode mode, ExposureUnit unit, int count) {
        return mainCameraExposure(env.ws(), env.ws().camera, {{unit, count}, mode, false});
    }
    int at(int x, int y) { return env.ws().images.rawFrameBuffer[static_cast<std::size_t>(y * kFullWidth + x)]; }
    // The light-weighted centre of the pixels above the bias within r of (x, y), full geometry.
    sim::Vec2 centroid(double x, double y, int r = 7) {
        double sx = 0, sy = 0, s = 0;
        for (int j = static_cast<int>(y) - r; j <= static_cast<int>(y) + r; ++j)
            for (int i = static_cast<int>(x) - r; i <= static_cast<int>(x) + r; ++i) {
                double v = at(i, j) - box->config().mainSensor.bias - 60;
                if (v <= 0) continue;
                sx += v * i;
                sy += v * j;
                s += v;
            }
        return {sx / s, sy / s};
    }
    testing::TestEnv env;
    SimulatedBox* box = nullptr;
};

TEST_F(SimulatedCamera, ThirtySecondsPassOnTheVirtualClockAtOnce) {
    start();
    auto wall = std::chrono::steady_clock::now();
    MainExposureOutcome out = expose(ReadoutMode::HighResProgressive, ExposureUnit::Seconds, 30);
    auto spent = std::chrono::steady_clock::now() - wall;
    EXPECT_TRUE(out.ok());
    EXPECT_GE(env.clock.now(), 30000u);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(spent).count(), 5000);  // far less in practice
    EXPECT_EQ(env.messenger.boxes.size(), 0u);
    // The bright white star stands out of a sky near the bias.
    const sim::HardCases& h = box->starField().hardCases();
    EXPECT_GT(at(static_cast<int>(h.whiteX), static_cast<int>(h.whiteY)), 20000);
    EXPECT_LT(std::abs(out.peak - 65535), 1);  // the saturated star
    EXPECT_NEAR(env.ws().camera.state.star.background, 1536, 300);
}

TEST_F(SimulatedCamera, AOneSecondGuidePulseMovesTheStarByTheGuideRate) {
    start();
    const sim::HardCases& h = box->starField().hardCases();
    expose(ReadoutMode::HighResProgressive, ExposureUnit::Hundredths, 20);
    sim::Vec2 before = centroid(h.whiteX, h.whiteY);
    struct Pulse {
        std::uint8_t bits;
        double dx, dy;
    };
    // East and west together cancel; north moves +y at once; the first south
    // pulse first takes up the 1.5 pixels of play in the Dec gears.
    for (Pulse p : {Pulse{kGuideEast, 5.0, 0}, Pulse{kGuideWest, -5.0, 0}, Pulse{kGuideEast | kGuideWest, 0, 0},
                    Pulse{kGuideNorth, 0, 5.0}, Pulse{kGuideSouth, 0, -3.5}, Pulse{kGuideSouth, 0, -5.0}}) {
        setGuidePort(env.ws(), env.ws().camera, p.bits);
        env.clock.sleepMs(1000);
        setGuidePort(env.ws(), env.ws().camera, 0);
        expose(ReadoutMode::HighResProgressive, ExposureUnit::Hundredths, 20);
        sim::Vec2 after = centroid(h.whiteX + (before.x - h.whiteX) + p.dx, before.y + p.dy);
        EXPECT_NEAR(after.x - before.x, p.dx, 0.15) << int(p.bits);
        EXPECT_NEAR(after.y - before.y, p.dy, 0.15) << int(p.bits);
        before = after;
    }
    EXPECT_EQ(box->guideRelays(), 0);
}

TEST_F(SimulatedCamera, BothFieldsTogetherHoldTwiceTheCharge) {
    start();
    CameraSystem& cs = env.ws().camera;
    auto meanSignal = [&](std::uint8_t selector) {
        clearCamera(env.ws(), env.ws().camera, kClearFull, kMainCamera);
        env.clock.sleepMs(10000);
        EXPECT_EQ(readField(env.ws(), cs, FieldRead{selector, false}, 5000), CameraResult::Ok);  // read at once: the host times
        double sum = 0;
        for (int y = 0; y < kFullHeight; y += 2)
            for (int x = 0; x < kFullWidth; ++x) sum += at(x, y) - box->config().mainSensor.bias;
        return sum / (kFullWidth * kBinnedHeight);
    };
    double one = meanSignal(kFieldFirst);
    double both = meanSignal(kFieldBoth);
    EXPECT_GT(one, 50);
    EXPECT_NEAR(both / one, 2.0, 0.1);
}

TEST_F(SimulatedCamera, ACoveredTelescopeGivesADarkFrameWithItsHotPixels) {
    SimulatorConfig c = stillNight();
    c.covered = true;
    start(c);
    expose(ReadoutMode::HighResProgressive, ExposureUnit::Seconds, 10);
    const sim::HardCases& h = box->starField().hardCases();
    const int bias = static_cast<int>(c.mainSensor.bias);
    EXPECT_NEAR(at(static_cast<int>(h.whiteX), static_cast<int>(h.whiteY)), bias, 40);
    EXPECT_NEAR(at(static_cast<int>(h.faintX), static_cast<int>(h.faintY)), bias, 40);
    EXPECT_GT(at(static_cast<int>(h.faintX) + h.hotNextToFaintDx, static_cast<int>(h.faintY)), bias + 1500);
    // The same hot pixels every run for a seed.
    int hot = 0;
    for (std::size_t i = 0; i < kFullPixels; ++i) hot += env.ws().images.rawFrameBuffer[i] > bias + 300;
    EXPECT_GT(hot, 50);
    box->setCovered(false);
    expose(ReadoutMode::HighResProgressive, ExposureUnit::Seconds, 10);
    EXPECT_GT(at(static_cast<int>(h.whiteX), static_cast<int>(h.whiteY)), bias + 5000);
}

TEST_F(SimulatedCamera, TheHardCasesAreThere) {
    start();
    const sim::HardCases& h = box->starField().hardCases();
    expose(ReadoutMode::HighResProgressive, ExposureUnit::Seconds, 5);
    const int bias = static_cast<int>(box->config().mainSensor.bias);
    EXPECT_EQ(at(static_cast<int>(h.saturatedX), static_cast<int>(h.saturatedY)), 65535);
    // The close pair: two peaks with a dip between.
    int left = at(static_cast<int>(h.pairX), static_cast<int>(h.pairY));
    int right = at(static_cast<int>(h.pairX + h.pairSeparation), static_cast<int>(h.pairY + 1));
    int middle = at(static_cast<int>(h.pairX + h.pairSeparation / 2), static_cast<int>(h.pairY));
    EXPECT_LT(middle, std::min(left, right));
    // The faint star and, two columns on, the hot pixel.
    EXPECT_GT(at(static_cast<int>(h.faintX), static_cast<int>(h.faintY)), bias + 100);
    EXPECT_GT(at(static_cast<int>(h.faintX) + 2, static_cast<int>(h.faintY)), bias + 1000);
}

TEST_F(SimulatedCamera, TheSameSeedGivesTheSameFrames) {
    auto frame = [](std::uint64_t seed) {
        testing::TestEnv e;
        SimulatorConfig c;
        c.seed = seed;
        setUsbBackend(e.ws().camera, std::make_unique<SimulatedBox>(c, e.clock));
        openCameraLink(e.ws(), e.ws().camera, true);
        const ExposureRequest request{{ExposureUnit::Seconds, 2}, ReadoutMode::Binned2x1, false};
        mainCameraExposure(e.ws(), e.ws().camera, request);
        mainCameraExposure(e.ws(), e.ws().camera, request);
        return Plane16(e.ws().images.rawFrameBuffer.begin(), e.ws().images.rawFrameBuffer.begin() + kFullPixels);
    };
    EXPECT_EQ(frame(7), frame(7));
    EXPECT_NE(frame(7), frame(8));
}

TEST_F(SimulatedCamera, FocusFrameAtAnyOriginAndTheGuiderHead) {
    start();
    const sim::HardCases& h = box->starField().hardCases();
    CameraSystem& cs = env.ws().camera;
    // A focus frame around the white star: its field line is half its frame line.
    cs.state.focusFrameX = static_cast<int>(h.whiteX) - 64;
    cs.state.focusFrameY = static_cast<int>(h.whiteY) / 2 - 64 + 10;
    cs.state.fieldSelector = kFieldBoth;
    EXPECT_EQ(focusExposure(env.ws(), cs, {ExposureUnit::Hundredths, 30}), CameraResult::Ok);
    int peak = 0, px = 0, py = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (env.ws().images.rawFrameBuffer[static_cast<std::size_t>(y * 128 + x)] > peak)
                peak = env.ws().images.rawFrameBuffer[static_cast<std::size_t>(y * 128 + x)], px = x, py = y;
    EXPECT_NEAR(px, 64, 2);
    EXPECT_NEAR(py, 54, 2);
    // The guider sees the same sky at its own scale and angle, in 8 bits.
    EXPECT_EQ(guiderExposure(env.ws(), cs, {ExposureUnit::Seconds, 2}), CameraResult::Ok);
    sim::Vec2 g = box->guiderPosition({sim::skyXOfFrame(h.saturatedX), sim::skyYOfFrame(h.saturatedY)});
    ASSERT_TRUE(g.x > 5 && g.x < kGuiderWidth - 5 && g.y > 5 && g.y < kGuiderHeight - 5);
    const Plane16& guider = env.ws().images.guideFrameBuffers[0];
    EXPECT_GT(guider[static_cast<std::size_t>(std::lround(g.y) * kGuiderWidth + std::lround(g.x))], 0x4000);
    EXPECT_EQ(guider[1000] & 0xFF, 0);
}

TEST_F(SimulatedCamera, WindowsPastTheSensorEdgeReadAsEmptyPixels) {
    start();
    std::vector<std::uint8_t> out(kFieldBytes, 0xEE);
    // A focus frame hanging over the right and bottom edges, and one wholly outside.
    for (ImageWindow w : {ImageWindow{700, 250, 128, 128, 1, 1}, ImageWindow{65000, 60000, 128, 128, 1, 1}}) {
        EXPECT_EQ(box->readMain(kFieldBoth, w, out.data()), kFocusFrameBytes);
        auto last = static_cast<std::uint16_t>(out[kFocusFrameBytes - 2] | (out[kFocusFrameBytes - 1] << 8));
        EXPECT_NEAR(last, box->config().mainSensor.bias, 40);
        EXPECT_EQ(out[kFocusFrameBytes], 0xEE);  // nothing past the block
    }
}

TEST_F(SimulatedCamera, SerialPortsUnknownCommandsAndEmptyReads) {
    start();
    std::string heard;
    box->setSerialPeer(1, [&](std::string_view b) { heard += b; });
    writeBoxSerial(env.ws(), env.ws().camera, 1, "#:Mn#");
    EXPECT_EQ(box->serialWritten(1), "#:Mn#");
    EXPECT_EQ(heard, "#:Mn#");
    std::string reply;
    EXPECT_EQ(readBoxSerial(env.ws(), env.ws().camera, 0, 4, reply), CameraResult::Ok);
    EXPECT_EQ(reply, "");  // nothing queued: nothing comes back
    box->queueSerialInput(0, "1#");
    readBoxSerial(env.ws(), env.ws().camera, 0, 1, reply);
    EXPECT_EQ(reply, "1");
    readBoxSerial(env.ws(), env.ws().camera, 0, 33, reply);
    EXPECT_EQ(reply, "#");

    CameraSystem& cs = env.ws().camera;
    cs.link.commandBlock.fill(0);
    cs.link.commandBlock[0] = 0x40;
    cs.link.commandBlock[1] = 42;
    cs.link.transferCount = 8;
    EXPECT_TRUE(writeCommandBlock(cs.link, *cs.backend, env.ws().platform.messenger).ok());
    EXPECT_EQ(box->ignoredCommands(), 1);
    // A read with no reply on its way waits out its timeout and fails.
    std::uint64_t before = env.clock.now();
    cs.link.transferCount = 10;
    EXPECT_EQ(readDataBlock(cs.link, *cs.backend, env.ws().platform.messenger, 2000).result, LinkResult::Failed);
    EXPECT_EQ(env.clock.now() - before, 2000u);
    EXPECT_EQ(cs.state.cameraModelWord, 1);
}

TEST_F(SimulatedCamera, AnUnpluggedBoxFailsEveryTransfer) {
    start();
    box->setUnplugged(true);
    EXPECT_EQ(expose(ReadoutMode::Binned2x2, ExposureUnit::Hundredths, 10).result, CameraResult::WriteFailed);
    EXPECT_EQ(env.messenger.boxes.front().text, "Could not write ZEBIO Output - try rebooting USB device");
}

// The colour synthesis recovers red, blue and green from each pixel and its
// neighbours (two forms of four phases); a uniform field of light through the
// simulated mosaic must come back as that light, weighted 75 : 33 : 62.
std::array<double, 3> decodeUniform(const sim::FilterPattern& p, sim::StarColour light, int cp, int rp) {
    auto value = [&](int c, int r) {
        const sim::StarColour& q = p.response[static_cast<std::size_t>(2 * c + r)];
        return double(q.red) * light.red + double(q.green) * light.green + double(q.blue) * light.blue;
    };
    double m = value(cp, rp), l = value(1 - cp, rp), ud = value(cp, 1 - rp), dg = value(1 - cp, 1 - rp);
    double E = 2 * l + 2 * ud, D = 4 * dg, T = m + E + D;
    if (cp != rp) {  // form A
        double Q = D - 2 * m, P = E - m, u = (7 * Q - 2 * P) / 40, v = (6 * P - Q) / 40, w = (T - 11 * u - 13 * v) / 8;
        return cp == 0 ? std::array<double, 3>{u, w, v} : std::array<double, 3>{w, u, v};
    }
    double Q = 5 * E - 2 * (m + D), P = E - 2 * m, u = (3 * Q - 11 * P) / 40, v = (7 * P - Q) / 20;
    return cp == 0 ? std::array<double, 3>{v, u, (T - 7 * u - 10 * v) / 14}
                   : std::array<double, 3>{u, v, (T - 10 * v - 7 * u) / 14};
}

TEST(ColourMosaic, WhiteComesOutGreyAndRedComesOutRed) {
    const sim::FilterPattern p = sim::mainMosaicPattern();
    for (int cp = 0; cp < 2; ++cp)
        for (int rp = 0; rp < 2; ++rp) {
            auto white = decodeUniform(p, sim::kWhiteLight, cp, rp);
            double r = white[0] * 300 / 75, b = white[1] * 300 / 33, g = white[2] * 300 / 62;
            EXPECT_NEAR(r, g, 1e-4 * g) << cp << rp;
            EXPECT_NEAR(b, g, 1e-4 * g) << cp << rp;
            auto red = decodeUniform(p, sim::kRedLight, cp, rp);
            double rr = red[0] * 300 / 75, rb = red[1] * 300 / 33, rg = red[2] * 300 / 62;
            EXPECT_NEAR(rg / rr, 0.25, 1e-4);
            EXPECT_NEAR(rb / rr, 0.10, 1e-4);
        }
    // With the default Pixel Offset on and Line Offset off, pixel (x, y) has
    // column phase x & 1 and row phase (y >> 1) & 1: the pattern's own phase.
    EXPECT_EQ(sim::FilterPattern::phase(1, 2), 2 * 1 + 1);
}

}  // namespace
}  // namespace vesperin
