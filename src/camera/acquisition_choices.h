#pragma once
// The acquisition choices the camera control dialog edits that the settings
// file does not keep: they live in memory for the whole process, beside the
// camera state, and the acquisition run reads them when it starts.

#include <string>

namespace vesperin {

inline constexpr const char* kDefaultFlatFieldFile = "c:\\flat.def";

struct AcquisitionChoices {
    int numberOfExposures = 1;           // "No of Exposures", 1..99
    bool alternativeSlewMethod = false;  // "Alternative Slew Method": the second combination method
    bool averageExposures = false;       // "Average Multiple Exposures"
    bool seriesExposure = false;         // "Series Exposure": nothing else consults it
    bool autoApplyFlatfield = false;     // "Auto-Apply Flatfield": nothing else consults it
    bool autoConvertColour = false;      // "Auto Convert to Colour"
    bool pauseBetweenFrames = false;     // "Pause between frames": nothing else consults it
    std::string flatFieldFile;           // the flat field file of automatic processing
    // Guiding during the next exposure; the guiding work arms it.
    bool guidingDuringExposure = false;
    // What the last "Take Dark Frame" took, e.g. " 5 hundredth "; empty when none.
    std::string darkDescription;
};

}  // namespace vesperin
