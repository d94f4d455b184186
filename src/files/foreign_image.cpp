/*
 * Recognises, reads and puts in place images from other programs. foreignFormatOf picks the format
 * from the first bytes, and foreignStaging points the readers at the colour work planes and the
 * file scratch area. readForeignImage hands the file to the FITS, TIFF or PNG reader, and
 * commitForeignImage copies the decoded planes into the image arrays and sets the readout mode and
 * geometry. sizeProblem and truncatedProblem build the problem texts the readers return.
 * commitForeignImage copies width x height values from the staging planes without checks, so it is
 * for images whose problem is empty.
 */
#include "files/foreign_image.h"

#include <algorithm>
#include <cstring>

#include "files/fits_standard_reader.h"
#include "files/png_reader.h"
#include "files/tiff_reader.h"

namespace vesperin {

ForeignFormat foreignFormatOf(FileReader& in) {
    std::uint8_t head[9] = {};
    // At most 9 bytes are read; because `starts` requires n to be at least the signature's length,
    // a file shorter than a signature never matches it.
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(in.length(), sizeof head));
    if (!in.read(head, n)) return ForeignFormat::None;
    // Rewinding keeps the promise that the reader is left at the start for the format reader.
    in.seek(0);
    auto starts = [&](const char* text, std::size_t size) { return n >= size && std::memcmp(head, text, size) == 0; };
    if (starts("SIMPLE  =", 9)) return ForeignFormat::Fits;
    // The little-endian "II*\0" or big-endian "MM\0*" TIFF marks contain zero bytes, so their
    // lengths are passed explicitly.
    if (starts("II*\0", 4) || starts("MM\0*", 4)) return ForeignFormat::Tiff;
    if (starts("\x89PNG\r\n\x1a\n", 8)) return ForeignFormat::Png;
    return ForeignFormat::None;
}

const char* foreignFormatName(ForeignFormat format) {
    switch (format) {
        case ForeignFormat::Fits:
            return "FITS";
        case ForeignFormat::Tiff:
            return "TIFF";
        case ForeignFormat::Png:
            return "PNG";
        case ForeignFormat::None:
            break;
    }
    return "";
}

ForeignStaging foreignStaging(CoreWorkspace& ws) {
    ForeignStaging s;
    for (std::size_t p = 0; p < 3; ++p) s.planes[p] = ws.images.colourWorkPlanes[p].data();
    // The capacity is taken from the first work plane.
    s.planeCapacity = ws.images.colourWorkPlanes[0].size();
    s.scratch = ws.images.fileScratchArea.data();
    s.scratchBytes = ws.images.fileScratchArea.size();
    return s;
}

std::string sizeProblem(const std::string& what, long long width, long long height) {
    // Only the exact full or binned sizes pass; 4096 x 4096 gives "... of 4096 × 4096 pixels; this
    // camera's images are ...".
    if ((width == kFullWidth && height == kFullHeight) || (width == kBinnedWidth && height == kBinnedHeight)) return {};
    return what + " of " + std::to_string(width) + " × " + std::to_string(height) + " pixels; " + kCameraSizes;
}

std::string truncatedProblem(const std::string& what, std::uint64_t holds, std::uint64_t announced) {
    return what + ", truncated: the file holds " + std::to_string(holds) + " bytes, its header announces " +
           std::to_string(announced);
}

ForeignImage readForeignImage(ForeignFormat format, FileReader& in, const ForeignStaging& staging) {
    switch (format) {
        case ForeignFormat::Fits:
            return readStandardFits(in, staging);
        case ForeignFormat::Tiff:
            return readTiff(in, staging);
        case ForeignFormat::Png:
            return readPng(in, staging);
        case ForeignFormat::None:
            break;
    }
    // An unknown format gets a problem text, so ok() is false for it.
    ForeignImage none;
    none.problem = "not an image";
    return none;
}

void commitForeignImage(CoreWorkspace& ws, const ForeignImage& image, const ForeignStaging& staging, Plane16& target) {
    // The binned width gives the 2x2 mode and any other width the 2x1 mode; both are set before
    // setGeometry(ws) runs.
    const bool binned = image.width == kBinnedWidth;
    ws.image.readoutMode = binned ? ReadoutMode::Binned2x2 : ReadoutMode::Binned2x1;
    ws.image.binnedFrame = binned;
    setGeometry(ws);
    const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    // The whole target is cleared first, so everything past width x height is zero.
    std::fill(target.begin(), target.end(), 0);
    if (image.channels == 1) {
        std::copy_n(staging.planes[0], pixels, target.begin());
        ws.image.colourImage = false;
        return;
    }
    // Only the raw frame buffer itself, compared by address, receives the colour planes.
    if (&target != &ws.images.rawFrameBuffer) {
        // A second image (a dark or a flat) is its luminance; the image's colour planes stay.
        const std::uint16_t *r = staging.planes[0], *g = staging.planes[1], *b = staging.planes[2];
        // The sum is done in int, so three values of 65,535 (196,605) do not overflow before the
        // division.
        for (std::size_t i = 0; i < pixels; ++i) target[i] = static_cast<std::uint16_t>((r[i] + g[i] + b[i]) / 3);
        ws.image.colourImage = true;
        return;
    }
    // The files hold red, green, blue; the planes are kept as red, blue, green.
    const std::array<ColourPlane, 3> order{kRed, kGreen, kBlue};
    // File plane c goes to the colour plane named by order[c], and each plane is cleared before
    // the copy, as the frame is.
    for (std::size_t c = 0; c < 3; ++c) {
        Plane16& plane = ws.images.colourPlanes[order[c]];
        std::fill(plane.begin(), plane.end(), 0);
        std::copy_n(staging.planes[c], pixels, plane.begin());
    }
    const Plane16& r = ws.images.colourPlanes[kRed];
    const Plane16& g = ws.images.colourPlanes[kGreen];
    const Plane16& b = ws.images.colourPlanes[kBlue];
    // The frame holds the luminance, as after colour synthesis: the mean of the three.
    for (std::size_t i = 0; i < pixels; ++i) target[i] = static_cast<std::uint16_t>((r[i] + g[i] + b[i]) / 3);
    ws.image.colourImage = true;
}

}  // namespace vesperin
