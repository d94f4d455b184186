/*
 * Checks the colour anti-alias against reference::antiAlias bit for bit on every available
 * instruction set, and checks that it keeps the three-pixel border, refuses a grey image and shows
 * one progress title.
 */
#include <gtest/gtest.h>

#include <random>

#include "colour_reference.h"
#include "processing/colour_synthesis.h"
#include "processing_fixture.h"

namespace vesperin::testing {

namespace {

// planes is a reference to the workspace's colour planes, so paint writes straight into what
// antiAlias works on.
class AntiAliasTest : public ProcessingTest {
protected:
    NoProgress none;
    std::array<Plane16, 3>& planes = ws.images.colourPlanes;

    // Noise, flat patches, lone white and black pixels, and values at the top
    // of the range where the low 8 bits of the detail can pass 65,535.
    void paint(unsigned seed) {
        std::mt19937 gen(seed);
        for (std::size_t c = 0; c < 3; ++c)
            for (std::size_t i = 0; i < 436160; ++i) {
                const std::size_t x = i % 752, y = i / 752;
                std::uint16_t v = static_cast<std::uint16_t>(gen());
                // 40-pixel squares cycle in diagonal bands of three: one band near 65,535, one
                // flat at 20,000 plus (x x c) % 7, which is 0 throughout plane 0, and one band
                // left as noise.
                if ((x / 40 + y / 40) % 3 == 0) v = static_cast<std::uint16_t>(65535 - (gen() % 400));
                if ((x / 40 + y / 40) % 3 == 1) v = static_cast<std::uint16_t>(20000 + (x * c) % 7);
                planes[c][i] = v;
            }
    }
};

TEST_F(AntiAliasTest, MatchesThePlainThreePassesBitForBitOnEverySet) {
    for (unsigned seed : {1u, 2u}) {
        paint(seed);
        ws.image.colourImage = true;
        // Each instruction set starts again from this copy, since antiAlias rewrites the planes in
        // place.
        const auto painted = planes;
        std::array<std::vector<std::uint16_t>, 3> expected;
        // Only the frame's 752 x 580 = 436,160 pixels are copied, and the comparison below checks
        // the same range.
        for (std::size_t c = 0; c < 3; ++c) expected[c].assign(planes[c].begin(), planes[c].begin() + 436160);
        reference::antiAlias(expected);
        for (InstructionSet set : availableInstructionSets()) {
            planes = painted;
            ASSERT_EQ(antiAlias(ws, none, set), AntiAliasResult::Done);
            for (std::size_t c = 0; c < 3; ++c)
                for (std::size_t i = 0; i < 436160; ++i)
                    ASSERT_EQ(planes[c][i], expected[c][i])
                        << instructionSetName(set) << " plane " << c << " x " << i % 752 << " y " << i / 752;
        }
    }
}

TEST_F(AntiAliasTest, KeepsTheThreePixelBorder) {
    paint(3);
    ws.image.colourImage = true;
    const auto before = planes;
    antiAlias(ws, none);
    for (std::size_t c = 0; c < 3; ++c)
        for (int y = 0; y < 580; ++y)
            for (int x = 0; x < 752; ++x) {
                // x 3 to 748 and y 3 to 576 are the pixels the reference passes rewrite;
                // everything outside them must be untouched.
                if (x >= 3 && x <= 748 && y >= 3 && y <= 576) continue;
                const auto i = static_cast<std::size_t>(x + 752 * y);
                ASSERT_EQ(planes[c][i], before[c][i]) << x << "," << y;
            }
    // Guards against a pass that did nothing, which would also keep the border.
    EXPECT_NE(planes[0], before[0]);
}

TEST_F(AntiAliasTest, RefusesAGreyImage) {
    paint(4);
    const auto before = planes;
    EXPECT_EQ(antiAlias(ws, none), AntiAliasResult::NotColour);
    EXPECT_EQ(planes, before);
}

TEST_F(AntiAliasTest, ShowsItsProgressTitle) {
    struct Titles : Progress {
        std::vector<std::string> titles;
        int last = 0;
        void begin(const std::string& t) override { titles.push_back(t); }
        void step(int done, int) override { last = done; }
    } progress;
    ws.image.colourImage = true;
    antiAlias(ws, progress);
    ASSERT_EQ(progress.titles.size(), 1u);
    EXPECT_EQ(progress.titles[0], "ANTI-ALIAS PROGRESS");
    // The last step reported is (3 + 2 x 574) / 4 = 287; 574 is the number of rows from 3 to 576.
    EXPECT_EQ(progress.last, (3 + 2 * 574) / 4);
}

}  // namespace

}  // namespace vesperin::testing
