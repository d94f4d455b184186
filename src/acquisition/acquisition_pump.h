#pragma once
// The acquisition loop's message pump and its timed pause. Both hand every
// pending window message on; a key or mouse press is the abort input.

#include "acquisition/acquisition_request.h"

namespace vesperin {

enum class PumpResult { Quiet, Aborted };

// Handles the pending messages. An abort input ends the run: one frame left
// (the one in progress, whose readout is skipped), the abort flag set,
// continuous mode over, a guiding run in progress stopped, the current wait's
// end mark set to now, a beep, the focus frame back at its default corner, and
// guiding during the exposure closed and disarmed.
PumpResult pollAcquisitionPump(AcquisitionParts& parts);

enum class PauseResult { Elapsed, CutShort };

// Waits `seconds` whole seconds handing messages on; a press beeps and ends it at once.
PauseResult timedPause(CoreWorkspace& ws, int seconds);

}  // namespace vesperin
