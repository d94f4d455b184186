/*
 * Writes the image as an uncompressed little-endian TIFF whose byte layout is fixed for each of
 * four variants. layoutOf gives each variant its strip sizes and table positions, and tiffHead
 * builds from these every byte before the pixels. writeTiff writes that head, then the strips from
 * the raw frame, the colour display buffer or the scaled colour work planes. For colour it then
 * appends the three bits-per-sample values. The file replaces the old one only when the
 * SafeFileWriter commits.
 */
#include "files/tiff_file.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "core/colour_display.h"
#include "core/safe_file.h"
#include "files/byte_order.h"

namespace vesperin {

namespace {

constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;
constexpr std::uint16_t kRational = 5;
// Fixed because the directory always has 13 entries: 8 + 2 + 13 × 12 + 4 = 170 for the two
// rationals, then 170 + 16 = 186 for the strip offsets.
constexpr std::uint32_t kRationalsAt = 170;
constexpr std::uint32_t kStripOffsetsAt = 186;
// The file always holds the full frame, as its directory says.
constexpr std::size_t kWidth = kFullWidth;
constexpr std::size_t kHeight = kFullHeight;

// countsAt and dataStart follow from the strip count. Mono8 has 10 four-byte offsets from 186, so
// its counts start at 226; 10 two-byte counts then put the data at 246.
struct Layout {
    std::uint16_t bitsPerSample;
    std::uint16_t samplesPerPixel;
    std::uint16_t photometric;
    std::uint32_t strips;
    std::uint32_t rowsPerStrip;
    std::uint32_t stripBytes;
    bool shortCounts;
    std::uint32_t countsAt;
    std::uint32_t dataStart;
    std::uint32_t yResolutionDenominator;
};

Layout layoutOf(TiffVariant v) {
    switch (v) {
        // Example: a Mono8 strip is 58 rows of 752 bytes, 43,616. A Colour8 strip is 29 rows of 3
        // × 752 bytes, 65,424, which fits a SHORT count; the 16-bit strips take LONG counts.
        case TiffVariant::Mono8: return {8, 1, 1, 10, 58, 43616, true, 226, 246, 6};
        case TiffVariant::Colour8: return {8, 3, 2, 20, 29, 65424, true, 266, 306, 6};
        case TiffVariant::Mono16: return {16, 1, 1, 10, 58, kWidth * kHeight * 2 / 10, false, 226, 266, 4};
        case TiffVariant::Colour16: return {16, 3, 2, 10, 58, kWidth * kHeight * 6 / 10, false, 226, 266, 4};
    }
    return {};
}

std::uint32_t dataBytes(const Layout& l) { return l.strips * l.stripBytes; }

// Writes one 12-byte entry and advances p. A single SHORT goes in the first two bytes of the value
// field, with the rest zeroed; otherwise the 32-bit value is written, which for several values is
// an offset to them.
void entry(std::uint8_t*& p, std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
    putLe16(p, tag);
    putLe16(p + 2, type);
    putLe32(p + 4, count);
    if (type == kShort && count == 1) {
        putLe16(p + 8, static_cast<std::uint16_t>(value));
        putLe16(p + 10, 0);
    } else {
        putLe32(p + 8, value);
    }
    p += 12;
}

}  // namespace

TiffVariant tiffVariant(bool colour, bool sixteenBit) {
    if (sixteenBit) return colour ? TiffVariant::Colour16 : TiffVariant::Mono16;
    return colour ? TiffVariant::Colour8 : TiffVariant::Mono8;
}

std::vector<std::uint8_t> tiffHead(TiffVariant variant) {
    const Layout l = layoutOf(variant);
    std::vector<std::uint8_t> head(l.dataStart, 0);
    std::uint8_t* p = head.data();
    // Byte order "II", the number 42, then the directory at offset 8 with its entry count. The
    // entries below are in ascending tag order, as TIFF requires.
    p[0] = 0x49;
    p[1] = 0x49;
    putLe16(p + 2, 42);
    putLe32(p + 4, 8);
    putLe16(p + 8, 13);
    p += 10;
    const bool colour = l.samplesPerPixel == 3;
    const std::uint32_t bitsAt = l.dataStart + dataBytes(l);
    entry(p, 254, kLong, 1, 0);
    entry(p, 256, kShort, 1, kWidth);
    entry(p, 257, kShort, 1, kHeight);
    // Three values do not fit in the entry, so for colour it points just past the pixel data,
    // where writeTiff appends them.
    entry(p, 258, kShort, colour ? 3 : 1, colour ? bitsAt : l.bitsPerSample);
    entry(p, 259, kShort, 1, 1);
    entry(p, 262, kShort, 1, l.photometric);
    entry(p, 273, kLong, l.strips, kStripOffsetsAt);
    entry(p, 277, kShort, 1, l.samplesPerPixel);
    entry(p, 278, kLong, 1, l.rowsPerStrip);
    entry(p, 279, l.shortCounts ? kShort : kLong, l.strips, l.countsAt);
    entry(p, 282, kRational, 1, kRationalsAt);
    entry(p, 283, kRational, 1, kRationalsAt + 8);
    entry(p, 296, kShort, 1, 3);
    putLe32(p, 0);  // no further directory
    std::uint8_t* r = head.data() + kRationalsAt;
    putLe32(r, 510);
    putLe32(r + 4, 6);
    putLe32(r + 8, 256);
    putLe32(r + 12, l.yResolutionDenominator);
    // Example: Mono8 strip 3 starts at 246 + 3 × 43,616 = 131,094.
    for (std::uint32_t i = 0; i < l.strips; ++i) {
        putLe32(head.data() + kStripOffsetsAt + 4 * i, l.dataStart + l.stripBytes * i);
        if (l.shortCounts)
            putLe16(head.data() + l.countsAt + 2 * i, static_cast<std::uint16_t>(l.stripBytes));
        else
            putLe32(head.data() + l.countsAt + 4 * i, l.stripBytes);
    }
    return head;
}

void scaleColourForTiff(CoreWorkspace& ws) {
    // A setting of 1 gives e = 1 and the full colour ratio; -1 gives e = 0, a grey at the
    // luminance.
    const double e = (ws.settings.colourSaturation + 1) * 0.5;
    const std::uint16_t* lum = ws.images.rawFrameBuffer.data();
    const auto& in = ws.images.colourPlanes;
    auto& out = ws.images.colourWorkPlanes;
    // Example: luminance 40,000, red 200, green 100, blue 50, e = 0.5: factors 1, 0.5 and 0.25
    // give red 40,000, green 30,000, blue 25,000.
    auto channel = [e](double l, double factor) {
        const double v = std::trunc(l * (e * (factor - 1.0) + 1.0));
        return static_cast<std::uint16_t>(std::clamp(v, 0.0, 65535.0));
    };
    for (std::size_t y = 0; y < kHeight; ++y) {
        const std::size_t outRow = (kHeight - 1 - y) * kWidth;  // bottom row first
        for (std::size_t x = 0; x < kWidth; ++x) {
            const std::size_t i = y * kWidth + x;
            const std::size_t o = outRow + x;
            const double l = lum[i];
            double fr = 1.0, fb = 1.0, fg = 1.0;
            // A saturated luminance, or all planes zero, keeps every factor at 1, so the pixel is
            // grey at the luminance.
            if (lum[i] != 65535) {
                const double m = std::max({in[kRed][i], in[kBlue][i], in[kGreen][i]});
                if (m != 0) {
                    fr = in[kRed][i] / m;
                    fb = in[kBlue][i] / m;
                    fg = in[kGreen][i] / m;
                }
            }
            out[kRed][o] = channel(l, fr);
            out[kBlue][o] = channel(l, fb);
            out[kGreen][o] = channel(l, fg);
        }
    }
}

TiffResult writeTiff(CoreWorkspace& ws, const std::filesystem::path& path, bool colour, bool sixteenBit) {
    const TiffVariant variant = tiffVariant(colour, sixteenBit);
    const Layout l = layoutOf(variant);
    SafeFileWriter out(path, /*durable=*/true);
    if (!out.open()) return TiffResult::Failed;
    const std::vector<std::uint8_t> head = tiffHead(variant);
    if (!out.write(head.data(), head.size())) return TiffResult::Failed;

    std::uint8_t* scratch = ws.images.fileScratchArea.data();
    const std::uint16_t* raw = ws.images.rawFrameBuffer.data();
    bool ok = true;
    switch (variant) {
        case TiffVariant::Mono8:
            // Keeps the high byte: 0x1234 becomes 0x12.
            for (std::size_t i = 0; i < kWidth * kHeight; ++i) scratch[i] = static_cast<std::uint8_t>(raw[i] >> 8);
            ok = out.write(scratch, kWidth * kHeight);
            break;
        case TiffVariant::Colour8: {
            // The colour display holds blue, green, red with the bottom row first.
            const std::uint8_t* bgr = ws.images.colourDisplayBuffer.data();
            for (std::size_t k = 0; k < kHeight; ++k) {
                const std::uint8_t* src = bgr + (kHeight - 1 - k) * kWidth * 3;
                std::uint8_t* dst = scratch + k * kWidth * 3;
                for (std::size_t x = 0; x < kWidth; ++x) {
                    dst[3 * x] = src[3 * x + 2];
                    dst[3 * x + 1] = src[3 * x + 1];
                    dst[3 * x + 2] = src[3 * x];
                }
            }
            ok = out.write(scratch, kWidth * kHeight * 3);
            break;
        }
        case TiffVariant::Mono16:
            // The file holds the raw frame's values little-endian, row by row:
            // on such a host, the raw frame's own bytes.
            if constexpr (std::endian::native == std::endian::little) {
                ok = out.write(raw, kWidth * kHeight * 2);
            } else {
                for (std::size_t i = 0; i < kWidth * kHeight; ++i) putLe16(scratch + 2 * i, raw[i]);
                ok = out.write(scratch, kWidth * kHeight * 2);
            }
            break;
        case TiffVariant::Colour16: {
            scaleColourForTiff(ws);
            // The scaled planes are bottom row first: file row k is plane row H-1-k.
            const auto& planes = ws.images.colourWorkPlanes;
            constexpr std::size_t kRowsPerBlock = 58;
            // Each block is 58 rows, one strip, so the scratch area holds one strip at a time; the
            // loop stops after the first failed write.
            for (std::size_t k0 = 0; ok && k0 < kHeight; k0 += kRowsPerBlock) {
                std::uint8_t* p = scratch;
                for (std::size_t k = k0; k < k0 + kRowsPerBlock; ++k) {
                    // Reading plane row H−1−k undoes the flip that scaleColourForTiff made, so the
                    // file keeps the raw frame's row order.
                    const std::size_t row = (kHeight - 1 - k) * kWidth;
                    for (std::size_t x = 0; x < kWidth; ++x, p += 6) {
                        putLe16(p, planes[kRed][row + x]);
                        putLe16(p + 2, planes[kGreen][row + x]);
                        putLe16(p + 4, planes[kBlue][row + x]);
                    }
                }
                ok = out.write(scratch, static_cast<std::size_t>(p - scratch));
            }
            break;
        }
    }
    // These six bytes land at dataStart + dataBytes, the offset that the bits-per-sample entry
    // gives.
    if (ok && colour) {
        std::uint8_t bits[6];
        for (int i = 0; i < 3; ++i) putLe16(bits + 2 * i, l.bitsPerSample);
        ok = out.write(bits, sizeof bits);
    }
    if (!ok || !out.commit()) return TiffResult::Failed;
    return TiffResult::Ok;
}

TiffResult saveTiffFile(CoreWorkspace& ws, const std::filesystem::path& path, bool sixteenBit) {
    const bool colour = ws.image.colourImage;
    // Only the 8-bit colour variant reads the display buffer, so only that case runs a refresh.
    if (colour && !sixteenBit) refreshColourDisplay(ws);
    return writeTiff(ws, path, colour, sixteenBit);
}

}  // namespace vesperin
