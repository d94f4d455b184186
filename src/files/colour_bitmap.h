#pragma once
// The 24-bit display bitmap of a colour image: a 54-byte header and the
// colour display buffer as it is (blue, green, red bytes, bottom row first;
// 2,256 bytes a row need no fill bytes).

#include <array>
#include <cstdint>
#include <filesystem>

#include "files/bitmap_result.h"

namespace vesperin {

inline constexpr int kColourBitmapHeaderBytes = 54;
inline constexpr std::uint32_t kColourBitmapFileBytes = 1308534;
inline constexpr std::size_t kColourBitmapBlocks = 48;
inline constexpr std::size_t kColourBitmapBlockBytes = 27260;

std::array<std::uint8_t, kColourBitmapHeaderBytes> colourBitmapHeader();

// Writes the 752 x 580 colour display buffer as a 24-bit bitmap, safely: the
// previous file stays as it was when the write fails.
BitmapResult writeColourBitmap(const std::filesystem::path& path, const std::uint8_t* colourDisplay,
                               BitmapRenewal renewal = BitmapRenewal::Replace);

}  // namespace vesperin
