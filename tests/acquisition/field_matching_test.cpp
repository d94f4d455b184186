// Interlaced field matching on synthetic frames whose odd lines (the second
// exposure) stand in a known ratio to the even lines.

#include "acquisition/field_matching.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vesperin {
namespace {

constexpr int kPedestal = 1000;

std::uint16_t& at(Plane16& f, int x, int line) {
    return f[static_cast<std::size_t>(x) + static_cast<std::size_t>(kFullWidth) * static_cast<std::size_t>(line)];
}

// Even lines: a pedestal plus a signal rising across the columns (the same on
// every even line); odd lines: the pedestal plus `ratio` times the signal.
Plane16 framePair(double ratio) {
    Plane16 f(kFrameElements, 0);
    for (int line = 0; line < kFullHeight; line += 2)
        for (int x = 0; x < kFullWidth; ++x) at(f, x, line) = static_cast<std::uint16_t>(kPedestal + 3000 + 60 * x);
    const int bias = fieldBias(f);
    for (int line = 1; line < kFullHeight; line += 2)
        for (int x = 0; x < kFullWidth; ++x)
            at(f, x, line) = static_cast<std::uint16_t>(bias + ratio * (at(f, x, line - 1) - bias));
    return f;
}

// The largest relative difference of the odd pixels of lines 3..575 from the even pixel above.
double largestMismatch(Plane16& f) {
    double worst = 0;
    for (int line = 3; line <= 575; line += 2)
        for (int x = 1; x < kFullWidth; ++x) {
            const double even = at(f, x, line - 1);
            worst = std::max(worst, std::abs(at(f, x, line) - even) / even);
        }
    return worst;
}

TEST(FieldMatching, TheBiasIsEightTenthsOfTheMeanOfLineZeroBelow4000) {
    Plane16 f(kFrameElements, 0);
    for (int x = 0; x < kFullWidth; ++x) at(f, x, 0) = x < 100 ? 1000 : 5000;
    EXPECT_EQ(fieldBias(f), 800);
    at(f, 0, 0) = 3999;  // column 0 is not taken
    EXPECT_EQ(fieldBias(f), 800);
    for (int x = 0; x < kFullWidth; ++x) at(f, x, 0) = 4000;
    EXPECT_EQ(fieldBias(f), 0);
}

TEST(FieldMatching, AFainterSecondFieldIsBroughtUpToTheFirst) {
    Plane16 f = framePair(0.8);
    const double before = largestMismatch(f);
    const FieldRatioFit fit = matchInterlacedFields(f);
    ASSERT_TRUE(fit.fitted);
    EXPECT_NEAR(fit.intercept, 0.8, 0.01);
    EXPECT_NEAR(fit.slope, 0.0, 0.001);
    EXPECT_GT(before, 0.15);
    EXPECT_LT(largestMismatch(f), 0.01);  // the odd lines moved onto the even ones
}

TEST(FieldMatching, LinesAndColumnsOutsideTheCorrectionAreLeftAlone) {
    Plane16 f = framePair(0.8);
    const Plane16 original = f;
    matchInterlacedFields(f);
    for (int x = 0; x < kFullWidth; ++x) {
        EXPECT_EQ(at(f, x, 1), original[static_cast<std::size_t>(x + kFullWidth)]);  // line 1
        EXPECT_EQ(at(f, x, 577), original[static_cast<std::size_t>(x + kFullWidth * 577)]);
    }
    for (int line = 0; line < kFullHeight; line += 2)
        EXPECT_EQ(at(f, 100, line), original[static_cast<std::size_t>(100 + kFullWidth * line)]);
    EXPECT_EQ(at(f, 0, 301), original[static_cast<std::size_t>(kFullWidth * 301)]);  // column 0
}

TEST(FieldMatching, ABrighterSecondFieldOrAFrameWithoutSamplesIsLeftAsItIs) {
    Plane16 bright = framePair(1.25);
    const Plane16 brightBefore = bright;
    EXPECT_TRUE(matchInterlacedFields(bright).fitted);
    EXPECT_EQ(bright, brightBefore);  // its odd pixels are not darker than their neighbours

    Plane16 dark(kFrameElements, 500);  // nothing above 2000: no samples
    const Plane16 darkBefore = dark;
    EXPECT_FALSE(matchInterlacedFields(dark).fitted);
    EXPECT_EQ(dark, darkBefore);
}

}  // namespace
}  // namespace vesperin
