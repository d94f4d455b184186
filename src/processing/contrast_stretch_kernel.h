#pragma once
// The contrast-stretch pass's inner loops: the tone curve widened to one final
// value per 16-bit value, and the pixel map that takes the undo copy on its way.

#include <cstddef>
#include <cstdint>

namespace vesperin {

// final[v] = 2 x half[v / 2], kept to 16 bits, for all 65,536 values of v;
// `half` holds the 32,768 entries the stretches fill.
void expandStretchTable(const std::uint16_t* half, std::uint16_t* final);

// For i < n: undo[i] = pixels[i], then pixels[i] = final[pixels[i]].
void stretchPixels(std::uint16_t* pixels, std::uint16_t* undo, std::size_t n, const std::uint16_t* final);

}  // namespace vesperin
