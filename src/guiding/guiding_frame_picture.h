#pragma once
// The 128 x 128 guiding frame as "Guiding Info" shows it: 8-bit grey, from
// the frame's own darkest to its brightest pixel, so that the star stands out
// whatever the exposure.

#include <cstddef>
#include <cstdint>

namespace vesperin {

// `frame` holds kFocusPixels samples, row after row; `out` receives 128 rows
// of 128 bytes, `stride` bytes apart.
void guidingFramePicture(const std::uint16_t* frame, std::uint8_t* out, std::size_t stride);

}  // namespace vesperin
