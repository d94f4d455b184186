/*
 * Reads the values under a mouse point from the workspace into the Pixel Value window's model.
 */
#include "core/pixel_value_model.h"

#include <cstdio>

namespace vesperin {

std::string PixelValues::lumText() const {
    char text[16];
    std::snprintf(text, sizeof text, "%6u", static_cast<unsigned>(lum));
    return text;
}

bool PixelValueModel::point(int x, int y) {
    // Points on or next to the frame edge are rejected and the previous values stay. The raw frame
    // and the planes are row-major, so the index is x + kFullWidth * y.
    if (!(x > 1 && x < kFullWidth - 1 && y > 1 && y < kFullHeight - 1)) return false;
    const std::size_t i =
        static_cast<std::size_t>(x) + static_cast<std::size_t>(kFullWidth) * static_cast<std::size_t>(y);
    const auto& planes = ws_.images.colourPlanes;
    const bool colour = ws_.image.colourImage;
    values_ = {x,
               y,
               colour ? planes[kRed][i] : std::uint16_t{0},
               colour ? planes[kGreen][i] : std::uint16_t{0},
               colour ? planes[kBlue][i] : std::uint16_t{0},
               ws_.images.rawFrameBuffer[i]};
    return true;
}

}  // namespace vesperin
