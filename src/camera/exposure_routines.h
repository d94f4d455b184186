#pragma once
// The three complete exposures of the camera link: the main-camera exposure
// with its star measurement, the focus exposure of self-guiding, and the guider
// exposure with its clean-up. Every wait goes through the workspace's clock.

#include <cstdint>

#include "camera/camera_operations.h"
#include "core/workspace.h"

namespace vesperin {

// Guider exposure milliseconds: h = 10, t = 100, anything else 1000 per count.
std::int64_t guiderExposureMilliseconds(char unit, int count);

struct MainExposureOutcome {
    CameraResult result = CameraResult::Ok;
    std::uint16_t peak = 0;
    bool ok() const { return result == CameraResult::Ok; }
};

// One exposure in the workspace's readout mode with the settings' unit and
// count; the frame lands in the raw frame buffer, the dark frame is subtracted
// when asked, and the star measurement is stored in the camera state. A failed
// transfer still leaves the frame as the box's data rule makes it, but the
// outcome says so: such a frame is not new.
MainExposureOutcome mainCameraExposure(Workspace& ws);

// The focus sub-frame with the main exposure time, packed at the start of the raw frame.
CameraResult focusExposure(Workspace& ws);

// One guider frame into the guider image, cleaned up as the options say.
// The guider display contrast does not scale the pixels (see the .cpp).
CameraResult guiderExposure(Workspace& ws);

}  // namespace vesperin
