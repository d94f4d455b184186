// The exposure routines as byte transcripts: every block the host writes, every
// read it asks for, and when, for each readout mode around the 1000 ms boundary.

#include <gtest/gtest.h>

#include "camera/camera_system.h"
#include "camera/exposure_routines.h"
#include "guiding/star_pick.h"
#include "camera/scripted_usb_backend.h"
#include "support/test_platform.h"

namespace vesperin {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::UsbEvent;

// These bytes match encodeClear's output for kClearKeep (0x08) and kClearFull (0x00). The guider
// form sets byte 4 to 1.
const Bytes kClear8{0x40, 0x01, 0x08, 0, 0, 0, 0, 0};
const Bytes kClear0{0x40, 0x01, 0x00, 0, 0, 0, 0, 0};
const Bytes kGuiderClear0{0x40, 0x01, 0x00, 0, 0x01, 0, 0, 0};
// An immediate read of both fields from the guider camera, with a window of 500 by 290 (F4 01, 22
// 01).
const Bytes kGuiderRead{0x40, 0x03, 0x03, 0, 0x01, 0, 0x0A, 0, 0, 0, 0, 0, 0xF4, 0x01, 0x22, 0x01, 1, 1};

// A main-camera delayed read of a full-width field, 752 by 290, with the given selector,
// horizontal binning and little-endian delay.
Bytes delayedField(std::uint8_t selector, std::uint8_t hbin, std::uint16_t delay) {
    return {0x40, 0x02, selector, 0, 0, 0, 0x0E, 0, 0, 0, 0, 0, 0xF0, 0x02, 0x22, 0x01, hbin, 1,
            static_cast<std::uint8_t>(delay & 0xFF), static_cast<std::uint8_t>(delay >> 8), 0, 0};
}
Bytes immediateField(std::uint8_t selector, std::uint8_t hbin) {
    return {0x40, 0x03, selector, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0, 0xF0, 0x02, 0x22, 0x01, hbin, 1};
}

// One step of an expected transcript: a block written, or a read of n bytes.
struct Step {
    Bytes write;
    std::size_t read = 0;
    // Lets one step stand for a run of identical writes. For host-timed waits the count in these
    // transcripts equals the wait in milliseconds.
    int repeat = 1;
};
Step w(Bytes b, int repeat = 1) { return {std::move(b), 0, repeat}; }
Step r(std::size_t n) { return {{}, n, 1}; }

class Transcript : public ::testing::Test {
protected:
    void SetUp() override {
        // The scripted backend shares the environment's clock, so every event is stamped with the
        // simulated time. `u` keeps a raw view after ownership moves into the camera.
        auto usb = std::make_unique<testing::ScriptedUsbBackend>(&env.clock);
        u = usb.get();
        u->members = {testing::present("a#vid_0547&pid_0537")};
        setUsbBackend(env.ws().camera, std::move(usb));
        // The listed device must open, or every transcript test stops here.
        ASSERT_EQ(openCameraLink(env.ws(), env.ws().camera, false), CameraOpenResult::Open);
    }
    void expose(ReadoutMode mode, ExposureUnit unit, int count, bool subtractDark = false) {
        // Records the clock before exposing, so tests can measure the simulated waits from this
        // point.
        start = env.clock.milliseconds();
        EXPECT_TRUE(mainCameraExposure(env.ws(), env.ws().camera, {{unit, count}, mode, subtractDark}).ok());
    }
    void expect(const std::vector<Step>& steps) {
        // Expands each step by its repeat count and matches events in order: reads by their size,
        // writes by their bytes. The final check rejects any trailing events.
        std::size_t i = 0;
        for (const Step& s : steps) {
            for (int k = 0; k < s.repeat; ++k, ++i) {
                ASSERT_LT(i, u->events.size()) << "transcript ends early";
                const UsbEvent& e = u->events[i];
                if (s.read) {
                    EXPECT_EQ(e.kind, UsbEvent::Read) << "event " << i;
                    EXPECT_EQ(e.count, s.read) << "event " << i;
                } else {
                    EXPECT_EQ(e.kind, UsbEvent::Write) << "event " << i;
                    EXPECT_EQ(e.bytes, s.write) << "event " << i;
                }
            }
        }
        EXPECT_EQ(i, u->events.size()) << "transcript has more events";
    }
    const UsbEvent& firstRead() const {
        for (const UsbEvent& e : u->events)
            if (e.kind == UsbEvent::Read) return e;
        return u->events.front();
    }
    testing::TestEnv env;
    testing::ScriptedUsbBackend* u = nullptr;
    std::uint32_t start = 0;
};

TEST_F(Transcript, Binned2x2UpToOneSecondTheBoxTimesTheExposure) {
    // At or under 1000 ms the box times the exposure. The host sends a single delayed read and the
    // clock does not move. The read's timeout is the exposure plus the readout allowance.
    expose(ReadoutMode::Binned2x2, ExposureUnit::Hundredths, 100);  // 1000 ms
    expect({w(kClear8), w(kClear0), w(delayedField(3, 2, 1000)), r(kBinnedFieldBytes)});
    EXPECT_EQ(env.clock.milliseconds(), start);  // no host wait
    EXPECT_EQ(firstRead().timeoutMs, 1000u + kReadoutAllowanceMs);
}

TEST_F(Transcript, Binned2x2PastOneSecondTheHostWaitsClearing) {
    expose(ReadoutMode::Binned2x2, ExposureUnit::Thousandths, 1001);
    // 1001 ms is past the box's limit, so the host waits instead, writing a keep-clear once per
    // millisecond, and then asks for an immediate read.
    expect({w(kClear8), w(kClear0), w(kClear8, 1001), w(immediateField(3, 2)), r(kBinnedFieldBytes)});
    // The second-to-last event, the immediate read block, goes out 1001 ms after the start.
    EXPECT_EQ(u->events[u->events.size() - 2].atMs, start + 1001);
}

TEST_F(Transcript, OneSecondInSecondsUnitsIsStillTimedByTheBox) {
    expose(ReadoutMode::Binned2x1, ExposureUnit::Seconds, 1);
    // 1 second is 1000 ms, still inside the box-timed limit.
    expect({w(kClear8), w(kClear0), w(delayedField(3, 1, 1000)), r(kFieldBytes)});
}

TEST_F(Transcript, Binned2x1ReadsOneSummedField) {
    expose(ReadoutMode::Binned2x1, ExposureUnit::Thousandths, 1001);
    // Horizontal binning of 1 gives a full-width field of kFieldBytes, rather than the binned
    // field size.
    expect({w(kClear8), w(kClear0), w(kClear8, 1001), w(immediateField(3, 1)), r(kFieldBytes)});
}

TEST_F(Transcript, ProgressiveReadsBothFieldsOfOneExposure) {
    expose(ReadoutMode::HighResProgressive, ExposureUnit::Thousandths, 1000);
    // Both fields come from one exposure: selector 1 and then selector 2, each timed by the box at
    // up to 1000 ms. Past 1000 ms the host waits once, and both fields are then read immediately.
    expect({w(kClear8), w(kClear0), w(delayedField(1, 1, 1000)), r(kFieldBytes), w(delayedField(2, 1, 1000)),
            r(kFieldBytes)});
    // Clearing the events restarts the transcript at index 0 for the second exposure.
    u->events.clear();
    expose(ReadoutMode::HighResProgressive, ExposureUnit::Tenths, 11);  // 1100 ms
    expect({w(kClear8), w(kClear0), w(kClear8, 1100), w(immediateField(1, 1)), r(kFieldBytes),
            w(immediateField(2, 1)), r(kFieldBytes)});
}

TEST_F(Transcript, InterlacedTakesTheSecondFieldFromASecondExposure) {
    expose(ReadoutMode::HighResInterlaced, ExposureUnit::Thousandths, 1000);
    // Interlaced takes field 3, then clears (keep, full, keep) and makes a second exposure read as
    // field 2.
    expect({w(kClear8), w(kClear0), w(delayedField(3, 1, 1000)), r(kFieldBytes), w(kClear8), w(kClear0), w(kClear8),
            w(delayedField(2, 1, 1000)), r(kFieldBytes)});
    u->events.clear();
    expose(ReadoutMode::HighResInterlaced, ExposureUnit::Thousandths, 1001);
    // The second exposure of units q, h, t is a plain wait.
    expect({w(kClear8), w(kClear0), w(kClear8, 1001), w(immediateField(3, 1)), r(kFieldBytes), w(kClear8),
            w(kClear0), w(kClear8), w(immediateField(2, 1)), r(kFieldBytes)});
    // Two host-timed exposures of 1001 ms each advance the clock by 2002 ms in all.
    EXPECT_EQ(env.clock.milliseconds(), start + 2002);
}

TEST_F(Transcript, InterlacedInSecondsClearsEveryTenSecondsOfTheSecondExposure) {
    expose(ReadoutMode::HighResInterlaced, ExposureUnit::Seconds, 25);
    expect({w(kClear8), w(kClear0), w(kClear8, 25000), w(immediateField(3, 1)), r(kFieldBytes), w(kClear8),
            w(kClear0), w(kClear8), w(kClear8), w(kClear8), w(immediateField(2, 1)), r(kFieldBytes)});
    const std::uint32_t second = start + 25000;
    std::vector<std::uint32_t> clearTimes;
    // Picks out the three keep-clears between the second full clear and the final read block.
    for (std::size_t i = u->events.size() - 5; i < u->events.size() - 2; ++i) clearTimes.push_back(u->events[i].atMs);
    EXPECT_EQ(clearTimes, (std::vector<std::uint32_t>{second + 10000, second + 20000, second + 25000}));
}

TEST_F(Transcript, FocusExposureWaitsFromHalfASecond) {
    // The selector kept in the camera state is the one the focus block carries, byte 2 here.
    env.ws().camera.state.fieldSelector = 3;
    const Bytes focus700{0x40, 0x02, 3, 0, 0, 0, 0x0E, 0, 0x38, 0x01, 0x50, 0, 0x80, 0, 0x80, 0, 1, 1, 0xBC, 0x02, 0, 0};
    start = env.clock.milliseconds();
    // The focus window is 312, 80, 128 by 128 (38 01, 50 00, 80 00, 80 00), with a delay of 700
    // (BC 02).
    EXPECT_EQ(focusExposure(env.ws(), env.ws().camera, {ExposureUnit::Thousandths, 700}), CameraResult::Ok);
    expect({w(kClear8), w(kClear0), w(focus700), r(kFocusFrameBytes)});
    // Between 500 and 1000 ms the host waits and the box then waits again.
    EXPECT_EQ(u->events[2].atMs, start + 700);
}

TEST_F(Transcript, TheFocusFrameIsReadWhereFocusFrameCentrePutIt) {
    env.ws().camera.state.fieldSelector = 3;
    setFocusFrameCentre(env.ws(), env.ws().camera.state, 400, 300);  // corner (336, 86)
    // 10 hundredths is 100 ms, written as a delay byte of 100, so the box times it without a host
    // wait.
    EXPECT_EQ(focusExposure(env.ws(), env.ws().camera, {ExposureUnit::Hundredths, 10}), CameraResult::Ok);
    const Bytes focusAt{0x40, 0x02, 3, 0, 0, 0, 0x0E, 0, 0x50, 0x01, 0x56, 0, 0x80, 0, 0x80, 0, 1, 1, 100, 0, 0, 0};
    expect({w(kClear8), w(kClear0), w(focusAt), r(kFocusFrameBytes)});
    defaultFocusFrameCentre(env.ws().camera.state);
    EXPECT_EQ(focusExposure(env.ws(), env.ws().camera, {ExposureUnit::Hundredths, 10}), CameraResult::Ok);
    // Event 6 is the read block of the second exposure, after four events for the first exposure
    // and two clears. Bytes 8 and 10 are the low bytes of x and y.
    EXPECT_EQ(u->events[6].bytes[8], 0x38);  // back at (312, 80)
    EXPECT_EQ(u->events[6].bytes[10], 80);
}

TEST_F(Transcript, GuiderExposureFlushesWaitsAndReads) {
    Bytes frame(kGuiderFrameBytes, 0);
    frame[0] = 0x7F;
    frame[kGuiderFrameBytes - 1] = 0xFF;
    // The first reply is filler taken by the flushing read; only the second reply is decoded into
    // the guide frame.
    u->replies = {Bytes(kGuiderFrameBytes, 9), frame};
    start = env.clock.milliseconds();
    EXPECT_EQ(guiderExposure(env.ws(), env.ws().camera, {ExposureUnit::Tenths, 5}), CameraResult::Ok);
    expect({w(kGuiderRead), r(kGuiderFrameBytes), w(kGuiderClear0), w(kGuiderClear0), w(kGuiderRead),
            r(kGuiderFrameBytes)});
    // 5 tenths is 500 ms. The second read block goes out after that wait.
    EXPECT_EQ(u->events[4].atMs, start + 500);
    const Plane16& image = env.ws().images.guideFrameBuffers[0];
    // Each received byte becomes the high byte of a 16-bit pixel: 0x7F becomes 0x7F00.
    EXPECT_EQ(image[0], 0x7F00);
    EXPECT_EQ(image[kGuiderPixels - 1], 0xFF00);
}

TEST(GuiderUnits, NoThousandths) {
    EXPECT_EQ(guiderExposureMilliseconds(ExposureUnit::Hundredths, 3), 30);
    EXPECT_EQ(guiderExposureMilliseconds(ExposureUnit::Tenths, 3), 300);
    // For the guider, a Thousandths count is timed like Seconds: 3 gives 3000 ms.
    EXPECT_EQ(guiderExposureMilliseconds(ExposureUnit::Thousandths, 3), 3000);
    EXPECT_EQ(guiderExposureMilliseconds(ExposureUnit::Seconds, 3), 3000);
}

// Field data lands where each mode puts it.
class FrameLayout : public Transcript {
protected:
    // A field whose sample at (x, line) is tag * 1000 + line.
    static Bytes field(int tag, int width) {
        // 290 lines of `width` samples, each written low byte first.
        Bytes b;
        for (int line = 0; line < 290; ++line)
            for (int x = 0; x < width; ++x) {
                auto v = static_cast<std::uint16_t>(tag * 1000 + line);
                b.push_back(static_cast<std::uint8_t>(v & 0xFF));
                b.push_back(static_cast<std::uint8_t>(v >> 8));
            }
        return b;
    }
    // Reads the raw buffer at the full width of 752.
    std::uint16_t at(int x, int y) { return env.ws().images.rawFrameBuffer[static_cast<std::size_t>(y * 752 + x)]; }
};

TEST_F(FrameLayout, ProgressiveFillsEvenLinesFromFieldOneAndOddFromFieldTwo) {
    u->replies = {field(1, 752), field(2, 752)};
    expose(ReadoutMode::HighResProgressive, ExposureUnit::Thousandths, 10);
    EXPECT_EQ(at(5, 0), 1000);
    EXPECT_EQ(at(5, 1), 2000);
    EXPECT_EQ(at(751, 578), 1289);
    EXPECT_EQ(at(751, 579), 2289);
}

TEST_F(FrameLayout, Binned2x1InterpolatesOddLinesAndLeavesTheLastLine) {
    std::fill(env.ws().images.rawFrameBuffer.begin(), env.ws().images.rawFrameBuffer.end(), 7);
    u->replies = {field(4, 752)};
    expose(ReadoutMode::Binned2x1, ExposureUnit::Thousandths, 10);
    // Field line n lands on row 2n, so row 2 holds 4001. Each odd row is the average of the rows
    // above and below, shifted right by one.
    EXPECT_EQ(at(3, 2), 4001);
    EXPECT_EQ(at(3, 1), (4000 + 4001) >> 1);
    EXPECT_EQ(at(3, 577), (4288 + 4289) >> 1);
    // Row 579 has no row below it, so it keeps the 7 fill.
    EXPECT_EQ(at(3, 579), 7);
}

TEST_F(FrameLayout, Binned2x2IsPackedAtTheStart) {
    std::fill(env.ws().images.rawFrameBuffer.begin(), env.ws().images.rawFrameBuffer.end(), 7);
    u->replies = {field(3, 376)};
    expose(ReadoutMode::Binned2x2, ExposureUnit::Thousandths, 10);
    // A binned frame fills the first kBinnedPixels entries in rows of 376, and nothing past them
    // changes.
    EXPECT_EQ(env.ws().images.rawFrameBuffer[376], 3001);  // second line right after the first
    EXPECT_EQ(env.ws().images.rawFrameBuffer[kBinnedPixels - 1], 3289);
    EXPECT_EQ(env.ws().images.rawFrameBuffer[kBinnedPixels], 7);
    EXPECT_EQ(env.ws().geometry.width, 376);
}

TEST_F(FrameLayout, TheDarkFrameIsSubtractedOnlyWhenTheRequestAsks) {
    CameraSystem& cs = env.ws().camera;
    std::fill(cs.darkFrame.begin(), cs.darkFrame.end(), 1500);
    u->replies = {field(1, 376)};
    expose(ReadoutMode::Binned2x2, ExposureUnit::Thousandths, 10, true);
    // With a dark frame of 1500, results that are not positive are stored as 0.
    EXPECT_EQ(env.ws().images.rawFrameBuffer[0], 0);    // 1000 - 1500 is not positive
    u->replies = {field(2, 376)};
    expose(ReadoutMode::Binned2x2, ExposureUnit::Thousandths, 10, false);
    EXPECT_EQ(env.ws().images.rawFrameBuffer[0], 2000);
    u->replies = {field(2, 376)};
    expose(ReadoutMode::Binned2x2, ExposureUnit::Thousandths, 10, true);
    EXPECT_EQ(env.ws().images.rawFrameBuffer[376 * 10], 2010 - 1500);
}

}  // namespace
}  // namespace vesperin
