#include "camera/exposure_routines.h"

#include <algorithm>

#include "camera/command_block.h"
#include "camera/guider_cleanup.h"
#include "stars/star_measurement.h"
#include "core/exposure_time.h"

namespace vesperin {

namespace {

inline constexpr std::uint32_t kClearPassMs = 1;             // one clear per pass of the long-exposure wait
inline constexpr std::uint32_t kSecondsClearIntervalMs = 10000;  // second exposure in seconds units
// The host's waits handle the window's pending messages at least this often,
// so that it repaints during a long exposure; in between, time goes straight
// to the next thing that can happen.
inline constexpr std::int64_t kPumpIntervalMs = 50;

std::int64_t since(Clock& clock, std::uint32_t start) {
    return static_cast<std::int64_t>(static_cast<std::uint32_t>(clock.milliseconds() - start));
}

// Waits until `ms` after `start`, sending clear 8 on every pass, so the clears
// run back to back. A failed clear ends the wait: the frame can no longer be
// new, and every further clear would only report the failure again.
CameraResult waitClearing(CoreWorkspace& ws, CameraSystem& cs, std::uint32_t start, std::int64_t ms) {
    for (;;) {
        const std::int64_t passed = since(ws.platform.clock, start);
        if (passed >= ms) return CameraResult::Ok;
        ws.platform.events.processPending();
        const auto until = start + static_cast<std::uint32_t>(std::min(ms, passed + kPumpIntervalMs));
        CameraResult r = clearCameraUntil(ws, cs, kClearKeep, kMainCamera, kClearPassMs, until);
        if (r != CameraResult::Ok) return r;
    }
}

// A wait that sends nothing.
void waitUntil(CoreWorkspace& ws, std::uint32_t start, std::int64_t ms) {
    for (;;) {
        const std::int64_t passed = since(ws.platform.clock, start);
        if (passed >= ms) return;
        ws.platform.events.processPending();
        ws.platform.clock.sleepMs(static_cast<std::uint32_t>(std::min(ms - passed, kPumpIntervalMs)));
    }
}

// The second exposure of High Res(Interlaced) in seconds units: clear 8 every
// ten seconds; a failed clear ends the wait.
CameraResult waitWithSparseClears(CoreWorkspace& ws, CameraSystem& cs, std::uint32_t start, std::int64_t ms) {
    Clock& clock = ws.platform.clock;
    std::uint32_t lastClear = start;
    for (;;) {
        std::uint32_t now = clock.milliseconds();
        auto passed = static_cast<std::int64_t>(static_cast<std::uint32_t>(now - start));
        if (passed >= ms) return CameraResult::Ok;
        if (now - lastClear >= kSecondsClearIntervalMs) {
            CameraResult r = clearCamera(ws, cs, kClearKeep, kMainCamera);
            if (r != CameraResult::Ok) return r;
            lastClear = now;
        }
        ws.platform.events.processPending();
        std::int64_t toEnd = ms - passed;
        std::int64_t toClear = kSecondsClearIntervalMs - static_cast<std::int64_t>(now - lastClear);
        clock.sleepMs(static_cast<std::uint32_t>(std::min({toEnd, toClear, kPumpIntervalMs})));
    }
}

}  // namespace

void interpolateOddLines(Plane16& frame) {
    for (int y = 1; y <= kFullHeight - 3; y += 2) {
        std::size_t row = static_cast<std::size_t>(y) * kFullWidth;
        for (int x = 0; x < kFullWidth; ++x)
            frame[row + x] = static_cast<std::uint16_t>((frame[row - kFullWidth + x] + frame[row + kFullWidth + x]) >> 1);
    }
}

std::int64_t guiderExposureMilliseconds(ExposureUnit unit, int count) {
    std::int64_t factor = unit == ExposureUnit::Hundredths ? 10 : unit == ExposureUnit::Tenths ? 100 : 1000;
    return factor * count;
}

MainExposureOutcome mainCameraExposure(CoreWorkspace& ws, CameraSystem& cs, const ExposureRequest& request) {
    CameraState& st = cs.state;
    Clock& clock = ws.platform.clock;
    const ReadoutMode mode = request.mode;
    ws.image.readoutMode = mode;
    setGeometry(ws);

    const std::int64_t t = exposureMilliseconds(request.exposure.unit, request.exposure.count, false);
    st.exposureTimeMs = t;
    CameraResult r = clearCamera(ws, cs, kClearKeep, kMainCamera);
    r = firstFailure(r, clearCamera(ws, cs, kClearFull, kMainCamera));
    std::uint32_t start = clock.milliseconds();
    // After a failed transfer the frame is lost: the sequence goes on as the
    // box protocol has it, but nothing more is waited for.
    if (t > kBoxTimedLimitMs && r == CameraResult::Ok) r = waitClearing(ws, cs, start, t);

    if (mode == ReadoutMode::Binned2x2) {
        r = firstFailure(r, readBinned2x2(ws, cs, t));
    } else {
        const std::uint8_t first = mode == ReadoutMode::HighResProgressive ? kFieldFirst : kFieldBoth;
        r = firstFailure(r, readField(ws, cs, FieldRead{first, false}, t));
        if (mode == ReadoutMode::HighResProgressive) {
            r = firstFailure(r, readField(ws, cs, FieldRead{kFieldSecond, true}, t));
        } else if (mode == ReadoutMode::HighResInterlaced) {
            r = firstFailure(r, clearCamera(ws, cs, kClearKeep, kMainCamera));
            r = firstFailure(r, clearCamera(ws, cs, kClearFull, kMainCamera));
            std::uint32_t second = clock.milliseconds();
            if (t > kBoxTimedLimitMs && r == CameraResult::Ok) {
                const ExposureUnit unit = request.exposure.unit;
                if (unit == ExposureUnit::Thousandths || unit == ExposureUnit::Hundredths ||
                    unit == ExposureUnit::Tenths)
                    waitUntil(ws, second, t);
                else
                    r = waitWithSparseClears(ws, cs, second, t);
            }
            r = firstFailure(r, clearCamera(ws, cs, kClearKeep, kMainCamera));
            r = firstFailure(r, readField(ws, cs, FieldRead{kFieldSecond, true}, t));
        } else if (mode == ReadoutMode::Binned2x1) {
            interpolateOddLines(ws.images.rawFrameBuffer);
        }
    }

    const std::size_t pixels = mode == ReadoutMode::Binned2x2 ? kBinnedPixels : kFullPixels;
    if (request.subtractDark) subtractDark(ws.images.rawFrameBuffer.data(), cs.darkFrame.data(), pixels);

    st.star = measureStar(ws.images.rawFrameBuffer.data(), ws.geometry.width, ws.geometry.height);
    return {r, st.star.peak};
}

CameraResult focusExposure(CoreWorkspace& ws, CameraSystem& cs, ExposureSetting exposure) {
    Clock& clock = ws.platform.clock;
    std::int64_t t = exposureMilliseconds(exposure.unit, exposure.count, false);
    cs.state.exposureTimeMs = t;
    CameraResult r = clearCamera(ws, cs, kClearKeep, kMainCamera);
    r = firstFailure(r, clearCamera(ws, cs, kClearFull, kMainCamera));
    std::uint32_t start = clock.milliseconds();
    // Between 500 and 1000 ms the host waits and the box then waits again.
    if (t >= 500 && r == CameraResult::Ok) waitUntil(ws, start, t);
    return firstFailure(r, readFocusSubFrame(ws, cs, cs.state.fieldSelector, t));
}

CameraResult guiderExposure(CoreWorkspace& ws, CameraSystem& cs, ExposureSetting exposure) {
    Clock& clock = ws.platform.clock;
    std::int64_t t = guiderExposureMilliseconds(exposure.unit, exposure.count);
    CameraResult r = flushGuider(ws, cs);
    std::uint32_t start = clock.milliseconds();
    if (r == CameraResult::Ok) waitUntil(ws, start, t);
    r = firstFailure(r, readGuiderFrame(ws, cs));
    auto& image = ws.images.guideFrameBuffers[static_cast<std::size_t>(cs.options.guiderImageIndex % 3)];
    if (cs.options.guiderDarkSubtraction && !cs.options.takingGuiderDark)
        subtractDark(image.data(), cs.guiderDark.data(), kGuiderPixels);
    if (cs.options.guiderNoiseFilter)
        guiderNoiseFilter(image.data(), cs.guiderScratch.data(), kGuiderWidth, kGuiderHeight);
    // Gain: the factor table (8, 4, 2, 1) is indexed by the guider display
    // contrast, whose range 5..50 does not fit it; its value 8 means no scaling.
    // The frames are left unscaled for every setting: the contrast is a display
    // choice, applied when the guider bitmap is written stretched, and scaling
    // the samples would saturate the stars that the centroid measures.
    return r;
}

}  // namespace vesperin
