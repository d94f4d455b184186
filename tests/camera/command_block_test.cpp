// Every command block byte for byte, and the box's view of them.

#include <gtest/gtest.h>

#include "camera/command_block.h"

namespace vesperin {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes only the byte count the encoder returned, so the comparison covers exactly the bytes that
// would be sent.
Bytes sent(const CommandBlockBytes& block, int count) { return Bytes(block.begin(), block.begin() + count); }

// Every block starts with a request byte and a command code. The camera index sits at byte 4
// (guider 0x01) and a length at byte 6. Window fields are little-endian 16-bit x, y, width,
// height, then the binning bytes: 752 is written F0 02 and 290 is written 22 01. Read delays
// follow in little-endian: 1000 ms is E8 03.
TEST(CommandBlock, EachCommandIsSentAsTheBoxExpects) {
    CommandBlockBytes b{};
    const ImageWindow field{0, 0, 752, 290, 1, 1};
    const ImageWindow binned{0, 0, 752, 290, 2, 1};
    const ImageWindow focus{312, 80, 128, 128, 1, 1};
    int n = encodeSynchronise(b);
    EXPECT_EQ(sent(b, n), (Bytes{0x40, 0x00, 0, 0, 0, 0, 0x01, 0, 0x00}));
    n = encodeClear(b, kClearFull, kMainCamera);
    EXPECT_EQ(sent(b, n), (Bytes{0x40, 0x01, 0, 0, 0, 0, 0, 0}));
    n = encodeClear(b, kClearKeep, kGuiderCamera);
    EXPECT_EQ(sent(b, n), (Bytes{0x40, 0x01, 0x08, 0, 0x01, 0, 0, 0}));
    n = encodeModelQuery(b);
    EXPECT_EQ(sent(b, n), (Bytes{0xC0, 0x0E, 0, 0, 0, 0, 0x02, 0}));
    n = encodeDelayedRead(b, kFieldFirst, kMainCamera, field, 1000);
    EXPECT_EQ(sent(b, n), (Bytes{0x40, 0x02, 0x01, 0, 0, 0, 0x0E, 0, 0, 0, 0, 0, 0xF0, 0x02, 0x22, 0x01, 1, 1,
                                 0xE8, 0x03, 0, 0}));  // length 14: two bytes past the delay
    n = encodeImmediateRead(b, kFieldBoth, kMainCamera, binned);
    EXPECT_EQ(sent(b, n),
              (Bytes{0x40, 0x03, 0x03, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0, 0xF0, 0x02, 0x22, 0x01, 2, 1}));
    n = encodeDelayedRead(b, kFieldSecond, kMainCamera, focus, 250);
    EXPECT_EQ(sent(b, n), (Bytes{0x40, 0x02, 0x02, 0, 0, 0, 0x0E, 0, 0x38, 0x01, 0x50, 0, 0x80, 0, 0x80, 0, 1, 1,
                                 0xFA, 0x00, 0, 0}));
    n = encodeImmediateRead(b, kFieldBoth, kGuiderCamera, ImageWindow{0, 0, 500, 290, 1, 1});
    EXPECT_EQ(sent(b, n), (Bytes{0x40, 0x03, 0x03, 0, 0x01, 0, 0x0A, 0, 0, 0, 0, 0, 0xF4, 0x01, 0x22, 0x01, 1, 1}));
    n = encodeGuidePort(b, kGuideNorth | kGuideEast);
    EXPECT_EQ(sent(b, n), (Bytes{0x40, 0x09, 0x0C, 0, 0, 0, 0, 0}));
    // The serial text fits, so the optional is known to hold a count.
    n = *encodeSerialWrite(b, 1, "#:RG#");
    EXPECT_EQ(sent(b, n), (Bytes{0x40, 0x0A, 0, 0, 0x01, 0, 0x05, 0, '#', ':', 'R', 'G', '#'}));
    n = encodeSerialRead(b, 0, 33);
    EXPECT_EQ(sent(b, n), (Bytes{0x40, 0x0B, 0, 0, 0, 0, 0x21, 0}));
}

// Each encoder zeroes a fixed prefix of the block before writing: 8 bytes for a clear, 24 for
// synchronise, 64 for a delayed read. Bytes past that prefix keep the 0xAA fill.
TEST(CommandBlock, ZeroesOnlyWhatTheCommandZeroes) {
    CommandBlockBytes b{};
    b.fill(0xAA);
    encodeClear(b, kClearKeep, kMainCamera);  // 8 bytes zeroed: the rest is left as it was
    EXPECT_EQ(b[8], 0xAA);
    encodeSynchronise(b);  // 24 zeroed
    EXPECT_EQ(b[23], 0);
    EXPECT_EQ(b[24], 0xAA);
    encodeDelayedRead(b, 1, 0, ImageWindow{}, 0);  // 64 zeroed
    EXPECT_EQ(b[63], 0);
}

TEST(CommandBlock, SerialTextMustFitTheBlock) {
    CommandBlockBytes b{};
    // 8 header bytes plus 56 text bytes make 64. One more character is refused with an empty
    // optional, and the block is left exactly as it was.
    EXPECT_TRUE(encodeSerialWrite(b, 0, std::string(56, 'x')).has_value());
    b.fill(0x55);
    EXPECT_FALSE(encodeSerialWrite(b, 0, std::string(57, 'x')).has_value());
    EXPECT_EQ(b[0], 0x55);  // nothing written
}

TEST(CommandBlock, DecodesWhatTheEncodersWrite) {
    CommandBlockBytes b{};
    // A round trip: the window, selector, camera index and delay written by the encoder come back
    // unchanged from decodeCommand.
    int n = encodeDelayedRead(b, 0x83, 1, ImageWindow{10, 20, 128, 64, 2, 1}, 700);
    auto c = decodeCommand(b.data(), static_cast<std::size_t>(n));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->code, 2);
    EXPECT_EQ(c->value, 0x83);
    EXPECT_EQ(c->index, 1);
    EXPECT_EQ(c->window.x, 10);
    EXPECT_EQ(c->window.y, 20);
    EXPECT_EQ(c->window.width, 128);
    EXPECT_EQ(c->window.height, 64);
    EXPECT_EQ(c->window.horizontalBinning, 2);
    EXPECT_EQ(c->delayMs, 700);
    // Seven bytes is shorter than the 8-byte header every encoded block carries, so decoding
    // fails.
    EXPECT_FALSE(decodeCommand(b.data(), 7));
}

}  // namespace
}  // namespace vesperin
