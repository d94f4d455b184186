/*
 * The scale of the guiding error graph is worked out from the error history, and one axis of that
 * history is turned into screen points. errorGraphScale takes the span from the time covered by
 * the last kGraphVisiblePasses samples, and the range from the largest error on either axis inside
 * that span. errorGraphLine then places each sample inside the span, with the newest at the right
 * edge.
 */
#include "guiding/error_graph.h"

#include <algorithm>
#include <cmath>

namespace vesperin {

namespace {

// The step tables ascend, so the first step at or above the value is the smallest that fits: 45 s
// gives 60, and 5000 s is held at the last step, 3600.
template <std::size_t N>
double firstStepAtLeast(const double (&steps)[N], double value) {
    for (double s : steps)
        if (s >= value) return s;
    return steps[N - 1];
}

double valueOf(const GuideErrorSample& s, GraphAxis axis) { return axis == GraphAxis::X ? s.x : s.y; }

}  // namespace

GraphScale errorGraphScale(const std::deque<GuideErrorSample>& history) {
    if (history.empty()) return {kGraphSpans[0], kGraphRanges[0]};
    const double newest = history.back().timeS;
    // With 150 samples, first is 50, so the span covers samples 50 to 149.
    const std::size_t first = history.size() > kGraphVisiblePasses ? history.size() - kGraphVisiblePasses : 0;
    GraphScale scale;
    scale.spanS = firstStepAtLeast(kGraphSpans, newest - history[first].timeS);
    double largest = 0;
    for (const GuideErrorSample& s : history) {
        if (newest - s.timeS > scale.spanS) continue;
        largest = std::max({largest, std::abs(s.x), std::abs(s.y)});
    }
    scale.rangePx = firstStepAtLeast(kGraphRanges, largest);
    return scale;
}

void errorGraphLine(const std::deque<GuideErrorSample>& history, const GraphScale& scale, const GraphArea& area,
                    GraphAxis axis, std::vector<PixelPoint>& points) {
    points.clear();
    if (history.empty() || scale.spanS <= 0 || scale.rangePx <= 0) return;
    const double newest = history.back().timeS;
    const double right = area.left + area.width;
    const double middle = area.top + area.height / 2.0;
    const double half = area.height / 2.0;
    for (const GuideErrorSample& s : history) {
        const double age = newest - s.timeS;
        if (age > scale.spanS) continue;
        const double v = std::clamp(valueOf(s, axis), -scale.rangePx, scale.rangePx);
        // Age 0 lands on the right edge and age equal to the span on the left; with top 0, height
        // 100 and range 2, a value of 1 lands at y 25.
        points.push_back({static_cast<int>(std::lround(right - age / scale.spanS * area.width)),
                          static_cast<int>(std::lround(middle - v / scale.rangePx * half))});
    }
}

}  // namespace vesperin
