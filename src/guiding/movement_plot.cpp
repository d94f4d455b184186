#include "guiding/movement_plot.h"

#include <cstdlib>

namespace vesperin {

std::optional<PixelPoint> movementCross(const PlotSquare& square, GuideError error) {
    // Past the limit the cross would leave the square (and a star that far off
    // is better shown by the figures than by a mark on the edge).
    if (std::abs(error.dx) >= kPlotLimit || std::abs(error.dy) >= kPlotLimit) return std::nullopt;
    const PixelPoint c = square.centre();
    return PixelPoint{c.x + error.dx / 100, c.y - error.dy / 100};
}

}  // namespace vesperin
