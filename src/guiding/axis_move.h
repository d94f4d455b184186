#pragma once
// A move named by the image axis it should shift the star along. The loop
// turns it into a compass direction through the +x, -x, +y, -y map, so the
// arithmetic of training and guiding never needs to know how the camera sits.

#include "core/guide_direction.h"

namespace vesperin {

enum class AxisMove { PlusX, MinusX, PlusY, MinusY };

// The map holds the directions for +x, -x, +y, -y in that order.
inline GuideDirection directionFor(AxisMove move, const DirectionMap& axisMap) {
    return axisMap[static_cast<int>(move)];
}

}  // namespace vesperin
