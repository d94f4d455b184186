#pragma once
// The label burnt into the top ten rows of the image, and its marker.

#include <ctime>
#include <string>

#include "core/core_workspace.h"

namespace vesperin {

inline constexpr int kLabelMarkerValue = 17;  // pixels 0..5; pixels 4 + 5 = 34

struct LabelRequest {
    std::string text;
    bool autoDate = false;
    bool useFitsDate = false;
    std::string fitsDate;  // the FITS date and time strings of the current image
    std::string fitsTime;
};

// "  hh:mm:ss UT dd-mm-yyyy " from a calendar time, or " TIME UT DATE" with the FITS date.
std::string labelStamp(const LabelRequest& request, const std::tm& now);

// The text centred on 64 characters (24 kept for the stamp when auto date is
// on), then the stamp when auto date is on.
std::string labelLine(const LabelRequest& request, const std::tm& now);

// Clears rows 0..9, draws the line in 8-pixel cells (65,535 for a set bit),
// then sets the label marker.
void burnLabel(CoreWorkspace& ws, const std::string& line);

}  // namespace vesperin
