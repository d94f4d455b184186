// Fuzz target: `load image file` on any bytes, read from memory. The loader
// tells files apart by their exact length, so the first byte chooses:
//   bits 0-2  one of the eight image lengths,
//   bit 3     a FITS header of this system under the input, so that the
//             fields behind the header's checks are reached,
//   bit 4     none of these: the input as it is, at its own length (a hot
//             pixel map, or no valid file),
//   bit 5     a colour image before the load, bit 6 the merge dialog active,
//   bit 7     the filter scratch buffer as the target (the dark and flat loaders).
// An image length is filled from the second byte on with the input, repeated
// over its first 64 KiB; zeros after that.
//
// Every run decodes up to 3.5 MB of pixels, so this target is for the smoke
// run (each seed decoded once in full); long runs go to the targets of the
// loader's parts: file_layout, fits_header and hot_pixel_map.

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "files/file_reader.h"
#include "files/files_state.h"
#include "files/fits_file.h"
#include "files/raw_file.h"
#include "fuzz_support.h"

using namespace vesperin;

namespace {

constexpr std::array<std::size_t, 8> kLengths{872320, 872330, 2180810, 3489290, 878080, 878400, 2186560, 3495040};

// dst[i] = from[i % size] for i < n, copied in doubling blocks.
void fillRepeated(std::uint8_t* dst, std::size_t n, const std::uint8_t* from, std::size_t size) {
    std::size_t done = std::min(n, size);
    std::memcpy(dst, from, done);
    while (done < n) {
        const std::size_t block = std::min(done, n - done);
        std::memcpy(dst + done, dst, block);
        done += block;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Zero except for what a run writes, which it clears again.
    static std::vector<std::uint8_t> file(*std::max_element(kLengths.begin(), kLengths.end()), 0);
    static const FitsHeader kHeader = fitsHeader(fuzz::world().ws(), FitsFields{}, false);
    if (size == 0) return 0;
    const std::uint8_t selector = data[0];
    ++data;
    --size;

    Workspace& ws = fuzz::world().ws();
    FilesState files;
    files.mergeActive = (selector & 0x40) != 0;
    ws.image.colourImage = (selector & 0x20) != 0;
    Plane16& target = (selector & 0x80) ? ws.images.filterScratchBuffer : ws.images.rawFrameBuffer;
    if (selector & 0x10) {
        FileReader in(std::span(data, size));
        loadImageFile(ws, files, in, "input", target);
        return 0;
    }

    const std::size_t length = kLengths[selector & 7];
    std::size_t at = 0;
    std::size_t used = 0;
    if (selector & 8) {
        std::memcpy(file.data(), kHeader.data(), kHeader.size());
        at = size ? (data[0] * 40u) % kHeader.size() : 0;
        used = kHeader.size();
    }
    const std::size_t fill = size ? std::min(length - at, std::max<std::size_t>(size, 1 << 16)) : 0;
    if (fill) fillRepeated(file.data() + at, fill, data, size);
    used = std::max(used, at + fill);

    FileReader in(std::span(file.data(), length));
    loadImageFile(ws, files, in, "input", target);
    std::memset(file.data(), 0, used);
    return 0;
}
