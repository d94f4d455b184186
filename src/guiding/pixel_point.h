#pragma once
// A star position in whole pixels of the frame being measured.

namespace vesperin {

struct PixelPoint {
    int x = 0, y = 0;
    bool operator==(const PixelPoint&) const = default;
};

}  // namespace vesperin
