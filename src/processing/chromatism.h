#pragma once
// Adjust Chromatism: the red and blue planes moved by whole pixels against
// the green plane, to take out the colour fringes of a lens or of the mosaic.

#include "core/core_workspace.h"

namespace vesperin {

inline constexpr int kChromaticShiftLimit = 3;  // each shift lies in -3..3

// A positive horizontal shift h gives each pixel the value h columns to its
// right; a positive vertical shift v the value v rows below it.
struct ChromaticShifts {
    int redHorizontal = 0;
    int redVertical = 0;
    int blueHorizontal = 0;
    int blueVertical = 0;
    bool operator==(const ChromaticShifts&) const = default;
};

enum class ChromatismResult { Done, NotColour };

// Without the display refresh: the colour planes go into the colour filter
// undo planes, then a horizontal and a vertical pass through the colour work
// planes move red and blue (green stays). A pixel whose source lies outside
// the image, or in the label band of a labelled image, keeps its value; the
// label band itself is left alone. Refuses a grey image.
ChromatismResult adjustChromatism(CoreWorkspace& ws, const ChromaticShifts& shifts);

}  // namespace vesperin
