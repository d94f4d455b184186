#pragma once
// One camera as training and guiding drive it: take a frame with the user's
// exposure, and find the star in it. Both cameras work in their own frame's
// co-ordinates: the guider's 500 x 290 frame, or the main camera's 128 x 128
// guiding frame around the picked star.
#include <memory>

#include "core/camera_head.h"
#include "guiding/guiding_state.h"
#include "guiding/pixel_point.h"
#include "stars/find_centre.h"

namespace vesperin {

class GuideCamera {
public:
    virtual ~GuideCamera() = default;
    virtual CameraHead head() const = 0;
    // One exposure; the guider's is autosaved as the guider bitmap. False
    // when the transfer failed (the box's own message was shown).
    virtual bool expose() = 0;
    // Find centre on the last frame at `at` with the working search radius;
    // the centre lands in the camera's slot of the centroid state.
    virtual CentreResult findCentre(PixelPoint at) = 0;
    // The last centre found.
    virtual const StarCentre& centre() const = 0;
    // The last frame, for the displays.
    virtual FrameView frame() const = 0;
    // The picked star in this camera's frame co-ordinates.
    virtual PixelPoint pickedStar() const = 0;
    virtual bool starPicked() const = 0;
};

// A training step's measurement: find centre at the search start, then at
// the centre the first call returned (plus an offset for the step that
// searches back), then again at each new centre while it still moves, at
// most four more times. The centroid of a square leans toward the square's
// middle by a share of the star's offset from it, so a star found a few
// pixels from where the search began is measured short of where it is;
// centring until the square sits on the star takes the lean away. False
// when a call after the first fails (it has shown its message).
bool centreStar(GuideCamera& camera, PixelPoint start, PixelPoint secondOffset, PixelPoint& found);

// The guider camera: its own exposure setting, the guider find centre.
std::unique_ptr<GuideCamera> makeGuiderCamera(GuidingParts parts);
// The main camera's 128 x 128 guiding frame, placed around the picked star
// (the frame origin is set when the camera is made; focus exposures read it).
std::unique_ptr<GuideCamera> makeGuidingFrameCamera(GuidingParts parts);

}  // namespace vesperin
