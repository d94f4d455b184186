/*
 * Finds each colour plane's background level as the most common high byte in a fixed strip near
 * the top. It then subtracts from each plane its excess over the darkest plane's level.
 * lightPollutionOffsets calls colourPlaneMode once per plane, and correctLightPollution applies
 * the result. The darkest plane therefore gets offset 0 and is left untouched.
 */
#include "processing/light_pollution.h"

#include <cstdint>

namespace vesperin {

int colourPlaneMode(const Plane16& plane) {
    // 16-bit counts, as the strip holds 27,800 pixels.
    std::uint16_t count[256] = {};
    for (int y = 12; y <= 51; ++y)
        for (int x = 5; x <= 699; ++x) ++count[plane[static_cast<std::size_t>(x + kFullWidth * y)] >> 8];
    int mode = 0;
    // Strict > keeps the lowest bin on ties. Bin 40, for example, gives 40 x 255 = 10200.
    for (int bin = 1; bin < 256; ++bin)
        if (count[bin] > count[mode]) mode = bin;
    return mode * 255;
}

std::array<int, 3> lightPollutionOffsets(const CoreWorkspace& ws) {
    const int red = colourPlaneMode(ws.images.colourPlanes[kRed]);
    const int blue = colourPlaneMode(ws.images.colourPlanes[kBlue]);
    const int green = colourPlaneMode(ws.images.colourPlanes[kGreen]);
    int smallest;
    if (red >= green && blue >= green)
        smallest = green;
    else if (red >= blue && green >= blue)
        smallest = blue;
    else
        smallest = red;
    std::array<int, 3> offsets{};
    offsets[kRed] = red - smallest;
    offsets[kBlue] = blue - smallest;
    offsets[kGreen] = green - smallest;
    return offsets;
}

void correctLightPollution(CoreWorkspace& ws) {
    const std::array<int, 3> offsets = lightPollutionOffsets(ws);
    for (std::size_t c = 0; c < 3; ++c) {
        const auto offset = static_cast<std::uint16_t>(offsets[c]);
        if (offset == 0) continue;
        std::uint16_t* p = ws.images.colourPlanes[c].data();
        for (std::size_t i = 0; i < kFullPixels; ++i)
            p[i] = static_cast<std::uint16_t>(p[i] > offset ? p[i] - offset : 0);
    }
}

}  // namespace vesperin
