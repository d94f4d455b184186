/*
 * Stretches one 128 x 128 guiding frame linearly so that its darkest sample becomes 0 and its
 * brightest 255, writing rows into a caller's buffer at any stride.
 */
#include "guiding/guiding_frame_picture.h"

#include <algorithm>

#include "core/image_model.h"

namespace vesperin {

void guidingFramePicture(const std::uint16_t* frame, std::uint8_t* out, std::size_t stride) {
    const auto [lo, hi] = std::minmax_element(frame, frame + kFocusPixels);
    const int low = *lo;
    const int span = std::max(1, *hi - low);  // a flat frame shows black, not a division by zero
    for (int y = 0; y < kFocusSize; ++y) {
        const std::uint16_t* row = frame + static_cast<std::size_t>(y) * kFocusSize;
        std::uint8_t* dst = out + static_cast<std::size_t>(y) * stride;
        // With low 1000 and span 510, a sample of 1255 gives 255 * 255 / 510 = 127; the arithmetic
        // is int, so no sample overflows.
        for (int x = 0; x < kFocusSize; ++x) dst[x] = static_cast<std::uint8_t>((row[x] - low) * 255 / span);
    }
}

}  // namespace vesperin
