// The display path's byte loops on every instruction set the processor has,
// against the plain rules, on random bytes with the edge values and on lengths
// that leave every kind of tail.

#include "core/display_stretch_kernel.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/display_stretch.h"
#include "core/swap_file.h"
#include "support/test_platform.h"

namespace vesperin {
namespace {

// Lengths 63, 64 and 65 straddle a 64-element boundary, and 127 is one short of two such blocks. A
// kernel that works in whole blocks must therefore also finish each kind of remainder, and 0
// checks that an empty call touches nothing.
const std::size_t kLengths[] = {0, 1, 63, 64, 65, 127, 16384, 436160};

// Every 61st byte is overwritten with an edge value picked by its index mod 9. Since 61 leaves 7
// mod 9, the stamps at 0, 61, 122 and 183 take 0, 254, 252 and 127, and all nine edges appear once
// n passes 488.
std::vector<std::uint8_t> randomBytes(std::size_t n, std::mt19937& gen) {
    std::uniform_int_distribution<int> any(0, 255);
    std::vector<std::uint8_t> v(n);
    for (auto& b : v) b = static_cast<std::uint8_t>(any(gen));
    static const std::uint8_t edges[] = {0, 1, 2, 127, 128, 252, 253, 254, 255};
    for (std::size_t i = 0; i < n; i += 61) v[i] = edges[i % 9];
    return v;
}

TEST(DisplayKernels, ReduceScanAndMapMatchThePlainRulesOnEverySet) {
    static constexpr auto reduce = VESPERIN_SIMD_KERNELS(reduceToHighBytes);
    static constexpr auto scan = VESPERIN_SIMD_KERNELS(scanDisplayBytes);
    static constexpr auto mapBytes = VESPERIN_SIMD_KERNELS(mapDisplayBytes);
    std::mt19937 gen(5);
    std::uniform_int_distribution<int> any16(0, 65535);
    for (InstructionSet set : availableInstructionSets()) {
        SCOPED_TRACE(std::string(instructionSetName(set)));
        for (std::size_t n : kLengths) {
            std::vector<std::uint16_t> raw(n);
            for (auto& v : raw) v = static_cast<std::uint16_t>(any16(gen));
            // Input 0 and 255 give high byte 0 and 65535 gives 255, so both ends of the output
            // range are checked whenever n is at least 3.
            if (n > 2) raw[0] = 0, raw[1] = 65535, raw[2] = 255;
            std::vector<std::uint8_t> reduced(n + 1, 77);
            reduce.on(set)(raw.data(), reduced.data(), n);
            for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(reduced[i], raw[i] >> 8) << n << " at " << i;
            EXPECT_EQ(reduced[n], 77);

            std::vector<std::uint8_t> bytes = randomBytes(n, gen);
            // The variants must run in this order because each fill overwrites bytes, so the drawn
            // bytes have to be scanned before the first fill.
            for (int variant = 0; variant < 3; ++variant) {
                // All bytes as drawn, then none below 253 or of at least 1.
                if (variant == 1) std::fill(bytes.begin(), bytes.end(), 254);
                if (variant == 2) std::fill(bytes.begin(), bytes.end(), 0);
                // Starting at 0 and 255 gives the expected result when no byte qualifies: variant
                // 1 leaves maximum 0, and variant 2 and an empty input leave minimum 255.
                int maximum = 0, minimum = 255;
                for (std::uint8_t b : bytes) {
                    if (b < 253 && b > maximum) maximum = b;
                    if (b >= 1 && b < minimum) minimum = b;
                }
                const DisplayRange range = scan.on(set)(bytes.data(), n);
                EXPECT_EQ(range.maximum, maximum) << n << " variant " << variant;
                EXPECT_EQ(range.minimum, minimum) << n << " variant " << variant;
            }

            // Each entry keeps the low byte of a random 16-bit draw, so the map is a random byte
            // table with repeats.
            std::vector<std::uint8_t> map(256);
            for (auto& m : map) m = static_cast<std::uint8_t>(any16(gen));
            bytes = randomBytes(n, gen);
            bytes.push_back(99);
            const std::vector<std::uint8_t> before = bytes;
            mapBytes.on(set)(bytes.data(), n, map.data());
            for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(bytes[i], map[before[i]]) << n << " at " << i;
            EXPECT_EQ(bytes[n], 99);
        }
    }
}

TEST(DisplayKernels, EveryByteValueGoesThroughEachPieceOfTheMap) {
    static constexpr auto mapBytes = VESPERIN_SIMD_KERNELS(mapDisplayBytes);
    std::vector<std::uint8_t> map(256);
    // Because 37 is odd, v*37+11 mod 256 gives 256 distinct outputs and any wrong lookup shows;
    // for example, 7 maps to 270 mod 256 = 14.
    for (int v = 0; v < 256; ++v) map[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v * 37 + 11);
    for (InstructionSet set : availableInstructionSets()) {
        std::vector<std::uint8_t> bytes(1024);
        // Because 7 is odd, i*7 mod 256 runs through all 256 values four times across the 1024
        // bytes.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
        const std::vector<std::uint8_t> before = bytes;
        mapBytes.on(set)(bytes.data(), bytes.size(), map.data());
        for (std::size_t i = 0; i < bytes.size(); ++i)
            ASSERT_EQ(bytes[i], map[before[i]]) << instructionSetName(set) << " at " << i;
    }
}

// The display file swaps names with its spare: the new file under the real
// name, the previous one as the next spare; a failed write touches neither name.
TEST(SwapFile, TheDisplayFileSwapsWithItsSpare) {
    testing::TempDir dir;
    const auto target = dir.path() / "zavuzozud.bmp";
    const auto spare = spareFilePath(target);
    EXPECT_EQ(spare, dir.path() / ".zavuzozud.bmp.spare");
    // Each save uses a fresh writer and succeeds only if open, write and commit all succeed,
    // stopping at the first failure.
    auto save = [&](const std::string& bytes) {
        SwapFileWriter out(target);
        return out.open() && out.write(bytes.data(), bytes.size()) && out.commit();
    };
    ASSERT_TRUE(save("first, the longest of them"));
    EXPECT_EQ(testing::readFile(target), "first, the longest of them");
    ASSERT_TRUE(save("second"));
    EXPECT_EQ(testing::readFile(target), "second");
    EXPECT_EQ(testing::readFile(spare), "first, the longest of them");
    ASSERT_TRUE(save("third"));
    EXPECT_EQ(testing::readFile(target), "third");
    EXPECT_EQ(testing::readFile(spare), "second");
    {
        // This writer goes out of scope without a commit, so the target must still read as the
        // last committed text.
        SwapFileWriter out(target);
        ASSERT_TRUE(out.open());
        ASSERT_TRUE(out.write("abandoned", 9));
    }
    EXPECT_EQ(testing::readFile(target), "third");
}

}  // namespace
}  // namespace vesperin
