#pragma once
// The scrolling graph of the guiding displays: the error on the sensor's x
// and y axes, in pixels, against time. The newest pass sits at the right
// edge; the time span and the pixel range grow in steps with what there is
// to show, so the scale stays readable while the run goes on.

#include <deque>
#include <vector>

#include "guiding/guide_stats.h"
#include "guiding/pixel_point.h"

namespace vesperin {

struct GraphArea {
    int left, top, width, height;
};

struct GraphScale {
    double spanS = 0;    // seconds from the left edge to the right
    double rangePx = 0;  // the top edge is +rangePx, the bottom -rangePx
    bool operator==(const GraphScale&) const = default;
};

// The graph shows about this many of the latest passes.
inline constexpr std::size_t kGraphVisiblePasses = 100;

// The steps the scales take.
inline constexpr double kGraphSpans[] = {10, 20, 30, 60, 120, 300, 600, 1200, 1800, 3600};
inline constexpr double kGraphRanges[] = {0.5, 1, 2, 3, 5, 10, 20, 50};

enum class GraphAxis { X, Y };

GraphScale errorGraphScale(const std::deque<GuideErrorSample>& history);

// The line of one axis inside `area`, oldest point first; samples older than
// the span are left out, values beyond the range are held at the edge.
// `points` is cleared and refilled, so one vector serves every repaint.
void errorGraphLine(const std::deque<GuideErrorSample>& history, const GraphScale& scale, const GraphArea& area,
                    GraphAxis axis, std::vector<PixelPoint>& points);

}  // namespace vesperin
