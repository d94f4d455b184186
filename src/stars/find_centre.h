#pragma once
// The star centroid in a square of (2r + 1) x (2r + 1) pixels, in whole
// pixels plus tenths, for the main camera's and the guider camera's frames.

#include <cstdint>

#include "core/camera_head.h"
#include "core/core_workspace.h"
#include "stars/centroid_state.h"

namespace vesperin {

enum class CentreResult {
    Measured,      // 0: centre stored
    NothingFound,  // 0: nothing above the background; centre unchanged
    OutsideImage,  // 1: the square leaves the frame (reported)
    Overexposed,   // 1: the peak is saturated and flat (reported)
};

// The system's 0/1 result of find centre.
inline int centreCode(CentreResult r) {
    return r == CentreResult::OutsideImage || r == CentreResult::Overexposed ? 1 : 0;
}

struct FrameView {
    const std::uint16_t* data;
    int width, height;  // row stride = width
};

inline constexpr const char* kMainCentreCaption = "VESPERIN  - Find Centre";
inline constexpr const char* kGuiderCentreCaption = "ZBV_Q9_USB  - Find Centre";
inline constexpr const char* kOutsideImageText = "Find centre failed - outside image area";
inline constexpr const char* kOverexposedText = "Sorry, Guide Area Overexposed, unable to find accurate centre";
inline constexpr const char* kNothingFoundText = "Sorry, Nothing found to centre on - exposure continuing";

// Main find centre on a frame of the image geometry (128 x 128 in focus or
// guiding-frame mode). Writes state.mainCentre.
CentreResult mainFindCentre(CoreWorkspace& ws, CentroidState& state, int x, int y, const std::uint16_t* frame, int r);
// The same on a frame of a given size (the camera dialog's half-size preview).
// `fractional` asks for tenths as in focus and guiding-frame mode (whole-pixel
// mode still rounds).
CentreResult mainFindCentreIn(CoreWorkspace& ws, CentroidState& state, int x, int y, FrameView frame, int r,
                              bool fractional = false);

// Guider find centre on a 500 x 290 guider frame. Writes state.guiderCentre.
CentreResult guiderFindCentre(CoreWorkspace& ws, CentroidState& state, int x, int y, const std::uint16_t* frame, int r);

// Find centre of either head on a frame of that head (the main camera's of
// any size, the guider's 500 x 290); the centre lands in the head's slot.
CentreResult findCentreOn(CameraHead head, CoreWorkspace& ws, CentroidState& state, int x, int y, FrameView frame,
                          int r, bool fractional = false);
// The last centre measured on a head's frame.
const StarCentre& centreOf(const CentroidState& state, CameraHead head);

}  // namespace vesperin
