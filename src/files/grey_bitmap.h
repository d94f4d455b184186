#pragma once
// The one writer of the program's 8-bit grey bitmap files: a 1,078-byte header
// with a 256-entry grey colour table, then the rows bottom row first with no
// fill bytes (the file size field is 1,078 plus the pixel bytes).

#include <array>
#include <cstdint>
#include <filesystem>

#include "core/grey_levels.h"
#include "files/bitmap_result.h"

namespace vesperin {

inline constexpr int kBitmapHeaderBytes = 1078;

std::array<std::uint8_t, kBitmapHeaderBytes> greyBitmapHeader(int width, int height, const GreyLevels& levels);

// Writes `pixels` (width x height, top row first) as a grey bitmap, safely:
// the previous file stays as it was when the write fails.
BitmapResult writeGreyBitmap(const std::filesystem::path& path, const std::uint8_t* pixels, int width, int height,
                             const GreyLevels& levels, BitmapRenewal renewal = BitmapRenewal::Replace);

}  // namespace vesperin
