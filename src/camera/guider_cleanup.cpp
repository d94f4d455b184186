/*
 * Cleans up a guider frame in two separate steps: a clamped per-pixel dark subtraction, and a 3 x
 * 3 filter that replaces outlying pixels by their neighbourhood median. The filter reads only the
 * unchanged input and writes into the scratch image, then copies all of it back, so pixels already
 * replaced never feed their neighbours.
 */
#include "camera/guider_cleanup.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>

namespace vesperin {

void subtractDark(std::uint16_t* image, const std::uint16_t* dark, std::size_t count) {
    // Clamped at 0 instead of wrapping round: 120 - 150 gives 0, not 65506.
    for (std::size_t i = 0; i < count; ++i) image[i] = image[i] > dark[i] ? static_cast<std::uint16_t>(image[i] - dark[i]) : 0;
}

void guiderNoiseFilter(std::uint16_t* image, std::uint16_t* scratch, int width, int height) {
    auto w = static_cast<std::size_t>(width);
    // The border is copied through unchanged: the scratch image holds no other
    // frame's pixels at the edges once it is copied back.
    std::copy_n(image, w * static_cast<std::size_t>(height), scratch);
    std::array<int, 9> n{};
    // A frame under 3 pixels high or wide runs no loop and comes back unchanged.
    for (int y = 1; y < height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            std::size_t k = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    n[k++] = image[static_cast<std::size_t>(y + dy) * w + static_cast<std::size_t>(x + dx)];
            auto [lo, hi] = std::minmax_element(n.begin(), n.end());
            int spread = *hi - *lo;
            std::nth_element(n.begin(), n.begin() + 4, n.end());
            int median = n[4];
            std::size_t i = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
            int pixel = image[i];
            // Example: eight 100s around a 900 give spread 800, median 100 and limit 480; 800 >
            // 480, so 900 becomes 100. A flat patch gives limit 0 and keeps its pixels.
            int limit = static_cast<int>(0.6 * spread);
            scratch[i] = static_cast<std::uint16_t>(std::abs(median - pixel) > limit ? median : pixel);
        }
    }
    std::copy_n(scratch, w * static_cast<std::size_t>(height), image);
}

}  // namespace vesperin
