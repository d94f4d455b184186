/*
 * Reads a PNG into the caller's staging planes: grey, grey with alpha, RGB or RGBA, 8 or 16-bit,
 * not interlaced. Any other header is refused with a readable problem. A Source lambda feeds the
 * IDAT chunks into Inflater, and a Sink lambda unfilters each row in place against the row above,
 * then stores its samples. All buffers are carved from staging.scratch: the inflate window, the
 * input buffer, then two row buffers that swap roles each row. Alpha samples are skipped.
 */
#include "files/png_reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "files/inflate.h"

namespace vesperin {

namespace {

// This is the size of the input buffer, which sits in the scratch space between the window and the
// row buffers.
constexpr std::size_t kInputBytes = 65536;

std::uint32_t be32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Predicts from the left a, above b and upper-left c, with ties going to a, then b. For example,
// a=10, b=20, c=15 gives p=15 and distances 5, 5, 0, so c.
int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes a row's filter in place, with the previous row (zeros above the first).
bool unfilter(std::uint8_t type, std::uint8_t* row, const std::uint8_t* above, std::size_t n, std::size_t bpp) {
    // bpp is the byte step back to the same sample of the previous pixel, and bytes before the
    // first pixel read as 0. The cast wraps each sum modulo 256.
    for (std::size_t i = 0; i < n; ++i) {
        const int a = i >= bpp ? row[i - bpp] : 0, b = above[i], c = i >= bpp ? above[i - bpp] : 0;
        int add = 0;
        switch (type) {
            case 0:
                break;
            case 1:
                add = a;
                break;
            case 2:
                add = b;
                break;
            case 3:
                // The sum is taken in int before halving, so a=255 and b=255 give 255.
                add = (a + b) / 2;
                break;
            case 4:
                add = paeth(a, b, c);
                break;
            default:
                return false;
        }
        row[i] = static_cast<std::uint8_t>(row[i] + add);
    }
    return true;
}

}  // namespace

ForeignImage readPng(FileReader& in, const ForeignStaging& staging) {
    ForeignImage image;
    image.format = ForeignFormat::Png;
    // The returned image carries only the problem text, with no size or channels.
    auto refuse = [&](std::string problem) {
        image.problem = std::move(problem);
        return image;
    };
    // The buffer holds the 8-byte signature, the first chunk's length and type, then the 13 IHDR
    // bytes: width, height, depth, colour type, compression, filter and interlace.
    std::uint8_t head[8 + 8 + 13];
    if (!in.read(head, sizeof head) || std::memcmp(head + 12, "IHDR", 4) != 0 || be32(head + 8) != 13)
        return refuse("a PNG file without its image header");
    const std::uint32_t width = be32(head + 16), height = be32(head + 20);
    const int depth = head[24], colourType = head[25], interlace = head[28];
    const bool colour = colourType == 2 || colourType == 6;
    const std::string what = std::string("a PNG ") + (colour ? "colour" : "grey") + " image";
    if (colourType == 3) return refuse("a PNG image with a palette; grey and RGB images can be read");
    if (colourType != 0 && colourType != 2 && colourType != 4 && colourType != 6)
        return refuse("a PNG image of colour type " + std::to_string(colourType));
    if (depth != 8 && depth != 16)
        return refuse(what + " of " + std::to_string(depth) + "-bit samples; 8 and 16-bit samples can be read");
    if (interlace != 0) return refuse(what + ", interlaced; images that are not interlaced can be read");
    if (std::string problem = sizeProblem(what, width, height); !problem.empty()) return refuse(problem);
    if (head[26] != 0 || head[27] != 0) return refuse(what + " of an unknown compression or filter method");

    // Colour type 0 is grey, 4 grey with alpha, 2 RGB and 6 RGBA; a 16-bit RGBA image gives bpp 8.
    const std::size_t channels = colourType == 0 ? 1 : colourType == 4 ? 2 : colourType == 2 ? 3 : 4;
    const std::size_t bytesPerSample = static_cast<std::size_t>(depth) / 8;
    const std::size_t bpp = channels * bytesPerSample;
    const std::size_t rowBytes = width * bpp;
    std::uint8_t* window = staging.scratch;
    std::uint8_t* input = window + kInflateWindowBytes;
    std::uint8_t* row = input + kInputBytes;  // the filter byte, then the row
    // Each row buffer holds the filter byte plus rowBytes. above starts zeroed so the first row
    // unfilters against zeros.
    std::uint8_t* above = row + rowBytes + 1;
    std::memset(above, 0, rowBytes + 1);

    // The compressed data is the IDAT chunks one after another.
    std::uint64_t at = 8 + 8 + 13 + 4;
    // at is the file offset of the next chunk header, past the signature and the IHDR chunk with
    // its CRC. chunkLeft counts the current IDAT's unread bytes.
    std::uint32_t chunkLeft = 0;
    bool inData = false, ended = false;
    // Skips chunks until an IDAT and records where the chunk after it starts. It fails at IEND, at
    // the first other chunk once data has begun, or on a read error.
    auto nextDataChunk = [&]() {
        for (;;) {
            std::uint8_t chunk[8];
            if (!in.seek(at) || !in.read(chunk, 8)) return false;
            const std::uint32_t length = be32(chunk);
            const bool idat = std::memcmp(chunk + 4, "IDAT", 4) == 0;
            if (idat) {
                inData = true;
                chunkLeft = length;
                at += 8 + static_cast<std::uint64_t>(length) + 4;
                return true;
            }
            // The data chunks are consecutive: another chunk after them ends the data.
            if (inData || std::memcmp(chunk + 4, "IEND", 4) == 0) return false;
            at += 8 + static_cast<std::uint64_t>(length) + 4;
        }
    };
    // The loop steps over zero-length IDATs. Once ended, every call returns 0, which the inflater
    // reads as the end of input. The seek at a chunk's end skips its CRC.
    Inflater::Source source = [&](std::uint8_t* buffer, std::size_t room) -> std::size_t {
        while (chunkLeft == 0) {
            if (ended || !nextDataChunk()) {
                ended = true;
                return 0;
            }
        }
        const std::size_t n = std::min<std::size_t>(room, chunkLeft);
        if (!in.read(buffer, n)) {
            ended = true;
            return 0;
        }
        chunkLeft -= static_cast<std::uint32_t>(n);
        if (chunkLeft == 0) in.seek(at);
        return n;
    };
    std::size_t filled = 0;
    std::uint32_t y = 0;
    bool badFilter = false;
    // A row may straddle sink calls, so filled carries the partial row across them.
    Inflater::Sink sink = [&](const std::uint8_t* bytes, std::size_t n) {
        while (n > 0 && y < height) {
            const std::size_t take = std::min(n, rowBytes + 1 - filled);
            std::memcpy(row + filled, bytes, take);
            filled += take;
            bytes += take;
            n -= take;
            if (filled < rowBytes + 1) break;
            if (!unfilter(row[0], row + 1, above + 1, rowBytes, bpp)) {
                badFilter = true;
                return false;
            }
            const std::size_t base = static_cast<std::size_t>(y) * width;
            for (std::size_t x = 0; x < width; ++x)
                for (std::size_t c = 0; c < (colour ? 3u : 1u); ++c) {
                    const std::uint8_t* p = row + 1 + x * bpp + c * bytesPerSample;
                    // 8-bit samples are scaled by 257, so 255 becomes 65535. 16-bit samples are
                    // read big-endian.
                    staging.planes[c][base + x] =
                        static_cast<std::uint16_t>(depth == 8 ? p[0] * 257 : (p[0] << 8) | p[1]);
                }
            // The finished row becomes the next row's above, and the old above buffer is reused
            // for the new row.
            std::swap(row, above);
            filled = 0;
            ++y;
        }
        return true;  // bytes past the last row are left unread
    };
    Inflater inflater(window, input, kInputBytes);
    const InflateResult result = inflater.inflateZlib(source, sink);
    // A bad filter stops the inflater, and that is reported as damage. A truncated stream that has
    // already yielded every row is accepted.
    if (badFilter || result == InflateResult::Damaged) return refuse(what + " whose compressed data is damaged");
    if (y < height)
        return refuse(what + ", truncated: the file holds " + std::to_string(y) + " of its " + std::to_string(height) +
                      " rows");
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.channels = colour ? 3 : 1;
    return image;
}

}  // namespace vesperin
