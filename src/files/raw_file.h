#pragma once
// The camera's own image file: the 16-bit frame byte for byte, optionally
// after a 10-byte header and before three colour planes. The layout is told
// by the file's length alone; the Open command also takes FITS files and hot
// pixel maps by their lengths.

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/core_workspace.h"
#include "core/messages.h"
#include "files/file_reader.h"
#include "files/files_state.h"

namespace vesperin {

inline constexpr std::size_t kRawHeaderBytes = 10;
inline constexpr std::uint64_t kRawPlainLength = 872320;
inline constexpr std::uint64_t kRawHeaderLength = 872330;
inline constexpr std::uint64_t kRawColour8Length = 2180810;
inline constexpr std::uint64_t kRawColour16Length = 3489290;

enum class FileLayout {
    NotAnImage,      // any other length: a hot pixel map, or nothing
    RawPlain,        // 872,320: pixel block only
    RawHeader,       // 872,330: header, pixel block
    RawColour8,      // 2,180,810: header, pixel block, three 8-bit planes
    RawColour16,     // 3,489,290: header, pixel block, three 16-bit planes
    FitsMono,        // 878,080
    FitsMonoBinned,  // 878,400
    FitsColour8,     // 2,186,560
    FitsColour16,    // 3,495,040
    // Another program's image, told by its first bytes (any other length).
    StandardFits,
    Tiff,
    Png,
};

FileLayout layoutForLength(std::uint64_t length);
// The layout `load image file` takes a file of this length as: while merging
// into a colour image only a colour file is an image.
FileLayout layoutToLoad(std::uint64_t length, bool colourImage, bool mergeActive);
bool isColourLayout(FileLayout layout);
bool isFitsLayout(FileLayout layout);
const char* layoutName(FileLayout layout);

enum class LoadStatus {
    Image,           // an image was loaded
    HotPixelMap,     // a hot pixel map was loaded
    NotValid,        // message 12
    ReadFailed,      // message 11: the file went short while it was read
    FitsReadFailed,  // message 13
    FitsNotOurs,     // message 14
    Refused,         // another program's file that cannot be used: message 50 with `detail`
};

struct LoadOutcome {
    LoadOutcome() = default;
    LoadOutcome(LoadStatus s, FileLayout l, std::string d = {}) : status(s), layout(l), detail(std::move(d)) {}
    LoadStatus status = LoadStatus::NotValid;
    FileLayout layout = FileLayout::NotAnImage;
    std::string detail;  // a refusal: the file, what it is and why it cannot be used
};

// `load image file`: into `target` (the raw frame buffer, or the filter
// scratch buffer for the dark and flat loaders). Shows the message of a
// failure. The system's own lengths come first; a file of another length is
// another program's image (standard FITS, TIFF, PNG) by its first bytes, else
// a hot pixel map. Only an image changes the image's name; a file that is
// refused leaves the image's name, flags, history and text as they were.
LoadOutcome loadImageFile(CoreWorkspace& ws, FilesState& files, const std::filesystem::path& path, Plane16& target);
// The same on a file already opened (or held in memory); `name` gives the image name.
LoadOutcome loadImageFile(CoreWorkspace& ws, FilesState& files, FileReader& in, const std::filesystem::path& name,
                          Plane16& target);

enum class RawSaveResult { Ok = 0, CannotCreate = msg::kRawNotSaved, PixelsShort = msg::kRawPixelsNotWritten, PlanesShort = msg::kRawPlanesNotWritten };

// `save raw file`: header, pixel block and (colour image) the three planes.
// Shows message 17, 18 or 19 on failure; the old file then stays as it was.
RawSaveResult saveRawFile(CoreWorkspace& ws, const std::filesystem::path& path);

enum class FlatSaveResult { Ok = 0, Failed = 1 };

// `save flat file`: "FLATFL    " and the pixel block; a mono flat has each
// pixel averaged with its right neighbour to remove the sensor's column pattern.
FlatSaveResult saveFlatFile(CoreWorkspace& ws, const std::filesystem::path& path, bool colour);

// Resets the image's text fields and processing history, as a load does.
void resetImageTextFields(CoreWorkspace& ws);

}  // namespace vesperin
