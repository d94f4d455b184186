#pragma once
// The 8 x 10 font of the image label: "A".."Z", "a".."z", "0".."9", "/",
// " ", "-" and ":". One byte per glyph row, the leftmost pixel in bit 7.

#include <array>
#include <cstdint>

namespace vesperin {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 10;

using Glyph = std::array<std::uint8_t, kGlyphHeight>;

// The glyph of a character, or nullptr for a character outside the set.
const Glyph* labelGlyph(char ch);

}  // namespace vesperin
