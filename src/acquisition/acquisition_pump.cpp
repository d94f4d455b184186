#include "acquisition/acquisition_pump.h"

#include <algorithm>

#include "camera/usb_backend.h"

namespace vesperin {

namespace {

// Pending messages are handed on at least this often while a pause runs.
inline constexpr std::uint32_t kPausePumpMs = 50;

}  // namespace

PumpResult pollAcquisitionPump(AcquisitionParts& parts) {
    EventPump& events = parts.ws.platform.events;
    events.processPending();
    if (!events.abortRequested()) return PumpResult::Quiet;
    AcquisitionState& st = parts.state;
    st.remainingFrames = 1;
    st.abort = true;
    st.continuous = false;
    if (parts.ws.runFlags.guidingRunning) {
        // A guiding run started from the dialog stops with the exposures: its
        // continuous imaging is switched off too.
        parts.ws.settings.continuousMode = false;
        parts.ws.runFlags.guidingRunning = false;
    }
    st.exposureEnd = parts.ws.platform.clock.milliseconds();
    parts.ws.platform.beeper.beep();
    parts.camera.state.focusFrameX = kDefaultFocusFrameX;
    parts.camera.state.focusFrameY = kDefaultFocusFrameY;
    if (parts.guiding != nullptr) parts.guiding->abandon();
    return PumpResult::Aborted;
}

PauseResult timedPause(CoreWorkspace& ws, int seconds) {
    Clock& clock = ws.platform.clock;
    EventPump& events = ws.platform.events;
    const std::uint32_t end = clock.milliseconds() + static_cast<std::uint32_t>(seconds) * 1000u;
    for (;;) {
        events.processPending();
        if (events.abortRequested()) {
            ws.platform.beeper.beep();
            return PauseResult::CutShort;
        }
        const std::uint32_t now = clock.milliseconds();
        if (!tickBefore(now, end)) return PauseResult::Elapsed;
        clock.sleepMs(std::min(end - now, kPausePumpMs));
    }
}

}  // namespace vesperin
