#pragma once
// The AutoGuider Camera command without its dialog: what it does before
// "Auto Guider Camera Control" opens. The dialog, and the hand-over to the
// camera interface command or to guider guiding after it, are the window's.

#include "guiding/guiding_state.h"

namespace vesperin {

enum class AutoGuiderStart {
    Ready,     // the dialog opens
    NoCamera,  // "Sorry, No camera found on USB" was shown
    NoDrive,   // "Please select a telescope drive method before using autoguider" was shown
};

// Stops guider guiding, points the guider image at the first guide frame
// buffer and writes the guider bitmap, finds the camera when none was found
// yet (loading the settings first), prepares the telescope link once, and
// refuses without a telescope drive method.
AutoGuiderStart beginAutoGuiderCamera(GuidingParts parts);

}  // namespace vesperin
