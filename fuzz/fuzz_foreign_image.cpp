// Fuzz target: the readers of other programs' images (standard FITS, TIFF,
// PNG with its inflate) on any bytes, read from memory; the first bytes
// choose the reader as they do for a file. Whatever a reader accepts must be
// one of the camera's sizes, grey or red-green-blue.

#include <span>

#include "files/file_reader.h"
#include "files/foreign_image.h"
#include "fuzz_support.h"

using namespace vesperin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Workspace& ws = fuzz::world().ws();
    FileReader in(std::span<const std::uint8_t>(data, size));
    const ForeignFormat format = foreignFormatOf(in);
    if (format == ForeignFormat::None) return 0;
    const ForeignImage image = readForeignImage(format, in, foreignStaging(ws));
    if (!image.ok()) {
        if (image.problem.size() > 400) fuzz::fail("a refusal's text runs on");
        return 0;
    }
    const bool full = image.width == kFullWidth && image.height == kFullHeight;
    const bool binned = image.width == kBinnedWidth && image.height == kBinnedHeight;
    if (!full && !binned) fuzz::fail("an image of another size was accepted");
    if (image.channels != 1 && image.channels != 3) fuzz::fail("an image of neither one nor three channels");
    return 0;
}
