/*
 * Default repeated-write run: one write at a time, sleeping on the caller's clock between writes.
 */
#include "camera/usb_backend.h"

namespace vesperin {

UsbRunResult UsbBackend::writeRun(UsbHandle handle, const std::uint8_t* data, std::size_t count,
                                  std::uint32_t timeoutMs, Clock& clock, std::uint32_t gapMs, std::uint32_t untilMs) {
    UsbRunResult run;
    // A deadline already reached makes no write; the result keeps its default ok state.
    while (tickBefore(clock.milliseconds(), untilMs)) {
        run.last = write(handle, data, count, timeoutMs);
        ++run.writes;
        if (!run.last.ok) break;
        clock.sleepMs(gapMs);
    }
    return run;
}

}  // namespace vesperin
