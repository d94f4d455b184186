#pragma once
// The camera interface command without its dialog: what it does before the
// camera control dialog opens, and, after "Take Photo", the exposure set-up
// and the acquisition loop. The dialog itself is the window's.

#include "acquisition/acquisition_request.h"
#include "acquisition/acquisition_view.h"

namespace vesperin {

enum class CameraInterfaceStart { Ready, NoCamera };

// Before the dialog: clears the abort and continuous flags, puts the default
// dark and flat frame file names in when they are empty, runs discovery and
// the camera-model query when no box is open yet (message 20 first when the
// settings file is missing), and sets the number of exposures to 1.
// NoCamera: "Sorry, No camera found on USB" was shown; the command ends.
CameraInterfaceStart beginCameraInterface(AcquisitionParts& parts);

// After "Take Photo": the image geometry for the mode, the exposure time, High
// Res(Progressive) switched to High Res(Interlaced) when the exposure is shorter
// than the readout time, the wait cursor and the title "KV Camera Image".
// Self-guiding reads each field after its own half of the exposure, so a
// self-guided run takes its frames as High Res(Interlaced) does.
// Returns the request as it will run (its mode may have changed).
AcquisitionRequest prepareAcquisition(AcquisitionParts& parts, AcquisitionRequest request, AcquisitionView& view);

struct AcquisitionOutcome {
    int framesFinished = 0;  // redrawn (and saved when asked)
    int framesDropped = 0;   // lost to a failed transfer: not shown, not saved, not counted
    int runs = 0;
    bool aborted = false;  // a key or mouse press ended the run
    // Guiding during the exposure could not start, or self-guiding stopped
    // during an exposure ("Selfguiding interrupted or failed"): the command ended.
    bool guidingFailed = false;
    bool guideStarLost = false;  // the guider lost its star: that exposure ended early and was the last
};

// The acquisition loop: the countdown, the frames of each run (exposure,
// readout, dark removal, combination, colour), finishing and saving each
// frame, continuous runs with their pauses, until the frames are done or a
// press aborts. Every wait is on the workspace's clock, every abort comes
// through its event pump.
AcquisitionOutcome runAcquisition(AcquisitionParts& parts, const AcquisitionRequest& request, AcquisitionView& view);

}  // namespace vesperin
