#pragma once
// The clean-up of a guider frame: dark subtraction and the 3 x 3 noise filter.

#include <cstdint>

namespace vesperin {

// pixel = pixel - dark where that is positive, else 0, over `count` pixels.
void subtractDark(std::uint16_t* image, const std::uint16_t* dark, std::size_t count);

// Replaces a pixel by the median of its 3 x 3 neighbourhood when it differs from
// that median by more than 0.6 x (largest - smallest) of the neighbourhood,
// truncated. Lines 1..height-2 and columns 1..width-2 are filtered through
// `scratch` (width x height); the border keeps its values.
void guiderNoiseFilter(std::uint16_t* image, std::uint16_t* scratch, int width, int height);

}  // namespace vesperin
