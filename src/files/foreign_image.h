#pragma once
// Images written by other programs: standard FITS, TIFF and PNG. A reader
// first checks what the file is against what this camera's images can be
// (752 x 580, or 376 x 290 binned), then decodes its samples into the staging
// planes (the colour work planes). Only a whole, valid image is committed to
// the image arrays, so a refused or short file leaves the image as it was.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/core_workspace.h"
#include "files/file_reader.h"

namespace vesperin {

enum class ForeignFormat { None, Fits, Tiff, Png };

// The format by the file's first bytes; the reader is left at the start.
ForeignFormat foreignFormatOf(FileReader& in);
const char* foreignFormatName(ForeignFormat format);  // "FITS", "TIFF", "PNG"

// Where a reader puts its samples: three planes of 16-bit values, rows top
// row first, `width` values a row, and a byte scratch area for its own use.
struct ForeignStaging {
    std::array<std::uint16_t*, 3> planes{};
    std::size_t planeCapacity = 0;
    std::uint8_t* scratch = nullptr;
    std::size_t scratchBytes = 0;
};
ForeignStaging foreignStaging(CoreWorkspace& ws);

// The header values of a standard FITS file that the image's text fields take.
struct ForeignFitsText {
    std::string object, telescope, instrument, observer, origin, filter;
    std::string dateObs, timeObs;  // "2024-05-17", "03:07:45"
    std::optional<double> exposureSeconds, focalLengthInches;
    // The HISTORY cards up to the first empty one: the processing steps; the
    // cards after it: the history text.
    std::vector<std::string> steps;
    std::string history;
    std::string comment;  // the COMMENT cards joined
};

struct ForeignImage {
    ForeignFormat format = ForeignFormat::None;
    int width = 0;
    int height = 0;
    int channels = 0;  // 1 grey, 3 red, green, blue
    // Empty when the image was decoded; else what the file is and why it
    // cannot be used ("a FITS image of 4096 × 4096 pixels; this camera's ...").
    std::string problem;
    std::optional<ForeignFitsText> fitsText;
    bool ok() const { return problem.empty(); }
};

inline constexpr const char* kCameraSizes = "this camera's images are 752 × 580 or 376 × 290";

// Empty when width x height is one of the camera's image sizes, else the reason.
std::string sizeProblem(const std::string& what, long long width, long long height);
// "truncated: the file holds N bytes, its header announces M".
std::string truncatedProblem(const std::string& what, std::uint64_t holds, std::uint64_t announced);

// Reads a file of the given format into the staging planes.
ForeignImage readForeignImage(ForeignFormat format, FileReader& in, const ForeignStaging& staging);

// Puts a decoded image in place: the raw frame (`target`) and, for colour,
// the three colour planes with the luminance as the frame; the geometry and
// readout mode follow the size (376 x 290 is a binned 2x2 frame, packed as
// the camera reads it), the rest of the frame is cleared. Into another target
// than the raw frame (a dark or flat field being loaded) a colour file gives
// its luminance only, and the image's colour planes stay.
void commitForeignImage(CoreWorkspace& ws, const ForeignImage& image, const ForeignStaging& staging, Plane16& target);

}  // namespace vesperin
