/*
 * Decodes the first image directory of a TIFF file into the staging planes as 16-bit samples, or
 * returns a ForeignImage whose problem text says why the file was refused. TiffFile reads the
 * header to learn the byte order and the first directory's offset, and then decodes every number
 * in that order. readTiff walks the directory once and keeps only the tags it knows. It then
 * checks each property against what it can read, loads the strip table, and converts each strip
 * row by row. PackBits strips are unpacked from the upper half of the scratch buffer into the
 * lower half.
 */
#include "files/tiff_reader.h"

#include <algorithm>
#include <array>

namespace vesperin {

namespace {

// At most one strip per row of kFullHeight rows; this also sizes the fixed strip tables in
// readTiff.
constexpr std::size_t kMostStrips = kFullHeight;
// A directory that claims more entries than this is refused as damaged before any entry is read.
constexpr std::size_t kMostEntries = 1024;

// Tag numbers from the TIFF standard; only entries carrying one of these tags are kept from the
// directory.
enum Tag : std::uint16_t {
    kImageWidth = 256,
    kImageLength = 257,
    kBitsPerSample = 258,
    kCompression = 259,
    kPhotometric = 262,
    kStripOffsets = 273,
    kSamplesPerPixel = 277,
    kRowsPerStrip = 278,
    kStripByteCounts = 279,
    kPlanarConfiguration = 284,
    kTileWidth = 322,
    kSampleFormat = 339,
};

// One directory entry as read. Types 1, 3 and 4 are the standard BYTE, SHORT and LONG, the only
// types value() accepts.
struct Entry {
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::uint32_t valueOrOffset = 0;  // as read, in the file's byte order
    // The four value bytes, unconverted, so that inline values shorter than four bytes are taken
    // from their own bytes. In a big-endian file a lone SHORT sits in the first two bytes, where
    // valueOrOffset, read as one 32-bit number, would not give it.
    std::uint8_t raw[4] = {};
};

class TiffFile {
public:
    explicit TiffFile(FileReader& in) : in_(in) {}
    // A first byte of 'M' marks big-endian order and anything else little-endian; bytes 4 to 7
    // hold the first directory's offset. big_ must be set before u32 decodes that offset.
    bool header() {
        std::uint8_t h[8];
        if (!in_.read(h, 8)) return false;
        big_ = h[0] == 'M';
        firstDirectory_ = u32(h + 4);
        return true;
    }
    std::uint32_t firstDirectory() const { return firstDirectory_; }
    // Both decoders follow the order found by header(), so header() must run first. For example,
    // bytes 01 02 give 0x0102 big-endian and 0x0201 little-endian.
    std::uint16_t u16(const std::uint8_t* p) const {
        return static_cast<std::uint16_t>(big_ ? (p[0] << 8) | p[1] : p[0] | (p[1] << 8));
    }
    std::uint32_t u32(const std::uint8_t* p) const {
        return big_ ? (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]
                    : p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    bool bigEndian() const { return big_; }
    // Value i of an entry of SHORT or LONG values (inline or at its offset).
    bool value(const Entry& e, std::uint32_t i, std::uint32_t& out) {
        // Width of one value: 1 for BYTE, 2 for SHORT and 4 for LONG. Any other type, or an index
        // past count, makes the call fail, so callers use their fallback instead.
        const std::size_t size = e.type == 3 ? 2 : e.type == 4 ? 4 : e.type == 1 ? 1 : 0;
        if (size == 0 || i >= e.count) return false;
        std::uint8_t b[4];
        // Values totalling four bytes or fewer are inline in raw. A SHORT entry with count 2 is
        // inline, while one with count 3 (6 bytes) is read at the offset plus i times the width,
        // which moves the file position.
        if (size * e.count <= 4) {
            std::copy_n(e.raw + i * size, size, b);
        } else {
            if (!in_.seek(static_cast<std::uint64_t>(e.valueOrOffset) + i * size) || !in_.read(b, size)) return false;
        }
        out = size == 1 ? b[0] : size == 2 ? u16(b) : u32(b);
        return true;
    }

private:
    FileReader& in_;
    bool big_ = false;
    std::uint32_t firstDirectory_ = 0;
};

// PackBits from `in` (n bytes) into `out` (exactly `want` bytes); false when they do not match.
bool unpackBits(const std::uint8_t* in, std::size_t n, std::uint8_t* out, std::size_t want) {
    // Walks the control bytes until out is full or in runs out; a literal or a run that would pass
    // the end of either buffer fails at once.
    std::size_t i = 0, o = 0;
    while (o < want && i < n) {
        const auto header = static_cast<std::int8_t>(in[i++]);
        // A control byte from 0 to 127 copies the next control+1 bytes literally; for example,
        // 0x02 copies three bytes.
        if (header >= 0) {
            const std::size_t count = static_cast<std::size_t>(header) + 1;
            if (i + count > n || o + count > want) return false;
            std::copy_n(in + i, count, out + o);
            i += count;
            o += count;
        } else if (header != -128) {
            // A control byte from -1 to -127 repeats the next byte 1-control times, so -2 gives
            // three copies. A control byte of -128 falls through both branches and is passed over.
            const std::size_t count = static_cast<std::size_t>(1 - header);
            if (i >= n || o + count > want) return false;
            std::fill_n(out + o, count, in[i++]);
            o += count;
        }
    }
    // Success needs exactly want bytes; any input left over after that is ignored.
    return o == want;
}

// Names the compression for refusal messages; unknown schemes are shown by their bare number.
std::string compressionName(std::uint32_t scheme) {
    switch (scheme) {
        case 5:
            return "LZW";
        case 7:
            return "JPEG";
        case 8:
        case 32946:
            return "Deflate";
        case 34925:
            return "LZMA";
        case 50000:
            return "Zstandard";
        default:
            return "scheme " + std::to_string(scheme);
    }
}

}  // namespace

// Each refusal returns early with only format and problem set. Width, height and channels are
// filled in only when every strip has been converted.
ForeignImage readTiff(FileReader& in, const ForeignStaging& staging) {
    ForeignImage image;
    image.format = ForeignFormat::Tiff;
    auto refuse = [&](std::string problem) {
        image.problem = std::move(problem);
        return image;
    };
    TiffFile tiff(in);
    // Only the first directory is read, so later images in the file are never seen.
    if (!tiff.header() || !in.seek(tiff.firstDirectory())) return refuse("a TIFF file without an image directory");
    std::uint8_t countBytes[2];
    if (!in.read(countBytes, 2)) return refuse("a TIFF file without an image directory");
    const std::uint16_t entries = tiff.u16(countBytes);
    if (entries == 0 || entries > kMostEntries) return refuse("a TIFF file with a damaged image directory");

    // Entries are stored by their tag's position in kTags; a tag repeated in the directory
    // overwrites the earlier entry.
    std::array<Entry, 16> wanted{};
    std::array<bool, 16> present{};
    constexpr std::array<std::uint16_t, 12> kTags{
        kImageWidth,      kImageLength,  kBitsPerSample,   kCompression,         kPhotometric, kStripOffsets,
        kSamplesPerPixel, kRowsPerStrip, kStripByteCounts, kPlanarConfiguration, kTileWidth,   kSampleFormat};
    // Each 12-byte entry holds tag, type, count and value-or-offset, and the entries are read one
    // after another. No value lookup may seek until this loop ends, because a seek would move the
    // read position.
    for (std::uint16_t i = 0; i < entries; ++i) {
        std::uint8_t e[12];
        if (!in.read(e, 12)) return refuse("a TIFF file with a damaged image directory");
        const std::uint16_t tag = tiff.u16(e);
        const auto slot = std::find(kTags.begin(), kTags.end(), tag);
        if (slot == kTags.end()) continue;
        Entry& entry = wanted[static_cast<std::size_t>(slot - kTags.begin())];
        entry.type = tiff.u16(e + 2);
        entry.count = tiff.u32(e + 4);
        entry.valueOrOffset = tiff.u32(e + 8);
        std::copy_n(e + 8, 4, entry.raw);
        present[static_cast<std::size_t>(slot - kTags.begin())] = true;
    }
    // Returns a tag's value at index, or fallback when the tag is absent or its value cannot be
    // read (wrong type, index past count, or a failed read).
    auto get = [&](Tag tag, std::uint32_t fallback, std::uint32_t index = 0) {
        const auto slot = static_cast<std::size_t>(std::find(kTags.begin(), kTags.end(), tag) - kTags.begin());
        std::uint32_t v = fallback;
        if (present[slot] && !tiff.value(wanted[slot], index, v)) v = fallback;
        return v;
    };
    // Points into wanted when the tag is present and gives null otherwise; it is used where the
    // tag's presence itself matters.
    auto entryOf = [&](Tag tag) -> const Entry* {
        const auto slot = static_cast<std::size_t>(std::find(kTags.begin(), kTags.end(), tag) - kTags.begin());
        return present[slot] ? &wanted[slot] : nullptr;
    };

    // Missing tags take these fallbacks: one sample of 1 bit, no compression, black-is-zero grey,
    // one plane and unsigned integers. The 1-bit fallback is refused below.
    const std::uint32_t width = get(kImageWidth, 0), height = get(kImageLength, 0);
    const std::uint32_t samples = get(kSamplesPerPixel, 1), bits = get(kBitsPerSample, 1);
    const std::uint32_t compression = get(kCompression, 1), photometric = get(kPhotometric, 1);
    const std::uint32_t planar = get(kPlanarConfiguration, 1), sampleFormat = get(kSampleFormat, 1);
    // Photometric 2 is RGB with three colour channels. Kinds 0 and 1 are grey, and kind 0,
    // white-is-zero, is inverted during conversion.
    const std::uint32_t colourChannels = photometric == 2 ? 3 : 1;
    const std::string what = std::string("a TIFF ") + (colourChannels == 3 ? "colour" : "grey") + " image";
    if (std::string problem = sizeProblem(what, width, height); !problem.empty()) return refuse(problem);
    if (entryOf(kTileWidth)) return refuse(what + " in tiles; images in strips can be read");
    if (photometric > 2)
        return refuse("a TIFF image of photometric kind " + std::to_string(photometric) +
                      "; grey and RGB images can be read");
    if ((bits != 8 && bits != 16) || sampleFormat != 1)
        return refuse(what + " of " + std::to_string(bits) + "-bit" + (sampleFormat == 3 ? " float" : "") +
                      " samples; 8 and 16-bit integer samples can be read");
    // Channels after the first must have the first channel's depth, and at most four samples are
    // checked. A BitsPerSample entry with a single value makes get fall back to bits, so such an
    // entry passes.
    for (std::uint32_t s = 1; s < std::min<std::uint32_t>(samples, 4); ++s)
        if (get(kBitsPerSample, bits, s) != bits) return refuse(what + " whose channels differ in depth");
    // One extra sample is allowed and skipped during conversion: grey takes 1 or 2 samples, RGB
    // takes 3 or 4.
    if (samples < colourChannels || samples > colourChannels + 1)
        return refuse(what + " of " + std::to_string(samples) + " samples a pixel");
    if (planar != 1) return refuse(what + " stored plane by plane; interleaved samples can be read");
    // 32773 is PackBits.
    if (compression != 1 && compression != 32773)
        return refuse(what + " compressed with " + compressionName(compression) +
                      "; uncompressed and PackBits images can be read");

    const Entry* offsets = entryOf(kStripOffsets);
    const Entry* counts = entryOf(kStripByteCounts);
    // A missing RowsPerStrip means one strip for the whole image, and the clamp keeps the value
    // within 1 to height. For example, height 100 with 30 rows per strip gives (100+29)/30 = 4
    // strips, the last holding 10 rows.
    const std::uint32_t rowsPerStrip = std::clamp<std::uint32_t>(get(kRowsPerStrip, height), 1, height);
    const std::uint32_t strips = (height + rowsPerStrip - 1) / rowsPerStrip;
    // Uncompressed strips need no byte counts, since their size follows from the row size;
    // PackBits strips do need them.
    if (!offsets || offsets->count < strips || strips > kMostStrips || (compression != 1 && !counts))
        return refuse(what + " without its strip table");
    // The whole strip table is read before any pixel data, because each value lookup may seek.
    std::array<std::uint32_t, kMostStrips> stripOffset{}, stripBytes{};
    for (std::uint32_t s = 0; s < strips; ++s)
        if (!tiff.value(*offsets, s, stripOffset[s]) || (counts && !tiff.value(*counts, s, stripBytes[s])))
            return refuse(what + " with a damaged strip table");

    const std::size_t bytesPerSample = bits / 8;
    // Bytes in one stored row, including any skipped extra sample; for example, 100 RGBA pixels of
    // 16 bits take 100*4*2 = 800 bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * samples * bytesPerSample;
    std::uint8_t* rows = staging.scratch;  // one strip of rows, unpacked
    // The scratch buffer is split in halves, with packed bytes in the upper half and unpacked rows
    // in the lower half, so unpacking never overwrites its own input.
    std::uint8_t* packed = staging.scratch + staging.scratchBytes / 2;
    const std::size_t room = staging.scratchBytes / 2;
    for (std::uint32_t s = 0; s < strips; ++s) {
        // first is the strip's top row, and n is cut short on the last strip (10 rows in the
        // 100-row example).
        const std::uint32_t first = s * rowsPerStrip, n = std::min(rowsPerStrip, height - first);
        const std::size_t want = rowBytes * n;
        const std::size_t stored = compression == 1 ? want : stripBytes[s];
        // The strip's end is checked against the file length in 64 bits, so an offset near the
        // 32-bit limit cannot wrap.
        if (static_cast<std::uint64_t>(stripOffset[s]) + stored > in.length())
            return refuse(truncatedProblem(what, in.length(), static_cast<std::uint64_t>(stripOffset[s]) + stored));
        if (!in.seek(stripOffset[s])) return refuse(truncatedProblem(what, in.length(), stripOffset[s]));
        // An uncompressed strip is read a row at a time, so any strip size goes.
        if (compression != 1) {
            // A PackBits strip is unpacked whole, so both its packed size and its unpacked size
            // must fit in half the scratch buffer.
            if (want > room || stored > room) return refuse(what + " in strips too large to read");
            if (!in.read(packed, stored) || !unpackBits(packed, stored, rows, want))
                return refuse(what + " whose PackBits data is damaged");
        }
        for (std::uint32_t r = 0; r < n; ++r) {
            // Uncompressed rows are read one at a time into the start of the scratch buffer; an
            // unpacked strip is indexed row by row instead.
            const std::uint8_t* src = compression == 1 ? rows : rows + r * rowBytes;
            if (compression == 1 && !in.read(rows, rowBytes))
                return refuse(truncatedProblem(what, in.length(), stripOffset[s] + want));
            const std::size_t at = static_cast<std::size_t>(first + r) * width;
            for (std::uint32_t x = 0; x < width; ++x) {
                for (std::uint32_t c = 0; c < colourChannels; ++c) {
                    const std::uint8_t* p = src + (static_cast<std::size_t>(x) * samples + c) * bytesPerSample;
                    // 8-bit samples are multiplied by 257, so 255 becomes 65535; 16-bit samples
                    // are decoded in the file's byte order.
                    std::uint16_t v = bits == 8 ? static_cast<std::uint16_t>(p[0] * 257) : tiff.u16(p);
                    // White-is-zero grey is turned round, so 0 becomes 65535.
                    if (photometric == 0) v = static_cast<std::uint16_t>(65535 - v);
                    // Each output plane is addressed as image row times width plus x, with no
                    // padding between rows.
                    staging.planes[c][at + x] = v;
                }
            }
        }
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.channels = static_cast<int>(colourChannels);
    return image;
}

}  // namespace vesperin
