/*
 * Finds the brightest star for the focus display. One scan fills a 256-bin histogram of value /
 * 256 and tracks the peak; the mode bin gives the background. The width is the span of columns
 * above half height on the peak's line.
 */
#include "stars/star_measurement.h"

#include <array>

namespace vesperin {

StarMeasurement measureStar(const std::uint16_t* image, int width, int height) {
    std::array<std::uint32_t, 256> histogram{};
    int peak = 0, peakX = 0, peakY = 0;
    auto at = [&](int x, int y) { return static_cast<int>(image[static_cast<std::size_t>(y) * width + x]); };
    for (int y = 12; y <= height - 3; ++y) {
        for (int x = 5; x <= width - 3; ++x) {
            int p = at(x, y);
            ++histogram[static_cast<std::size_t>(p / 256)];
            if (p > peak && at(x, y - 1) > peak) {
                peak = p;
                peakX = x;
                peakY = y;
            }
        }
    }
    std::size_t mode = 0;
    for (std::size_t b = 1; b < histogram.size(); ++b)
        if (histogram[b] > histogram[mode]) mode = b;
    int background = static_cast<int>(mode) * 256;
    // Half-way between background and peak: peak 3,000 over background 512 gives 1,244 + 512 =
    // 1,756.
    int threshold = (peak - background) / 2 + background;
    int left = peakX, right = peakX;
    // Each scan runs to its end, so left ends at the lowest column from 3 above the threshold, and
    // right at the highest up to width - 3.
    for (int x = peakX; x >= 3; --x)
        if (at(x, peakY) > threshold) left = x;
    for (int x = peakX; x <= width - 3; ++x)
        if (at(x, peakY) > threshold) right = x;
    StarMeasurement m;
    m.peak = static_cast<std::uint16_t>(peak);
    m.peakX = static_cast<std::uint16_t>(peakX);
    m.peakY = static_cast<std::uint16_t>(peakY);
    m.background = static_cast<std::uint16_t>(background);
    m.width = static_cast<std::uint16_t>(right - left + 1);
    return m;
}

}  // namespace vesperin
