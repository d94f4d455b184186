#pragma once
// The acquisition loop's own state for the life of the process: the run
// flags and counters, the clock marks of the current exposure, the dark frame
// file's buffer, a copy of the frame taken before each readout so that a
// frame whose transfer failed can be dropped, and the first half's field of a
// self-guided exposure. The buffers are allocated once.

#include <cstdint>
#include <string>

#include "core/image_model.h"
#include "processing/multi_exposure.h"

namespace vesperin {

struct AcquisitionState {
    AcquisitionState()
        : darkFileFrame(kFullPixels), frameBeforeReadout(kFrameElements), firstHalfField(kFrameElements) {}

    // The flat field file name that the camera command fills in when empty;
    // nothing reads it yet.
    std::string flatFieldFile;
    bool abort = false;       // set by the message pump: the readouts left are skipped, the run ends
    bool continuous = false;  // continuous mode of the run in progress
    int remainingFrames = 0;
    bool multiExposureRun = false;  // "No of Exposures" was 2 or more at the start
    int progressPosition = 0;       // 0..256
    std::uint32_t exposureStart = 0, exposureEnd = 0, nextStep = 0, nextClear = 0, interlaceBeep = 0;
    bool historyResetForFrame = false;  // automatic colour has reset the history of this frame
    bool darkLoaded = false;            // the dark frame file has been read into darkFileFrame
    Plane16 darkFileFrame;
    Plane16 frameBeforeReadout;
    // Self-guiding reads the image's field at half time into the even lines;
    // the guide frames that follow land at the start of the raw frame, so the
    // field is kept here until the second field is read.
    Plane16 firstHalfField;
    int guidePassesLastFrame = 0;  // self-guiding passes of the last light frame
    StarAlignState starAlign;
    ProfileAlignState profileAlign;
};

}  // namespace vesperin
