/*
 * Estimates an image's background from the high bytes of the raw frame. backgroundLevel averages
 * the three most frequent values below the first ten rows, and colourBackgroundLevel takes the
 * single most frequent value over a set stretch of pixels.
 */
#include "core/background_level.h"

#include <array>
#include <cstdint>

namespace vesperin {

int backgroundLevel(const CoreWorkspace& ws) {
    // Four partial histograms keep neighbouring equal values from stalling on one counter.
    std::array<std::array<std::uint32_t, 256>, 4> partial{};
    const std::uint16_t* raw = ws.images.rawFrameBuffer.data();
    static_assert((kFullPixels - 7520) % 4 == 0);
    // 7520 is ten rows of 752 pixels, and the static_assert makes the four-at-a-time loop end
    // exactly on kFullPixels.
    for (std::size_t i = 7520; i < kFullPixels; i += 4) {
        ++partial[0][raw[i] >> 8];
        ++partial[1][raw[i + 1] >> 8];
        ++partial[2][raw[i + 2] >> 8];
        ++partial[3][raw[i + 3] >> 8];
    }
    std::array<std::uint32_t, 256> histogram{};
    for (std::size_t v = 0; v < 256; ++v) histogram[v] = partial[0][v] + partial[1][v] + partial[2][v] + partial[3][v];
    std::array<int, 3> top{0, 0, 0};
    std::array<bool, 256> taken{};
    for (int k = 0; k < 3; ++k) {
        int best = -1;
        for (int v = 0; v < 256; ++v) {
            if (taken[static_cast<std::size_t>(v)] || histogram[static_cast<std::size_t>(v)] == 0) continue;
            // The strict > keeps the lowest value among equal counts. For example, tops of 10, 12
            // and 11 give 33 / 3 = 11, and the division truncates.
            if (best < 0 || histogram[static_cast<std::size_t>(v)] > histogram[static_cast<std::size_t>(best)])
                best = v;
        }
        if (best < 0) break;  // fewer than three different values: the rest count as 0
        taken[static_cast<std::size_t>(best)] = true;
        top[static_cast<std::size_t>(k)] = best;
    }
    return (top[0] + top[1] + top[2]) / 3;
}

int colourBackgroundLevel(const CoreWorkspace& ws) {
    std::array<std::uint32_t, 257> histogram{};
    const std::uint16_t* raw = ws.images.rawFrameBuffer.data();
    // This counts pixels 10,240 to 25,599, 15,360 in all, and since only the high byte is taken,
    // index 256 is never counted.
    for (std::size_t i = 10240; i < 25600; ++i) ++histogram[raw[i] >> 8];
    // best starts at 0 and moves only on a strictly larger count, so an all-equal histogram gives
    // 0.
    int best = 0;
    for (int v = 1; v < 257; ++v)
        if (histogram[static_cast<std::size_t>(v)] > histogram[static_cast<std::size_t>(best)]) best = v;
    return best;
}

}  // namespace vesperin
