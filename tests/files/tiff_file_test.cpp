/*
 * Checks the TIFF files that writeTiff produces in its four variants: mono or colour, at 8 or 16
 * bits. The first test walks the whole layout. It covers the little-endian header, the 13-entry
 * directory at offset 8, the two resolution rationals, the strip offset and count tables, the
 * pixel data and, for colour, the trailing bits-per-sample triple. The other tests check how
 * pixels are converted and that a failed write leaves the old file in place.
 */
#include "files/tiff_file.h"
#include "files_fixture.h"

namespace vesperin::testing {
namespace {

using TiffTest = FilesTest;

// One 12-byte directory entry. value holds the entry's single value, or the file offset of its
// data when the data does not fit in four bytes (for example 170, 178 and 186).
struct Entry {
    std::uint16_t tag, type;
    std::uint32_t count, value;
};

// The directory of each variant, written out entry by entry.
std::vector<Entry> expectedDirectory(TiffVariant v) {
    const bool colour = v == TiffVariant::Colour8 || v == TiffVariant::Colour16;
    const bool sixteen = v == TiffVariant::Mono16 || v == TiffVariant::Colour16;
    // Colour has three bits-per-sample values, which do not fit in the entry, so value is their
    // offset: the last 6 bytes of the file (1308792 - 6 and 2617232 - 6).
    const std::uint32_t bits = v == TiffVariant::Colour8 ? 1308786 : v == TiffVariant::Colour16 ? 2617226 : sixteen ? 16 : 8;
    // 580 rows split as 20 strips of 29 rows for Colour8 and 10 strips of 58 rows otherwise,
    // matching the rows-per-strip entry.
    const std::uint32_t strips = v == TiffVariant::Colour8 ? 20 : 10;
    // Strip counts are SHORTs for 8-bit files and LONGs for 16-bit ones; every 16-bit strip (87232
    // or 261696 bytes) is above 65535.
    return {{254, 4, 1, 0},
            {256, 3, 1, 752},
            {257, 3, 1, 580},
            {258, 3, colour ? 3u : 1u, bits},
            {259, 3, 1, 1},
            {262, 3, 1, colour ? 2u : 1u},
            {273, 4, strips, 186},
            {277, 3, 1, colour ? 3u : 1u},
            {278, 4, 1, v == TiffVariant::Colour8 ? 29u : 58u},
            {279, static_cast<std::uint16_t>(sixteen ? 4 : 3), strips, v == TiffVariant::Colour8 ? 266u : 226u},
            {282, 5, 1, 170},
            {283, 5, 1, 178},
            {296, 3, 1, 3}};
}

TEST_F(TiffTest, EveryVariantByteForByte) {
    // dataStart is 186 plus 4 bytes per strip offset plus 2 or 4 per strip count: Mono8 gives 186
    // + 40 + 20 = 246 and Colour8 gives 186 + 80 + 40 = 306. stripBytes is rows per strip times
    // row bytes, for example 58 x 752 = 43616. length is dataStart plus all strips, plus 6 for
    // colour: 246 + 436160 = 436406.
    struct Case {
        bool colour, sixteen;
        TiffVariant variant;
        std::uint64_t length;
        std::uint32_t dataStart, stripBytes, strips, yDenominator;
    } cases[] = {{false, false, TiffVariant::Mono8, 436406, 246, 43616, 10, 6},
                 {true, false, TiffVariant::Colour8, 1308792, 306, 65424, 20, 6},
                 {false, true, TiffVariant::Mono16, 872586, 266, 87232, 10, 4},
                 {true, true, TiffVariant::Colour16, 2617232, 266, 261696, 10, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.variant));
        ASSERT_EQ(writeTiff(ws(), file("t.TIF"), c.colour, c.sixteen), TiffResult::Ok);
        const std::string b = readFile(file("t.TIF"));
        ASSERT_EQ(b.size(), c.length);
        EXPECT_EQ(b.substr(0, 8), std::string("II\x2a\0\x08\0\0\0", 8));
        EXPECT_EQ(le16(b, 8), 13);
        const auto dir = expectedDirectory(c.variant);
        for (std::size_t i = 0; i < dir.size(); ++i) {
            // Entries follow the 2-byte entry count at offset 8.
            const std::size_t at = 10 + 12 * i;
            EXPECT_EQ(le16(b, at), dir[i].tag);
            EXPECT_EQ(le16(b, at + 2), dir[i].type) << dir[i].tag;
            EXPECT_EQ(le32(b, at + 4), dir[i].count) << dir[i].tag;
            EXPECT_EQ(le32(b, at + 8), dir[i].value) << dir[i].tag;  // a single SHORT sits in the low half
        }
        // Offset 166 = 10 + 13 x 12 is just past the last entry, and 0 there means no further
        // directory. The X and Y resolution rationals follow as numerator and denominator pairs at
        // 170 and 178.
        EXPECT_EQ(le32(b, 166), 0u);
        EXPECT_EQ(le32(b, 170), 510u);
        EXPECT_EQ(le32(b, 174), 6u);
        EXPECT_EQ(le32(b, 178), 256u);
        EXPECT_EQ(le32(b, 182), c.yDenominator);
        const bool shortCounts = !c.sixteen;
        const std::size_t countsAt = c.variant == TiffVariant::Colour8 ? 266 : 226;
        for (std::uint32_t i = 0; i < c.strips; ++i) {
            // Strips lie back to back, so strip i starts stripBytes x i after dataStart.
            EXPECT_EQ(le32(b, 186 + 4 * i), c.dataStart + c.stripBytes * i);
            EXPECT_EQ(shortCounts ? le16(b, countsAt + 2 * i) : le32(b, countsAt + 4 * i), c.stripBytes);
        }
        if (c.colour) {
            for (int k = 0; k < 3; ++k) EXPECT_EQ(le16(b, b.size() - 6 + 2 * k), c.sixteen ? 16 : 8);
        }
        // tiffHead builds exactly the bytes that come before the pixel data.
        EXPECT_EQ(tiffHead(c.variant).size(), c.dataStart);
    }
}

TEST_F(TiffTest, MonoDataHighBytesAndLittleEndianSixteen) {
    auto& raw = ws().images.rawFrameBuffer;
    std::fill(raw.begin(), raw.end(), 40000);
    // Index 753 is row 1, column 1.
    raw[753] = 0x12AB;
    ASSERT_EQ(writeTiff(ws(), file("m8.TIF"), false, false), TiffResult::Ok);
    std::string b = readFile(file("m8.TIF"));
    // 8-bit mono keeps the high byte: 40000 / 256 = 156.25 gives 156 (0x9c), and 0x12AB gives
    // 0x12.
    EXPECT_EQ(static_cast<std::uint8_t>(b[246]), 156);
    EXPECT_EQ(static_cast<std::uint8_t>(b[246 + 753]), 0x12);
    // Nothing but pixel data follows in a mono file.
    EXPECT_EQ(b.find_first_not_of('\x9c', 246 + 754), std::string::npos);
    ASSERT_EQ(writeTiff(ws(), file("m16.TIF"), false, true), TiffResult::Ok);
    b = readFile(file("m16.TIF"));
    // 16-bit mono keeps the full value, low byte first.
    EXPECT_EQ(le16(b, 266), 40000);
    EXPECT_EQ(le16(b, 266 + 2 * 753), 0x12AB);
}

TEST_F(TiffTest, EightBitColourTurnsTheDisplayTopRowFirstAndRgb) {
    auto& bgr = ws().images.colourDisplayBuffer;
    const std::size_t bottomRowOfBuffer = 579 * 752 * 3;  // the image's top row
    bgr[bottomRowOfBuffer + 0] = 1;                        // blue
    bgr[bottomRowOfBuffer + 1] = 2;                        // green
    bgr[bottomRowOfBuffer + 2] = 3;                        // red
    bgr[0] = 9;                                            // blue of the image's bottom-left pixel
    ASSERT_EQ(writeTiff(ws(), file("c8.TIF"), true, false), TiffResult::Ok);
    const std::string b = readFile(file("c8.TIF"));
    // The buffer's last row is written first, at 306, with its blue, green, red bytes turned to
    // red, green, blue.
    EXPECT_EQ(b.substr(306, 3), std::string("\x03\x02\x01", 3));
    // Buffer row 0 becomes the file's last row, and its blue byte lands third in the pixel.
    EXPECT_EQ(static_cast<std::uint8_t>(b[306 + 579 * 752 * 3 + 2]), 9);
}

TEST_F(TiffTest, SixteenBitColourScalingCases) {
    auto& im = ws().images;
    // Sets one pixel's luminance and its red, blue and green planes, in that argument order.
    auto pixel = [&](std::size_t i, std::uint16_t l, std::uint16_t r, std::uint16_t bl, std::uint16_t g) {
        im.rawFrameBuffer[i] = l;
        im.colourPlanes[kRed][i] = r;
        im.colourPlanes[kBlue][i] = bl;
        im.colourPlanes[kGreen][i] = g;
    };
    ws().settings.colourSaturation = 1;  // e = 1: channels are L x share of the largest plane
    pixel(0, 65535, 1, 2, 3);            // saturated luminance: all channels full
    pixel(1, 1000, 100, 50, 200);
    pixel(2, 1000, 0, 0, 0);             // no colour: all channels L
    // The planes keep their row order, so this index is read back at the same index in the file.
    pixel(752 * 579, 7, 7, 7, 7);        // bottom-left pixel
    ASSERT_EQ(writeTiff(ws(), file("c16.TIF"), true, true), TiffResult::Ok);
    const std::string b = readFile(file("c16.TIF"));
    auto rgb = [&](std::size_t i) {
        const std::size_t at = 266 + 6 * i;
        return std::array<int, 3>{le16(b, at), le16(b, at + 2), le16(b, at + 4)};
    };
    EXPECT_EQ(rgb(0), (std::array<int, 3>{65535, 65535, 65535}));
    // The largest plane is 200, so red = 1000 x 100 / 200 = 500, green = 1000 and blue = 1000 x 50
    // / 200 = 250.
    EXPECT_EQ(rgb(1), (std::array<int, 3>{500, 1000, 250}));
    EXPECT_EQ(rgb(2), (std::array<int, 3>{1000, 1000, 1000}));
    EXPECT_EQ(rgb(752 * 579), (std::array<int, 3>{7, 7, 7}));

    ws().settings.colourSaturation = 3;  // e = 2: 1000 x (2 x (0.5 - 1) + 1) = 0, green 1000, blue clamps at 0
    ASSERT_EQ(writeTiff(ws(), file("c16.TIF"), true, true), TiffResult::Ok);
    const std::string b3 = readFile(file("c16.TIF"));
    // Bytes 266 + 6 to 266 + 11 are pixel 1's red, green and blue.
    EXPECT_EQ(le16(b3, 266 + 6), 0);
    EXPECT_EQ(le16(b3, 266 + 8), 1000);
    EXPECT_EQ(le16(b3, 266 + 10), 0);
}

TEST_F(TiffTest, FailedWriteLeavesOldFile) {
    writeFile(file("keep.TIF"), "old");
    {
        // The limit lasts only for this block, and the 872586-byte Mono16 file cannot fit in 5000
        // bytes.
        FileSizeLimit limit(5000);
        EXPECT_EQ(writeTiff(ws(), file("keep.TIF"), false, true), TiffResult::Failed);
    }
    EXPECT_EQ(readFile(file("keep.TIF")), "old");
    // No partial or temporary file is left beside the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(env.root()), {}), 2);  // autosave/ and the file
}

}  // namespace
}  // namespace vesperin::testing
