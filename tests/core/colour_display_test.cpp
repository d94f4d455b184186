/*
 * Checks the 24-bit colour display against referencePixel, a per-pixel restatement of the colour
 * rules, with hand-worked cases that pin the reference itself. The fixture fills rawFrameBuffer,
 * displayBuffer (the high bytes of raw) and three colour planes. Tests then read
 * colourDisplayBuffer through shown, which undoes its bottom-up rows and blue-green-red byte
 * order. Passes, the single-channel divisor, the colour background under auto contrast, the
 * written bitmap file, and failures that keep the previous file are covered too.
 */
#include "core/colour_display.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <array>
#include <cmath>
#include <csignal>
#include <random>

#include "core/background_level.h"
#include "files/display_bitmap.h"
#include "support/test_platform.h"

namespace vesperin {
namespace {

using testing::readFile;
using testing::TestEnv;

using Bgr = std::array<int, 3>;

// The colour display of one pixel, written plainly from the rules, per pixel
// and without tables: what the fast build must match byte for byte.
Bgr referencePixel(const CoreWorkspace& ws, const ColourDisplayOptions& o, std::size_t i, int divisor) {
    // y8 is the high byte of the raw pixel, 0..255.
    const int y8 = ws.images.rawFrameBuffer[i] >> 8;
    const int r = ws.images.colourPlanes[kRed][i], g = ws.images.colourPlanes[kGreen][i],
              b = ws.images.colourPlanes[kBlue][i];
    // Single-channel views put the divided plane value, capped at 255, in that channel's byte
    // alone; luminance is grey at y8.
    switch (o.channel) {
        case ColourDisplayChannel::Red:
            return {0, 0, std::min(255, r / divisor)};
        case ColourDisplayChannel::Green:
            return {0, std::min(255, g / divisor), 0};
        case ColourDisplayChannel::Blue:
            return {std::min(255, b / divisor), 0, 0};
        case ColourDisplayChannel::Luminance:
            return {y8, y8, y8};
        case ColourDisplayChannel::Normal:
            break;
    }
    // All ratios stay 1 when y8 ≥ 235, so every channel then gets the same level.
    double ratioR = 1, ratioG = 1, ratioB = 1;
    if (y8 >= 235) {
    } else if (r > 64000 || g > 64000 || b > 64000) {
        // With any plane above 64000 the three ratios are equal, so the pixel is grey; for example
        // r = 65000, g = b = 0 gives 0.331.
        ratioR = ratioG = ratioB = (r + g + b) / 196500.0;
    } else {
        // m ends as the largest of the three planes; the comparisons only decide which of several
        // equal values is taken.
        int m = b;
        if (r > b && r > g) m = r;
        if (g > m && g >= r) m = g;
        // m is 0 only when all planes are 0; the ratios then stay 1 and the pixel is plain grey.
        if (m != 0) {
            ratioR = static_cast<double>(r) / m;
            ratioG = static_cast<double>(g) / m;
            ratioB = static_cast<double>(b) / m;
        }
    }
    const int s = o.saturation;
    // Anything above 254 becomes 255, so 254.5 shows as 255; negatives become 0 and the rest is
    // truncated.
    auto byte = [](double c) { return c > 254 ? 255 : c < 0 ? 0 : static_cast<int>(c); };
    if (o.autoContrast) {
        const int v = y8 > o.blackLevel ? y8 - o.blackLevel : 0;
        // The auto-contrast level is v^0.3 × 255^0.7 with v = y8 minus the black level, floored at
        // 0; y8 255 over black 10 gives 250.
        const int level = static_cast<int>(std::pow(v, 0.3) * std::pow(255.0, 0.7));
        // A ratio of 1 leaves the level unchanged; with S = 3 a ratio of 0.5 gives factor 0, so
        // lower ratios clip to black.
        return {byte(level * ((ratioB - 1) * (s + 1) / 2 + 1)), byte(level * ((ratioG - 1) * (s + 1) / 2 + 1)),
                byte(level * ((ratioR - 1) * (s + 1) / 2 + 1))};
    }
    // Without auto contrast the offset is 1.2, so a grey pixel shows at 1.2 × y8.
    return {byte(y8 * ((ratioB - 1) * (s + 1) / 2 + 1.2)), byte(y8 * ((ratioG - 1) * (s + 1) / 2 + 1.2)),
            byte(y8 * ((ratioR - 1) * (s + 1) / 2 + 1.2))};
}

// The shown pixel of image point i: buffer rows run bottom row first, bytes blue, green, red.
Bgr shown(const CoreWorkspace& ws, std::size_t i) {
    // Rows are 2256 = 752 × 3 bytes with no padding, and buffer row 579 − y holds image row y.
    const std::size_t x = i % 752, y = i / 752;
    const std::uint8_t* p = ws.images.colourDisplayBuffer.data() + (579 - y) * 2256 + 3 * x;
    return {p[0], p[1], p[2]};
}

class ColourDisplayTest : public ::testing::Test {
protected:
    // The autosave folder is made for the refresh tests, and colourImage sends refresh down the
    // colour path.
    ColourDisplayTest() {
        env.makeAutosaveFolder();
        ws().image.colourImage = true;
    }
    Workspace& ws() { return env.ws(); }
    // Keeps displayBuffer equal to the raw high bytes, as the colour build is expected to find it.
    void reduce() {
        for (std::size_t i = 0; i < kFullPixels; ++i)
            ws().images.displayBuffer[i] = static_cast<std::uint8_t>(ws().images.rawFrameBuffer[i] >> 8);
    }
    // Random planes that visit every rule: white display bytes, nearly full
    // planes, black pixels, and plain colours.
    void randomImage(unsigned seed) {
        // Fixed seeds make each test's image the same on every run.
        std::mt19937 rng(seed);
        auto& im = ws().images;
        for (std::size_t i = 0; i < kFullPixels; ++i) {
            im.rawFrameBuffer[i] = static_cast<std::uint16_t>(rng());
            // One pixel in 20 gets all planes 0; another one in 20 gives each plane a 50% chance
            // of 64001..65535. Raw values cover all 16 bits, so y8 ≥ 235 also occurs.
            const unsigned kind = rng() % 20;
            for (auto& plane : im.colourPlanes) {
                std::uint16_t v = static_cast<std::uint16_t>(rng() % 64001);
                if (kind == 0) v = 0;
                if (kind == 1 && rng() % 2) v = static_cast<std::uint16_t>(64001 + rng() % 1535);
                plane[i] = v;
            }
        }
        reduce();
    }
    // Sets one pixel's raw value, display byte and three planes together, so they stay in step.
    void setPixel(std::size_t i, std::uint16_t raw, std::uint16_t r, std::uint16_t g, std::uint16_t b) {
        ws().images.rawFrameBuffer[i] = raw;
        ws().images.displayBuffer[i] = static_cast<std::uint8_t>(raw >> 8);
        ws().images.colourPlanes[kRed][i] = r;
        ws().images.colourPlanes[kGreen][i] = g;
        ws().images.colourPlanes[kBlue][i] = b;
    }

