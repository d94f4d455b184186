// Fuzz target: `load image file` on any bytes. The loader tells files apart by
// their exact length, so the first byte picks a length (one of the image
// layouts, or the input's own length for the hot pixel map path) and the rest
// is laid out at its start and repeated to fill it.

#include <array>
#include <cstring>
#include <vector>

#include "files/files_state.h"
#include "files/fits_file.h"
#include "files/raw_file.h"
#include "fuzz_support.h"

using namespace vesperin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::array<std::size_t, 8> kLengths{872320, 872330, 2180810, 3489290,
                                                         878080, 878400, 2186560, 3495040};
    static std::vector<std::uint8_t> file;
    if (size == 0) return 0;
    const std::uint8_t selector = data[0];
    ++data;
    --size;
    std::size_t length = size;
    if (selector < 2 * kLengths.size()) {
        length = kLengths[selector % kLengths.size()];
        // Odd selectors put a header of this system in front, so that the fields behind the checks are reached.
        file.assign(length, 0);
        std::size_t at = 0;
        if (selector >= kLengths.size()) {
            Workspace& ws = fuzz::world().ws();
            const FitsHeader h = fitsHeader(ws, FitsFields{}, false);
            std::memcpy(file.data(), h.data(), h.size());
            at = size ? (data[0] * 40u) % h.size() : 0;
        }
        for (std::size_t i = 0; size && at + i < length && i < std::max<std::size_t>(size, 1 << 16); ++i)
            file[at + i] = data[i % size];
    } else {
        file.assign(data, data + size);
    }
    auto& world = fuzz::world();
    const auto path = world.put("input", file.data(), file.size());
    FilesState files;
    files.mergeActive = (selector & 0x40) != 0;
    Workspace& ws = world.ws();
    ws.image.colourImage = (selector & 0x20) != 0;
    loadImageFile(ws, files, path, (selector & 0x80) ? ws.images.filterScratchBuffer : ws.images.rawFrameBuffer);
    return 0;
}
