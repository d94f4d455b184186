#include "acquisition/automatic_colour.h"

namespace vesperin {

AutomaticColourResult convertFrameToColour(AcquisitionParts& parts, const AcquisitionRequest& request,
                                           Progress& progress) {
    (void)parts, (void)request, (void)progress;
    // PENDING COLOUR SYNTHESIS: the synthesis and its command are not in this
    // tree yet. Once they are: with request.colourOptions run
    // synthesizeColourImage(parts.ws, *request.colourOptions, progress), else
    // synthesizeColour(parts.ws, session, ColourOptionsDialog(), progress).
    return AutomaticColourResult::NotConverted;
}

}  // namespace vesperin
