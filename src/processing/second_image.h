#pragma once
// Dark subtraction and flat fielding with a second image that is already
// loaded into the filter scratch buffer.

#include <string>

#include "core/core_workspace.h"
#include "processing/progress.h"

namespace vesperin {

inline constexpr const char* kFlatFieldTitle = "FLAT FIELD PROGRESS";
inline constexpr const char* kSecondImageFilter = "Corvane Optics (~*.)|~*.*|FITS files|*.FIT|All Files(*.*)|*.*|";

// The filter index the file dialog starts with next time: 2 for a ".FIT"
// title, 1 when the title holds "~", else 3.
int secondImageFilterFor(const std::string& fileTitle);

// Takes the undo copy; each pixel below 65,500 loses the dark pixel (0 at
// most); appends "Dark Frame Subtracted".
void subtractDarkFrame(CoreWorkspace& ws);

// The flat level: 0.0002 x the sum of 5,401 samples of the flat.
double flatLevel(const Plane16& flat);

// Takes the undo copy; divides rows first + 1..579, columns 5..750 by the
// flat and scales by its level; appends "Flat Field Subtracted". A cancelled
// pass puts the image back.
PassResult applyFlatField(CoreWorkspace& ws, Progress& progress);

}  // namespace vesperin
