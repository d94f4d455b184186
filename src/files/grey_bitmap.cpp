/*
 * Builds and writes 8-bit grey bitmap files. greyBitmapHeader lays out the file header, the
 * 40-byte info header and a 256-entry palette from the grey levels. writeGreyBitmap sends the
 * header and then the rows through either a SwapFileWriter or a non-durable SafeFileWriter, both
 * driven by one template. Each failing step maps to its own BitmapResult.
 */
#include "files/grey_bitmap.h"

#include <cstring>

#include "core/safe_file.h"
#include "core/swap_file.h"

namespace vesperin {

namespace {
// Both helpers store little-endian, the byte order of the bitmap header fields.
void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
}  // namespace

std::array<std::uint8_t, kBitmapHeaderBytes> greyBitmapHeader(int width, int height, const GreyLevels& levels) {
    std::array<std::uint8_t, kBitmapHeaderBytes> h{};
    h[0] = 'B';
    h[1] = 'M';
    // The size counts no row fill bytes; 752 x 580 gives 1,078 + 436,160 = 437,238.
    put32(&h[2], static_cast<std::uint32_t>(kBitmapHeaderBytes + width * height));
    put32(&h[10], kBitmapHeaderBytes);
    put32(&h[14], 40);
    put32(&h[18], static_cast<std::uint32_t>(width));
    put32(&h[22], static_cast<std::uint32_t>(height));
    put16(&h[26], 1);
    put16(&h[28], 8);
    // Each palette entry sets blue, green and red to the same level; the fourth byte stays zero,
    // as do all unset header fields from h{}.
    for (std::size_t j = 0; j < 256; ++j) {
        std::uint8_t g = levels[j];
        h[54 + 4 * j] = g;
        h[55 + 4 * j] = g;
        h[56 + 4 * j] = g;
    }
    return h;
}

namespace {

// Writer needs open, write and commit, which both writer types used below provide.
template <typename Writer>
BitmapResult writeGreyBitmapWith(Writer& out, const std::uint8_t* pixels, int width, int height,
                                 const GreyLevels& levels) {
    if (!out.open()) return BitmapResult::CannotCreate;
    auto header = greyBitmapHeader(width, height, levels);
    if (!out.write(header.data(), header.size())) return BitmapResult::HeaderShort;
    // Rows bottom row first, gathered into blocks so the file is written in a few calls.
    constexpr std::size_t kBlock = 64 * 1024;
    std::uint8_t block[kBlock];
    std::size_t fill = 0;
    const auto rowBytes = static_cast<std::size_t>(width);
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * rowBytes;
        // The block is flushed before a row would overflow it; at 752 bytes a row, 87 rows fit in
        // 64 KiB.
        if (fill + rowBytes > kBlock) {
            if (!out.write(block, fill)) return BitmapResult::PixelsShort;
            fill = 0;
        }
        // A row longer than the block is written on its own, after the flush above has emptied the
        // block, so the order of rows is kept.
        if (rowBytes > kBlock) {
            if (!out.write(row, rowBytes)) return BitmapResult::PixelsShort;
            continue;
        }
        std::memcpy(block + fill, row, rowBytes);
        fill += rowBytes;
    }
    if (fill && !out.write(block, fill)) return BitmapResult::PixelsShort;
    // A failed commit is reported as PixelsShort, like a failed pixel write.
    if (!out.commit()) return BitmapResult::PixelsShort;
    return BitmapResult::Ok;
}

}  // namespace

BitmapResult writeGreyBitmap(const std::filesystem::path& path, const std::uint8_t* pixels, int width, int height,
                             const GreyLevels& levels, BitmapRenewal renewal) {
    if (renewal == BitmapRenewal::SwapWithSpare) {
        SwapFileWriter out(path);
        return writeGreyBitmapWith(out, pixels, width, height, levels);
    }
    SafeFileWriter out(path, /*durable=*/false);
    return writeGreyBitmapWith(out, pixels, width, height, levels);
}

}  // namespace vesperin