    TestEnv env;
};

TEST_F(ColourDisplayTest, BuildMatchesThePlainRulesOnRandomPlanes) {
    randomImage(11);
    for (bool autoContrast : {false, true}) {
        for (int black : {0, 10, 200}) {
            if (!autoContrast && black) continue;  // the black level is read only with auto contrast
            for (int s : {1, 3, 9}) {
                const ColourDisplayOptions o{ColourDisplayChannel::Normal, autoContrast, black, s};
                buildColourDisplay(ws(), o);
                int wrong = 0;
                // At most five mismatches are reported per option set, to keep the failure output
                // short.
                for (std::size_t i = 0; i < kFullPixels && wrong < 5; ++i) {
                    if (shown(ws(), i) == referencePixel(ws(), o, i, 1)) continue;
                    ++wrong;
                    ADD_FAILURE() << "pixel " << i << " auto " << autoContrast << " black " << black << " S " << s;
                }
            }
        }
    }
}

TEST_F(ColourDisplayTest, SingleChannelViewsAndTheirDivisor) {
    for (std::uint16_t sample : {std::uint16_t{256}, std::uint16_t{257}}) {
        randomImage(5);
        // The divisor is taken from two stretches of the planes only.
        for (auto& plane : ws().images.colourPlanes) {
            // Outside these two 750-pixel runs the planes are random up to 65535, so a correct
            // divisor shows that only the runs are read.
            std::fill(plane.begin() + 75205, plane.begin() + 75955, std::uint16_t{3});
            std::fill(plane.begin() + 150405, plane.begin() + 151155, std::uint16_t{3});
        }
        // One green sample decides: 257 is above 256 and gives divisor 256, while 256 gives 1.
        ws().images.colourPlanes[kGreen][151154] = sample;
        const int divisor = sample > 256 ? 256 : 1;
        EXPECT_EQ(singleChannelDivisor(ws()), divisor);
        for (auto channel : {ColourDisplayChannel::Red, ColourDisplayChannel::Green, ColourDisplayChannel::Blue,
                             ColourDisplayChannel::Luminance}) {
            // Auto contrast and black level 40 are set, yet single-channel views don't use them in
            // the reference rules.
            const ColourDisplayOptions o{channel, true, 40, 3};
            buildColourDisplay(ws(), o);
            for (std::size_t i = 0; i < kFullPixels; i += 97)
                ASSERT_EQ(shown(ws(), i), referencePixel(ws(), o, i, divisor)) << i << " divisor " << divisor;
        }
    }
}

// A few pixels worked out by hand, so that the plain rules above are checked too.
TEST_F(ColourDisplayTest, HandWorkedPixels) {
    struct Case {
        std::uint16_t raw, r, g, b;
        bool autoContrast;
        int s;
        Bgr expected;
    };
    const double l245 = std::pow(245.0, 0.3) * std::pow(255.0, 0.7);  // 250.6: level of 255 over black 10
    const Case cases[] = {
        // Ratios 1, 0.5, 0 with S = 3: red 100 x 1.2; green 100 x 0.2 falls just short of 20; blue below 0.
        {100 << 8, 1000, 500, 0, false, 3, {0, 19, 120}},
        // Display byte 235 and up: the plain level in every channel, whatever the planes say.
        {235 << 8, 9000, 0, 0, false, 9, {255, 255, 255}},
        {255 << 8, 9000, 0, 0, true, 9, {static_cast<int>(l245), static_cast<int>(l245), static_cast<int>(l245)}},
        // No colour at all: grey at 1.2 times the display byte.
        {50 << 8, 0, 0, 0, false, 3, {60, 60, 60}},
        // A plane past 64,000: every ratio is the sum over 196,500 (0.33), which S = 1 leaves at 0.53 x 100.
        {100 << 8, 65000, 0, 0, false, 1, {53, 53, 53}},
    };
    for (const Case& c : cases) {
        setPixel(100000, c.raw, c.r, c.g, c.b);
        ws().images.rawFrameBuffer[100000] = c.raw;
        // Black level 10 only matters in the auto-contrast case, where 255 − 10 = 245 gives the
        // l245 level.
        buildColourDisplay(ws(), {ColourDisplayChannel::Normal, c.autoContrast, 10, c.s});
        EXPECT_EQ(shown(ws(), 100000), c.expected) << c.raw << " " << c.r << " " << c.g << " " << c.b;
    }
}

TEST_F(ColourDisplayTest, TenPassesTopDownEachFillingItsRows) {
    randomImage(3);
    std::vector<int> passes;
    // The progress callback gets the title and pass numbers counting down from 10 to 1.
    buildColourDisplay(ws(), {}, [&](const char* title, int pass) {
        EXPECT_STREQ(title, "BUILDING COLOUR IMAGE");
        passes.push_back(pass);
    });
    EXPECT_EQ(passes, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // Pass 3 fills image rows 406..463, which are buffer rows 116..173.
    auto& buffer = ws().images.colourDisplayBuffer;
    // 77 marks bytes the pass didn't write.
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{77});
    // Each pass covers 58 of the 580 rows: pass p fills image rows (10 − p) × 58 to (10 − p) × 58
    // + 57, so pass 3 fills 406..463.
    buildColourDisplayPass(ws(), {ColourDisplayChannel::Luminance, false, 0, 3}, 3);
    for (std::size_t row = 0; row < 580; ++row) {
        const bool filled = row >= 116 && row <= 173;
        const std::size_t imageRow = 579 - row;
        const auto expected = filled ? ws().images.displayBuffer[imageRow * 752 + 5] : std::uint8_t{77};
        // Offset 15 is the blue byte of x = 5; in luminance view it must equal the display byte of
        // that pixel.
        ASSERT_EQ(buffer[row * 2256 + 15], expected) << row;
    }
}

TEST_F(ColourDisplayTest, RefreshWritesThe24BitFileAndTakesTheColourBackgroundWithAutoContrast) {
    randomImage(7);
    auto& raw = ws().images.rawFrameBuffer;
    // Pixels 10240..25599 are the window the colour background rule reads, so 40 becomes its most
    // frequent value.
    std::fill(raw.begin() + 10240, raw.begin() + 25600, std::uint16_t{40 << 8});  // colour background 40
    std::fill(raw.begin() + 30000, raw.begin() + 400000, std::uint16_t{90 << 8});
    // The bulk of 90 makes the grey rule give another level, so the check below tells the two
    // rules apart.
    ASSERT_NE(backgroundLevel(ws()), 40);  // the grey rule would give another level
    ws().display.autoContrast = true;
    ws().display.displayBlackLevel = 3;
    ws().display.colourDisplayMode = 'N';
    std::fill(ws().images.displayBuffer.begin(), ws().images.displayBuffer.end(), std::uint8_t{0});
    ASSERT_EQ(refreshDisplayFiles(ws()), BitmapResult::Ok);
    // Refresh with auto contrast replaced the black level 3 with the colour background.
    EXPECT_EQ(ws().display.displayBlackLevel, 40);
    EXPECT_EQ(ws().display.displayBlackLevel, colourBackgroundLevel(ws()));

    const std::string f = readFile(env.root() / "autosave" / "zavuzozud.bmp");
    // 1308534 = a 54-byte header + 752 × 580 × 3 pixel bytes, with no colour table.
    ASSERT_EQ(f.size(), 1308534u);
    const std::array<std::uint8_t, 54> header{'B',  'M',  0x76, 0xF7, 0x13, 0x00, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                                              0xF0, 0x02, 0,    0,    0x44, 0x02, 0, 0, 1, 0, 24, 0, 0, 0, 0,  0, 0, 0,
                                              0,    0,    0,    0,    0,    0,    0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0};
    EXPECT_EQ(f.compare(0, 54, std::string(header.begin(), header.end())), 0);
    EXPECT_EQ(f.compare(54, std::string::npos,
                        std::string(ws().images.colourDisplayBuffer.begin(), ws().images.colourDisplayBuffer.end())),
              0);
    // Each byte as the rules give it with the colour background as black level.
    const ColourDisplayOptions o{ColourDisplayChannel::Normal, true, 40, ws().settings.colourSaturation};
    for (std::size_t i : {std::size_t{0}, std::size_t{751}, std::size_t{123456}, kFullPixels - 1})
        EXPECT_EQ(shown(ws(), i), referencePixel(ws(), o, i, 1)) << i;
}

TEST_F(ColourDisplayTest, RefreshFailuresShowMessagesAndKeepThePreviousFile) {
    randomImage(9);
    ASSERT_EQ(refreshDisplayFiles(ws()), BitmapResult::Ok);
    const auto file = env.root() / "autosave" / "zavuzozud.bmp";
    const std::string before = readFile(file);
    randomImage(10);
    // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending the
    // test process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    struct Case {
        rlim_t limit;
        BitmapResult result;
        const char* text;
    };
    // 20 bytes cuts off the header; 600000 is less than the 1308534-byte file, so the pixels are
    // cut short.
    for (Case c : {Case{20, BitmapResult::HeaderShort, "Unable to create temp bitmap file header"},
                   Case{600000, BitmapResult::PixelsShort, "Unable to create temp bitmap file"}}) {
        env.messenger.boxes.clear();
        rlimit small = old;
        small.rlim_cur = c.limit;
        setrlimit(RLIMIT_FSIZE, &small);
        const BitmapResult r = refreshDisplayFiles(ws());
        // The limit is restored at once, so the test's own reads and later writes are not capped.
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_EQ(r, c.result);
        ASSERT_EQ(env.messenger.boxes.size(), 1u);
        EXPECT_EQ(env.messenger.boxes[0].text, c.text);
        // The file read back is unchanged, so a failed refresh must leave the earlier bitmap in
        // place.
        EXPECT_EQ(readFile(file), before);
    }
    env.messenger.boxes.clear();
    std::filesystem::remove_all(env.root() / "autosave");
    // A plain file where the folder should be makes bitmap creation fail outright.
    testing::writeFile(env.root() / "autosave", "not a folder");
    EXPECT_EQ(refreshDisplayFiles(ws()), BitmapResult::CannotCreate);
    ASSERT_EQ(env.messenger.boxes.size(), 1u);
    EXPECT_EQ(env.messenger.boxes[0].text, "Failed to create temp bitmap");
}

TEST_F(ColourDisplayTest, FocusFrameOfAColourImageStaysGrey) {
    ws().image.focusMode = true;
    ASSERT_EQ(refreshDisplayFiles(ws()), BitmapResult::Ok);
    // A focus frame gives the 8-bit 128 × 128 file, 1078 header and palette bytes + 16384 pixel
    // bytes, and no colour file.
    EXPECT_EQ(std::filesystem::file_size(env.root() / "autosave" / "vesperincf.bmp"), 1078u + 16384u);
    EXPECT_FALSE(std::filesystem::exists(env.root() / "autosave" / "zavuzozud.bmp"));
}

}  // namespace
}  // namespace vesperin
