/*
 * Writes a colour display buffer as a 24-bit bitmap: a fixed header, then the buffer in equal
 * blocks. The writer either swaps names with a spare or replaces the file through a temporary. The
 * shared template needs a writer whose open, write and commit each report success, and each
 * failing step maps to its own result.
 */
#include "files/colour_bitmap.h"

#include "core/safe_file.h"
#include "core/swap_file.h"
#include "files/byte_order.h"

namespace vesperin {

std::array<std::uint8_t, kColourBitmapHeaderBytes> colourBitmapHeader() {
    std::array<std::uint8_t, kColourBitmapHeaderBytes> h{};
    h[0] = 'B';
    h[1] = 'M';
    // Fields are little-endian. The file holds 54 + 752 × 580 × 3 = 1,308,534 bytes, and its
    // pixels start right after the 54-byte header.
    putLe32(&h[2], kColourBitmapFileBytes);
    putLe32(&h[10], kColourBitmapHeaderBytes);
    putLe32(&h[14], 40);
    putLe32(&h[18], 752);
    putLe32(&h[22], 580);  // positive: bottom row first
    putLe16(&h[26], 1);
    putLe16(&h[28], 24);
    return h;
}

namespace {

template <typename Writer>
BitmapResult writeColourBitmapWith(Writer& out, const std::uint8_t* colourDisplay) {
    if (!out.open()) return BitmapResult::CannotCreate;
    const auto header = colourBitmapHeader();
    if (!out.write(header.data(), header.size())) return BitmapResult::HeaderShort;
    // 48 blocks of 27,260 bytes cover the 1,308,480 pixel bytes exactly.
    for (std::size_t block = 0; block < kColourBitmapBlocks; ++block)
        if (!out.write(colourDisplay + block * kColourBitmapBlockBytes, kColourBitmapBlockBytes))
            return BitmapResult::PixelsShort;
    // A failed commit is reported as a short pixel write, so it shows the same message.
    if (!out.commit()) return BitmapResult::PixelsShort;
    return BitmapResult::Ok;
}

}  // namespace

BitmapResult writeColourBitmap(const std::filesystem::path& path, const std::uint8_t* colourDisplay,
                               BitmapRenewal renewal) {
    // Not flushed to disk: the display file is rewritten on every refresh.
    if (renewal == BitmapRenewal::SwapWithSpare) {
        SwapFileWriter out(path);
        return writeColourBitmapWith(out, colourDisplay);
    }
    SafeFileWriter out(path, /*durable=*/false);
    return writeColourBitmapWith(out, colourDisplay);
}

}  // namespace vesperin
