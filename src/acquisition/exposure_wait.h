#pragma once
// The exposure waits of the acquisition loop. Seconds and minutes are timed
// by the host, handing messages on, with the progress bar and the register
// clears of the last 1.8 seconds; thousandths, hundredths and tenths over one
// second are timed by the host without handing messages on; one second or
// less in those units is timed by the box inside the read.

#include <cstdint>

#include "acquisition/acquisition_request.h"
#include "acquisition/acquisition_view.h"
#include "camera/camera_operations.h"

namespace vesperin {

enum class ExposureTiming { HostPumped, HostQuiet, BoxTimed };

ExposureTiming exposureTiming(ExposureUnit unit, std::int64_t ms);

// How many steps the progress bar takes during a pumped wait: 6 for 5 to 12
// seconds, 20 for 13 seconds or more and for minutes, else 2.
int progressSteps(ExposureSetting exposure);

inline constexpr std::uint32_t kLastClearsMs = 1800;    // the register is cleared in the last 1.8 s
inline constexpr std::uint32_t kClearIntervalMs = 500;  // every half second

// Work that runs in every pass of a pumped wait, after the pump: guiding
// during the exposure. It may move the clock marks of the run state.
class ExposureWaitPass {
public:
    virtual ~ExposureWaitPass() = default;
    // False ends the wait at once.
    virtual bool duringWait() = 0;
    // The end mark was reached; true when the pass moved it on and the wait goes on.
    virtual bool atEnd() { return false; }
};

// The first exposure of a frame, `ms` long from now. In High Res(Progressive)
// a beep sounds once the readout time and a fiftieth of it have passed. A press
// ends a pumped wait at once; a failed clear ends any wait (the frame is lost).
// A pumped wait runs `pass` (when given) in each of its passes until a press.
CameraResult waitExposure(AcquisitionParts& parts, AcquisitionView& view, ExposureSetting exposure, std::int64_t ms,
                          bool progressiveBeep, ExposureWaitPass* pass = nullptr);

// The second exposure of High Res(Interlaced): in seconds and minutes the same
// pumped wait under "SECOND EXPOSURE"; in the smaller units a clear 8 and,
// over one second, a wait that only watches for a press.
CameraResult waitSecondExposure(AcquisitionParts& parts, AcquisitionView& view, ExposureSetting exposure,
                                std::int64_t ms);

}  // namespace vesperin
