#pragma once
// FITS files of this system: a fixed header of 72 cards in a fixed order and
// big-endian 16-bit data. The reader takes back only files written here: it
// checks a few card positions and then takes every card by its position.

#include <array>
#include <cstddef>
#include <filesystem>

#include "core/core_workspace.h"
#include "files/file_reader.h"
#include "files/files_state.h"

namespace vesperin {

inline constexpr std::size_t kFitsCardChars = 80;
inline constexpr int kFitsCards = 72;
inline constexpr std::size_t kFitsHeaderBytes = 5760;
inline constexpr std::uint64_t kFitsMonoLength = 878080;
inline constexpr std::uint64_t kFitsMonoBinnedLength = 878400;
inline constexpr std::uint64_t kFitsColour8Length = 2186560;
inline constexpr std::uint64_t kFitsColour16Length = 3495040;
inline constexpr std::size_t kBinnedFitsPadBytes = 320;

enum class FitsWriteResult { Ok = 0, Failed = 1 };
enum class FitsReadResult { Ok = 0, ReadFailure = 1, NotOurs = 2 };
enum class FitsPlanes { Mono, Colour8, Colour16 };

using FitsHeader = std::array<char, kFitsHeaderBytes>;

// The 72 cards as the writer puts them, from the image state and the fields.
FitsHeader fitsHeader(const CoreWorkspace& ws, const FitsFields& fields, bool colour);

// `write FITS`: the raw frame (and for colour the three planes) with the fields.
FitsWriteResult writeFits(CoreWorkspace& ws, const FitsFields& fields, const std::filesystem::path& path, bool colour);

// The header part of `read FITS`: checks the fixed cards (NotOurs when they
// are not this system's, and then nothing is changed) and takes the cards'
// values into the image's text fields, `fields` and the binned mark.
FitsReadResult readFitsHeader(CoreWorkspace& ws, FitsFields& fields, const FitsHeader& header);

// `read FITS`: the header as above, then the pixel block into `target` and the
// colour planes as asked. The file's length must already match the planes.
FitsReadResult readFits(CoreWorkspace& ws, FitsFields& fields, FileReader& in, Plane16& target, FitsPlanes planes);
FitsReadResult readFits(CoreWorkspace& ws, FitsFields& fields, const std::filesystem::path& path, Plane16& target,
                        FitsPlanes planes);

}  // namespace vesperin
