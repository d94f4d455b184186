#pragma once
// The star measurement shown by the focus display: the brightest star's peak,
// its place, the background level and the star's width on the peak's line.

#include <cstdint>


namespace vesperin {

struct StarMeasurement {
    std::uint16_t peak = 0;
    std::uint16_t peakX = 0;  // column of the peak
    std::uint16_t peakY = 0;  // line of the peak
    std::uint16_t background = 0;
    std::uint16_t width = 0;  // star width in pixels
};

// Scans lines 12..height-3 and columns 5..width-3 of `image` (stride `width`).
// A pixel becomes the peak only when it and the pixel above it both exceed the
// peak so far, so a lone hot pixel is never taken.
StarMeasurement measureStar(const std::uint16_t* image, int width, int height);

}  // namespace vesperin
