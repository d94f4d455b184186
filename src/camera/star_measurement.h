#pragma once
// The star measurement shown by the focus display: the brightest star's peak,
// its place, the background level and the star's width on the peak's line.

#include <cstdint>

#include "camera/camera_state.h"

namespace vesperin {

// Scans lines 12..height-3 and columns 5..width-3 of `image` (stride `width`).
// A pixel becomes the peak only when it and the pixel above it both exceed the
// peak so far, so a lone hot pixel is never taken.
StarMeasurement measureStar(const std::uint16_t* image, int width, int height);

}  // namespace vesperin
