#pragma once
// The three complete exposures of the camera link: the main-camera exposure
// with its star measurement, the focus exposure of self-guiding, and the guider
// exposure with its clean-up. Every wait goes through the workspace's clock.

#include <cstdint>

#include "camera/camera_operations.h"
#include "core/core_workspace.h"
#include "core/exposure_time.h"

namespace vesperin {

// Guider exposure milliseconds: hundredths 10, tenths 100, anything else 1000 per count.
std::int64_t guiderExposureMilliseconds(ExposureUnit unit, int count);

struct MainExposureOutcome {
    CameraResult result = CameraResult::Ok;
    std::uint16_t peak = 0;
    bool ok() const { return result == CameraResult::Ok; }
};

// What one main-camera exposure is asked to do. The caller builds it from the
// user's choices (the settings record, the camera dialog) or from its own
// arguments; the routine never reads them from the settings record.
struct ExposureRequest {
    ExposureSetting exposure{ExposureUnit::Seconds, 1};
    ReadoutMode mode = ReadoutMode::Binned2x1;
    bool subtractDark = false;  // the camera system's dark frame is subtracted from the result
};

// Binned 2x1: each odd line 1, 3, ..., 577 becomes the mean of the lines above
// and below; line 579 keeps what it held.
void interpolateOddLines(Plane16& frame);

// One exposure as requested; the frame lands in the raw frame buffer in the
// request's readout mode (the image state and geometry follow it), the dark
// frame is subtracted when asked, and the star measurement is stored in the
// camera state. A failed transfer still leaves the frame as the box's data
// rule makes it, but the outcome says so: such a frame is not new.
MainExposureOutcome mainCameraExposure(CoreWorkspace& ws, CameraSystem& cs, const ExposureRequest& request);

// The focus sub-frame with the given exposure, packed at the start of the raw
// frame; it asks for the field the last image read asked for.
CameraResult focusExposure(CoreWorkspace& ws, CameraSystem& cs, ExposureSetting exposure);

// One guider frame into the guider image, cleaned up as the options say; the
// guider times hundredths and tenths as such and any other unit as seconds.
// The guider display contrast does not scale the pixels (see the .cpp).
CameraResult guiderExposure(CoreWorkspace& ws, CameraSystem& cs, ExposureSetting exposure);

}  // namespace vesperin
