/*
 * Times the exposures of the acquisition loop. exposureTiming picks one of three waits. The pumped
 * wait keeps absolute clock marks in the shared run state for the end, the next progress step, the
 * next register clear and the interlace beep, and it sleeps until the nearest of them. The quiet
 * wait only clears the register and sleeps. Box-timed exposures return at once. A press moves the
 * end mark through the pump, and that is how pumped and polling waits end early.
 */
#include "acquisition/exposure_wait.h"

#include <algorithm>

#include "acquisition/acquisition_pump.h"
#include "camera/command_block.h"

namespace vesperin {

namespace {

// Pending messages are handed on at least this often during a pumped wait.
inline constexpr std::uint32_t kPumpIntervalMs = 50;

// A mark counts as reached once now is no longer before it, as tickBefore compares the two ticks.
bool reached(std::uint32_t now, std::uint32_t mark) { return !tickBefore(now, mark); }

// Time from `now` to `mark`, or `limit` when the mark has passed or lies beyond it.
std::uint32_t until(std::uint32_t now, std::uint32_t mark, std::uint32_t limit) {
    // The difference is taken in unsigned arithmetic, so it is only meaningful while the mark is
    // still ahead.
    return reached(now, mark) ? limit : std::min(mark - now, limit);
}

// For example, with ms = 10000 and 6 steps, the end is at now+10000, the first step at now+1666
// and the first clear at now+8200. An exposure shorter than 1.8 s puts the clear mark before the
// start.
void startMarks(AcquisitionState& st, std::uint32_t now, std::int64_t ms, int steps) {
    st.exposureStart = now;
    st.exposureEnd = now + static_cast<std::uint32_t>(ms);
    st.nextStep = now + static_cast<std::uint32_t>(ms / steps);
    st.nextClear = st.exposureEnd - kLastClearsMs;
}

CameraResult pumpedWait(AcquisitionParts& parts, AcquisitionView& view, ExposureSetting exposure, std::int64_t ms,
                        bool progressiveBeep, ExposureWaitPass* pass) {
    Clock& clock = parts.ws.platform.clock;
    AcquisitionState& st = parts.state;
    const int steps = progressSteps(exposure);
    startMarks(st, clock.milliseconds(), ms, steps);
    const std::uint32_t readout = static_cast<std::uint32_t>(parts.camera.state.readoutTimeMs);
    // For example, a readout of 3000 ms sounds the beep 3060 ms after the exposure starts.
    st.interlaceBeep = st.exposureStart + readout + readout / 50;
    bool beepPending = progressiveBeep;
    // A press ends the work of the pass too: the pump has closed the guiding.
    auto ended = [&](std::uint32_t now) {
        // Past the end mark, the wait stops unless a pass is running, no press has come, and atEnd
        // has moved the marks on. atEnd is asked afresh each time the end is reached.
        return reached(now, st.exposureEnd) && (pass == nullptr || st.abort || !pass->atEnd());
    };
    for (;;) {
        std::uint32_t now = clock.milliseconds();
        if (ended(now)) return CameraResult::Ok;
        if (beepPending && reached(now, st.interlaceBeep)) {
            parts.ws.platform.beeper.beep();
            beepPending = false;
        }
        // Once inside the last 1.8 s, the register is cleared every 500 ms. The first failed clear
        // ends the wait with its error.
        if (reached(now, st.nextClear)) {
            if (CameraResult r = clearCamera(parts.ws, parts.camera, kClearKeep, kMainCamera); r != CameraResult::Ok)
                return r;
            st.nextClear = now + kClearIntervalMs;
        }
        // Each step adds kProgressFull/steps to the bar. The step mark advances from its previous
        // value rather than from now, so late passes do not drift the schedule.
        if (reached(now, st.nextStep)) {
            st.nextStep += static_cast<std::uint32_t>(ms / steps);
            st.progressPosition += kProgressFull / steps;
            view.setProgressPosition(st.progressPosition);
        }
        pollAcquisitionPump(parts);  // a press moves the end mark to now
        // If the pass declines to go on, the wait ends as Ok. After a press, the pass is no longer
        // consulted.
        if (pass != nullptr && !st.abort && !pass->duringWait()) return CameraResult::Ok;
        now = clock.milliseconds();
        if (ended(now)) return CameraResult::Ok;
        // The loop sleeps until the nearest pending mark, but never more than 50 ms so messages
        // keep flowing, and never less than 1 ms so it cannot spin.
        std::uint32_t sleep = until(now, st.exposureEnd, kPumpIntervalMs);
        sleep = until(now, st.nextClear, sleep);
        sleep = until(now, st.nextStep, sleep);
        if (beepPending) sleep = until(now, st.interlaceBeep, sleep);
        clock.sleepMs(std::max<std::uint32_t>(sleep, 1));
    }
}

// The host times the exposure but hands no messages on: the window does not
// respond and no press can end it.
CameraResult quietWait(AcquisitionParts& parts, std::int64_t ms) {
    Clock& clock = parts.ws.platform.clock;
    AcquisitionState& st = parts.state;
    startMarks(st, clock.milliseconds(), ms, 1);
    for (;;) {
        const std::uint32_t now = clock.milliseconds();
        if (reached(now, st.exposureEnd)) return CameraResult::Ok;
        if (reached(now, st.nextClear)) {
            if (CameraResult r = clearCamera(parts.ws, parts.camera, kClearKeep, kMainCamera); r != CameraResult::Ok)
                return r;
            st.nextClear = now + kClearIntervalMs;
        }
        // This is positive because the end-mark test above has not yet passed.
        const std::uint32_t toEnd = st.exposureEnd - now;
        clock.sleepMs(std::max<std::uint32_t>(until(now, st.nextClear, toEnd), 1));
    }
}

// The second exposure in the smaller units: only a press is watched for.
void pollingWait(AcquisitionParts& parts, std::int64_t ms) {
    Clock& clock = parts.ws.platform.clock;
    AcquisitionState& st = parts.state;
    startMarks(st, clock.milliseconds(), ms, 1);
    for (;;) {
        // The pump comes first in each pass, so a press moves the end mark and the next test
        // returns.
        pollAcquisitionPump(parts);
        const std::uint32_t now = clock.milliseconds();
        if (reached(now, st.exposureEnd)) return;
        clock.sleepMs(until(now, st.exposureEnd, kPumpIntervalMs));
    }
}

}  // namespace

ExposureTiming exposureTiming(ExposureUnit unit, std::int64_t ms) {
    // Seconds and minutes are always host-pumped, whatever their length. The smaller units go to
    // the box only up to kBoxTimedLimitMs.
    if (unit == ExposureUnit::Seconds || unit == ExposureUnit::Minutes) return ExposureTiming::HostPumped;
    return ms > kBoxTimedLimitMs ? ExposureTiming::HostQuiet : ExposureTiming::BoxTimed;
}

// For example, 8 seconds gives 6 steps and 30 seconds gives 20. Units other than seconds and
// minutes give 2.
int progressSteps(ExposureSetting exposure) {
    if (exposure.unit == ExposureUnit::Minutes) return 20;
    if (exposure.unit != ExposureUnit::Seconds) return 2;
    if (exposure.count >= 13) return 20;
    if (exposure.count >= 5) return 6;
    return 2;
}

CameraResult waitExposure(AcquisitionParts& parts, AcquisitionView& view, ExposureSetting exposure, std::int64_t ms,
                          bool progressiveBeep, ExposureWaitPass* pass) {
    // A box-timed exposure needs no wait here, because the box times it inside the read.
    switch (exposureTiming(exposure.unit, ms)) {
        case ExposureTiming::HostPumped:
            return pumpedWait(parts, view, exposure, ms, progressiveBeep, pass);
        case ExposureTiming::HostQuiet:
            return quietWait(parts, ms);
        case ExposureTiming::BoxTimed:
            break;
    }
    return CameraResult::Ok;
}

CameraResult waitSecondExposure(AcquisitionParts& parts, AcquisitionView& view, ExposureSetting exposure,
                                std::int64_t ms) {
    if (exposureTiming(exposure.unit, ms) == ExposureTiming::HostPumped) {
        view.setProgressCaption("SECOND EXPOSURE");
        return pumpedWait(parts, view, exposure, ms, false, nullptr);
    }
    // Outside seconds and minutes the register is always cleared first. The polling wait follows
    // only when the clear succeeded and the exposure exceeds the box limit.
    CameraResult r = clearCamera(parts.ws, parts.camera, kClearKeep, kMainCamera);
    if (r == CameraResult::Ok && ms > kBoxTimedLimitMs) pollingWait(parts, ms);
    return r;
}

}  // namespace vesperin
