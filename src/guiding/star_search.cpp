#include "guiding/star_search.h"

#include <algorithm>
#include <cstdlib>

namespace vesperin {

namespace {

// No other star of a quarter of this one's height within reach of the
// centroid's square: a neighbour that drifts in and out of the square with
// the seeing pulls the measured centre by pixels.
bool isolated(FrameView f, int x, int y, int height, std::uint16_t floor) {
    constexpr int kReach = 20, kOwn = 4;
    for (int v = std::max(0, y - kReach); v <= std::min(f.height - 1, y + kReach); ++v)
        for (int u = std::max(0, x - kReach); u <= std::min(f.width - 1, x + kReach); ++u) {
            if (std::abs(u - x) <= kOwn && std::abs(v - y) <= kOwn) continue;
            if (4 * (f.data[v * f.width + u] - floor) > height) return false;
        }
    return true;
}

}  // namespace

std::optional<PixelPoint> brightestStar(FrameView f, SearchArea area, std::uint16_t peakLimit, bool alone) {
    std::optional<PixelPoint> best;
    long bestLight = 0;
    const int x0 = std::max(area.x0, 1), y0 = std::max(area.y0, 1);
    const int x1 = std::min(area.x1, f.width - 2), y1 = std::min(area.y1, f.height - 2);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const std::uint16_t centre = f.data[y * f.width + x];
            if (centre > peakLimit) continue;
            std::uint16_t second = 0, floor = centre;
            bool peak = true;
            long sum = 0;
            for (int dy = -1; dy <= 1 && peak; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const std::uint16_t v = f.data[(y + dy) * f.width + x + dx];
                    sum += v;
                    floor = std::min(floor, v);
                    if ((dx || dy) && v > second) second = v;
                    if (v > centre) peak = false;
                }
            if (!peak) continue;
            // Measured above the square's own floor, so that the sky does not
            // make a lone hot pixel look like a star's core.
            if (4 * (second - floor) < centre - floor) continue;
            const long light = sum - 9L * floor;
            if (alone && !isolated(f, x, y, centre - floor, floor)) continue;
            if (light > bestLight) {
                bestLight = light;
                best = PixelPoint{x, y};
            }
        }
    return best;
}

}  // namespace vesperin
