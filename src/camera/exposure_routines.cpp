#include "camera/exposure_routines.h"

#include "camera/camera_system.h"
#include "camera/command_block.h"
#include "camera/guider_cleanup.h"
#include "camera/star_measurement.h"
#include "core/exposure_time.h"

namespace vesperin {

namespace {

inline constexpr std::uint32_t kClearPassMs = 1;             // one clear per pass of the long-exposure wait
inline constexpr std::uint32_t kSecondsClearIntervalMs = 10000;  // second exposure in seconds units

// Waits until `end`, sending clear 8 on every pass, so the clears run back to back.
CameraResult waitClearing(Workspace& ws, std::uint32_t start, std::int64_t ms) {
    Clock& clock = ws.platform.clock;
    CameraResult r = CameraResult::Ok;
    while (static_cast<std::int64_t>(clock.milliseconds() - start) < ms) {
        r = firstFailure(r, clearCamera(ws, kClearKeep, kMainCamera));
        clock.sleepMs(kClearPassMs);
    }
    return r;
}

void waitUntil(Clock& clock, std::uint32_t start, std::int64_t ms) {
    auto passed = static_cast<std::int64_t>(clock.milliseconds() - start);
    if (passed < ms) clock.sleepMs(static_cast<std::uint32_t>(ms - passed));
}

// The second exposure of High Res(Interlaced) in seconds units: clear 8 every ten seconds.
CameraResult waitWithSparseClears(Workspace& ws, std::uint32_t start, std::int64_t ms) {
    Clock& clock = ws.platform.clock;
    CameraResult r = CameraResult::Ok;
    std::uint32_t lastClear = start;
    for (;;) {
        std::uint32_t now = clock.milliseconds();
        auto passed = static_cast<std::int64_t>(now - start);
        if (passed >= ms) return r;
        if (now - lastClear >= kSecondsClearIntervalMs) {
            r = firstFailure(r, clearCamera(ws, kClearKeep, kMainCamera));
            lastClear = now;
        }
        std::int64_t toEnd = ms - passed;
        std::int64_t toClear = kSecondsClearIntervalMs - static_cast<std::int64_t>(now - lastClear);
        clock.sleepMs(static_cast<std::uint32_t>(std::min(toEnd, toClear)));
    }
}

void interpolateOddLines(Plane16& frame) {
    for (int y = 1; y <= kFullHeight - 3; y += 2) {
        std::size_t row = static_cast<std::size_t>(y) * kFullWidth;
        for (int x = 0; x < kFullWidth; ++x)
            frame[row + x] = static_cast<std::uint16_t>((frame[row - kFullWidth + x] + frame[row + kFullWidth + x]) >> 1);
    }
}

}  // namespace

std::int64_t guiderExposureMilliseconds(char unit, int count) {
    std::int64_t factor = unit == 'h' ? 10 : unit == 't' ? 100 : 1000;
    return factor * count;
}

MainExposureOutcome mainCameraExposure(Workspace& ws) {
    CameraSystem& cs = cameraSystem(ws);
    CameraState& st = cs.state;
    Clock& clock = ws.platform.clock;
    const ReadoutMode mode = ws.image.readoutMode;
    setGeometry(ws);

    st.exposureTimeMs = exposureMilliseconds(ws.settings.exposureUnit, ws.settings.exposureCount, false);
    CameraResult r = clearCamera(ws, kClearKeep, kMainCamera);
    r = firstFailure(r, clearCamera(ws, kClearFull, kMainCamera));
    std::uint32_t start = clock.milliseconds();
    if (st.exposureTimeMs > kBoxTimedLimitMs) r = firstFailure(r, waitClearing(ws, start, st.exposureTimeMs));

    if (mode == ReadoutMode::Binned2x2) {
        r = firstFailure(r, readBinned2x2(ws));
    } else {
        st.fieldSelector = mode == ReadoutMode::HighResProgressive ? kFieldFirst : kFieldBoth;
        st.oddLineFlag = false;
        r = firstFailure(r, readField(ws));
        if (mode == ReadoutMode::HighResProgressive) {
            st.fieldSelector = kFieldSecond;
            st.oddLineFlag = true;
            r = firstFailure(r, readField(ws));
            st.oddLineFlag = false;
        } else if (mode == ReadoutMode::HighResInterlaced) {
            st.fieldSelector = kFieldBoth;
            r = firstFailure(r, clearCamera(ws, kClearKeep, kMainCamera));
            r = firstFailure(r, clearCamera(ws, kClearFull, kMainCamera));
            std::uint32_t second = clock.milliseconds();
            if (st.exposureTimeMs > kBoxTimedLimitMs) {
                const ExposureUnit unit = ws.settings.exposureUnit;
                if (unit == ExposureUnit::Thousandths || unit == ExposureUnit::Hundredths ||
                    unit == ExposureUnit::Tenths)
                    waitUntil(clock, second, st.exposureTimeMs);
                else
                    r = firstFailure(r, waitWithSparseClears(ws, second, st.exposureTimeMs));
            }
            r = firstFailure(r, clearCamera(ws, kClearKeep, kMainCamera));
            st.fieldSelector = kFieldSecond;
            st.oddLineFlag = true;
            r = firstFailure(r, readField(ws));
            st.oddLineFlag = false;
        } else if (mode == ReadoutMode::Binned2x1) {
            interpolateOddLines(ws.images.rawFrameBuffer);
        }
    }

    const std::size_t pixels = mode == ReadoutMode::Binned2x2 ? kBinnedPixels : kFullPixels;
    if (cs.options.applyDarkFrame && !cs.options.takingDarkFrame)
        subtractDark(ws.images.rawFrameBuffer.data(), cs.darkFrame.data(), pixels);

    st.star = measureStar(ws.images.rawFrameBuffer.data(), ws.geometry.width, ws.geometry.height);
    return {r, st.star.peak};
}

CameraResult focusExposure(Workspace& ws) {
    CameraSystem& cs = cameraSystem(ws);
    Clock& clock = ws.platform.clock;
    std::int64_t t = exposureMilliseconds(ws.settings.exposureUnit, ws.settings.exposureCount, false);
    cs.state.exposureTimeMs = t;
    CameraResult r = clearCamera(ws, kClearKeep, kMainCamera);
    r = firstFailure(r, clearCamera(ws, kClearFull, kMainCamera));
    std::uint32_t start = clock.milliseconds();
    // Between 500 and 1000 ms the host waits and the box then waits again.
    if (t >= 500) waitUntil(clock, start, t);
    return firstFailure(r, readFocusSubFrame(ws, t));
}

CameraResult guiderExposure(Workspace& ws) {
    CameraSystem& cs = cameraSystem(ws);
    Clock& clock = ws.platform.clock;
    std::int64_t t = guiderExposureMilliseconds(cs.state.guiderUnit, cs.state.guiderCount);
    CameraResult r = flushGuider(ws);
    std::uint32_t start = clock.milliseconds();
    waitUntil(clock, start, t);
    r = firstFailure(r, readGuiderFrame(ws));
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
