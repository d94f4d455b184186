/*
 * Runs the colour synthesis for a finished frame. When the request carries its own colour options
 * they drive the synthesis directly; otherwise the menu command's synthesis runs with a
 * default-constructed dialog object.
 */
#include "acquisition/automatic_colour.h"

namespace vesperin {

AutomaticColourResult convertFrameToColour(AcquisitionParts& parts, const AcquisitionRequest& request,
                                           Progress& progress) {
    const bool done = request.colourOptions
                          ? synthesizeColourImage(parts.ws, *request.colourOptions, progress) == SynthesisResult::Done
                          : synthesizeColour(parts.ws, parts.colour, ColourOptionsDialog(), progress) ==
                                SynthesisCommandResult::Done;
    // Only a Done result counts as converted; every other synthesis result reports NotConverted.
    return done ? AutomaticColourResult::Converted : AutomaticColourResult::NotConverted;
}

}  // namespace vesperin
