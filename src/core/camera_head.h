#pragma once
// The two camera heads behind the one interface box: the main colour camera
// and the guider. Code that does the same for either (reads, find centre,
// picking) takes the head rather than having a copy for each.

#include "core/image_model.h"

namespace vesperin {

enum class CameraHead { Main = 0, Guider = 1 };  // the camera number of the box's command blocks

struct HeadFrame {
    int width, height;
};

// The whole frame of a head: 752 x 580 for the main camera, 500 x 290 for the guider.
constexpr HeadFrame fullFrameOf(CameraHead head) {
    return head == CameraHead::Main ? HeadFrame{kFullWidth, kFullHeight} : HeadFrame{kGuiderWidth, kGuiderHeight};
}

}  // namespace vesperin
