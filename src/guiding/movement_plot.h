#pragma once
// The "Guidestar Movement" plot of the guiding displays: a 100 x 100 square
// with axes through its centre, 10 plot pixels to an image pixel (so it
// spans ±5 pixels), and a cross where the star has gone. An error of 4.4
// pixels or more on either axis is not plotted at all.

#include <optional>

#include "guiding/guide_correction.h"
#include "guiding/pixel_point.h"

namespace vesperin {

struct PlotSquare {
    int left, top, right, bottom;
    constexpr PixelPoint centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
};

// "AutoGuider Camera Guiding" and "Guiding Info" draw it in these squares.
inline constexpr PlotSquare kGuiderMovementPlot{528, 48, 628, 148};
inline constexpr PlotSquare kGuidingInfoMovementPlot{289, 72, 389, 172};

inline constexpr int kPlotTickSpacing = 10;  // one image pixel
inline constexpr int kPlotTickLength = 4;
inline constexpr int kPlotCrossSize = 15;
inline constexpr int kPlotLimit = 4400;  // thousandths of a pixel
inline constexpr const char* kMovementPlotTitle = "Guidestar Movement";
inline constexpr const char* kMovementPlotScale = "-5          0         +5          Pixels";

// The centre of the cross for an error (reference minus measured, in
// thousandths of a pixel), or none when it is not plotted. Up is +y.
std::optional<PixelPoint> movementCross(const PlotSquare& square, GuideError error);

}  // namespace vesperin
