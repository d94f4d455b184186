#pragma once
// Where the 128 x 128 guiding frame sits on one field of the main sensor
// (752 columns, 290 field rows), and where the star falls inside it.

#include "guiding/pixel_point.h"

namespace vesperin {

struct GuidingFramePlacement {
    PixelPoint origin;  // column and field row of the frame's corner: what the sub-frame read is given
    PixelPoint star;    // the star inside the frame
    bool operator==(const GuidingFramePlacement&) const = default;
};

// The star in full-frame co-ordinates (rows of both fields).
GuidingFramePlacement placeGuidingFrame(PixelPoint star);

}  // namespace vesperin
