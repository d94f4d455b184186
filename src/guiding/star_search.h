#pragma once
// Finding a star to guide on without a click: the brightest star peak in a
// part of a frame that is well below saturation and is not a hot pixel.
#include <cstdint>
#include <optional>

#include "guiding/pixel_point.h"
#include "stars/find_centre.h"

namespace vesperin {

// Seeing can double a peak from frame to frame, and a flat-topped star
// centres badly: a guide star's peak is at most this.
inline constexpr std::uint16_t kGuideStarPeakLimit = 45000;

struct SearchArea {
    int x0, y0, x1, y1;  // inclusive bounds of the peaks considered
};

// A peak counts when no neighbour is brighter, it is below the limit, and a
// neighbour holds at least a quarter of it above the square's floor (a lone
// bright pixel is a hot pixel). The most light above the floor in a 3 x 3
// square wins, among stars with no neighbour of a quarter of their height
// within 14 pixels.
// `alone` asks for the isolation test (picking); following a star that is
// already known leaves it out.
std::optional<PixelPoint> brightestStar(FrameView frame, SearchArea area,
                                        std::uint16_t peakLimit = kGuideStarPeakLimit, bool alone = true);

}  // namespace vesperin
