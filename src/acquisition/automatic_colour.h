#pragma once
// The colour synthesis that "Auto Convert to Colour" runs after each frame.

#include "acquisition/acquisition_request.h"
#include "processing/progress.h"

namespace vesperin {

enum class AutomaticColourResult { Converted, NotConverted };

// With the request's own options the synthesis runs with them; without, it
// runs as the menu command does without its dialog (the stored options).
AutomaticColourResult convertFrameToColour(AcquisitionParts& parts, const AcquisitionRequest& request,
                                           Progress& progress);

}  // namespace vesperin
