#pragma once
// TIFF export: an uncompressed little-endian file with one directory of 13
// fixed entries, fixed strip tables and the pixel strips; 8 or 16 bits per
// sample, grey for a mono image and RGB for a colour image.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/core_workspace.h"

namespace vesperin {

enum class TiffVariant { Mono8, Colour8, Mono16, Colour16 };

inline constexpr std::uint32_t kTiffDataStartMono = 246;
inline constexpr std::uint64_t kTiffMono8Length = 436406;
inline constexpr std::uint64_t kTiffColour8Length = 1308792;
inline constexpr std::uint64_t kTiffMono16Length = 266 + 752ull * 580 * 2;
inline constexpr std::uint64_t kTiffColour16Length = 266 + 752ull * 580 * 6 + 6;

TiffVariant tiffVariant(bool colour, bool sixteenBit);

// Everything before the pixel data: header, directory, rationals, strip tables.
std::vector<std::uint8_t> tiffHead(TiffVariant variant);

enum class TiffResult { Ok = 0, Failed = 1 };

// `write TIFF`. 8-bit mono: the high bytes of the raw frame; 8-bit colour: the
// colour display buffer turned top row first and RGB; 16-bit mono: the raw
// frame; 16-bit colour: the planes as scaleColourForTiff makes them (it runs first).
TiffResult writeTiff(CoreWorkspace& ws, const std::filesystem::path& path, bool colour, bool sixteenBit);

// Save as TIFF: an 8-bit colour file takes the colour display, so that is
// built first, from the image and the window's display options, exactly as
// the refresh shows it (a save from the command line has had no refresh);
// then `write TIFF`.
TiffResult saveTiffFile(CoreWorkspace& ws, const std::filesystem::path& path, bool sixteenBit);

// The colour scaling run before a 16-bit colour TIFF: each channel is the
// luminance weighted by the plane's share of the largest plane, with the
// colour saturation setting. The output planes (bottom row first) are the
// colour work planes, so the colour undo copy stays intact.
void scaleColourForTiff(CoreWorkspace& ws);

}  // namespace vesperin
