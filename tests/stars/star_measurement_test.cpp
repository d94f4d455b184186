// The star measurement and the guider frame's clean-up.

#include <gtest/gtest.h>

#include "camera/guider_cleanup.h"
#include "stars/star_measurement.h"
#include "core/image_model.h"

namespace vesperin {
namespace {

struct Image {
    Image(int w, int h, std::uint16_t background) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), background) {}
    std::uint16_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    StarMeasurement measure() { return measureStar(pixels.data(), width, height); }
    int width, height;
    std::vector<std::uint16_t> pixels;
};

TEST(StarMeasurement, FindsTheStarItsBackgroundAndWidth) {
    Image im(376, 290, 1000);
    // A star five pixels wide on its brightest line, two lines tall.
    const std::uint16_t row[] = {3000, 20000, 40000, 20000, 3000};
    for (int i = 0; i < 5; ++i) {
        im.at(100 + i, 50) = row[i];
        im.at(100 + i, 51) = static_cast<std::uint16_t>(row[i] + 1000);
    }
    StarMeasurement m = im.measure();
    EXPECT_EQ(m.peak, 41000);
    EXPECT_EQ(m.peakX, 102);
    EXPECT_EQ(m.peakY, 51);
    EXPECT_EQ(m.background, 768);       // bin 3 of 256: 1000 / 256
    EXPECT_EQ(m.width, 3);              // threshold 20884: 21000, 41000, 21000
}

TEST(StarMeasurement, ALonePixelIsNeverThePeak) {
    Image im(752, 580, 500);
    im.at(300, 300) = 65535;            // hot pixel, dark above it
    im.at(400, 200) = 9000;             // a faint star two lines tall
    im.at(400, 201) = 9000;
    StarMeasurement m = im.measure();
    EXPECT_EQ(m.peak, 9000);
    EXPECT_EQ(m.peakX, 400);
    EXPECT_EQ(m.peakY, 201);
}

TEST(StarMeasurement, TheBordersAreNeverExamined) {
    Image im(752, 580, 500);
    // Two-line stars in every excluded strip: columns 0-4 and the last two,
    // lines 0-11 and the last two.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{4, 100}, {750, 100}, {300, 10}, {300, 578}}) {
        im.at(x, y) = 60000;
        im.at(x, y - 1) = 60000;
    }
    im.at(200, 12) = 5000;  // line 12 is examined; its upper neighbour (line 11) is too
    im.at(200, 11) = 5000;
    StarMeasurement m = im.measure();
    EXPECT_EQ(m.peak, 5000);
    EXPECT_EQ(m.peakY, 12);
}

TEST(GuiderNoiseFilter, ReplacesSpikesKeepsEdgesAndBorders) {
    const int w = 500, h = 290;
    std::vector<std::uint16_t> image(static_cast<std::size_t>(w * h), 2000), scratch(image.size(), 0xBEEF);
    auto at = [&](int x, int y) -> std::uint16_t& { return image[static_cast<std::size_t>(y * w + x)]; };
    at(100, 100) = 30000;               // a lone spike
    for (int y = 0; y < h; ++y)         // a straight edge: the right part is bright
        for (int x = 300; x < w; ++x) at(x, y) = 9000;
    at(0, 0) = 40000;                   // a border pixel is never filtered
    guiderNoiseFilter(image.data(), scratch.data(), w, h);
    EXPECT_EQ(at(100, 100), 2000);
    EXPECT_EQ(at(299, 50), 2000);
    EXPECT_EQ(at(300, 50), 9000);
    EXPECT_EQ(at(0, 0), 40000);
    EXPECT_EQ(at(499, 289), 9000);
}

TEST(GuiderNoiseFilter, ReplacesAPixelOnlyBeyondThreeFifthsOfTheSpread) {
    // The centre of a 3 x 3 image among 0, 100, ... 800 without 400: the median is 500.
    struct Case {
        std::uint16_t centre, expected;
    };
    for (Case c : {Case{880, 880},      // spread 880, limit 528, |500 - 880| = 380: kept
                   Case{1250, 1250},    // limit 750, difference 750: not greater, kept
                   Case{1300, 500},     // limit 780, difference 800: the median
                   Case{5000, 500}}) {
        std::vector<std::uint16_t> image{0, 100, 200, 300, c.centre, 500, 600, 700, 800}, scratch(9);
        guiderNoiseFilter(image.data(), scratch.data(), 3, 3);
        EXPECT_EQ(image[4], c.expected) << c.centre;
    }
}

TEST(DarkSubtraction, ClampsAtZero) {
    std::vector<std::uint16_t> image{100, 2000, 65535}, dark{200, 1500, 1};
    subtractDark(image.data(), dark.data(), 3);
    EXPECT_EQ(image, (std::vector<std::uint16_t>{0, 500, 65534}));
}

}  // namespace
}  // namespace vesperin
