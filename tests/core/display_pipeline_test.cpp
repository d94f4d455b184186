/*
 * Covers the grey display path: the stretch and gamma tables, the 8-bit bitmap refreshDisplayFiles
 * writes for full and focus frames, the grey and colour background levels, mirroring, and focus
 * auto exposure. Each test builds a TestEnv whose workspace holds the raw frame, and most make its
 * autosave folder to receive the bitmap. fill sets every raw pixel, and le32 reads little-endian
 * fields out of the file.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>

#include "core/background_level.h"
#include "core/display_stretch.h"
#include "files/display_bitmap.h"
#include "processing/mirror.h"
#include "core/exposure_time.h"
#include "support/test_platform.h"

namespace vesperin {
namespace {

using testing::readFile;
using testing::TestEnv;

void fill(Workspace& ws, std::uint16_t v) {
    std::fill(ws.images.rawFrameBuffer.begin(), ws.images.rawFrameBuffer.end(), v);
}

std::uint32_t le32(const std::string& s, std::size_t off) {
    std::uint32_t v = 0;
    // Assembles bytes off+3 down to off, so the byte at off ends up lowest.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[off + static_cast<std::size_t>(i)]);
    return v;
}

TEST(DisplayTables, StretchTableEdges) {
    // Per the comments, t[n] = 255 × S × x / ((S − 1) × x + 1) with x = n/255, truncated.
    DisplayStretchTable t = displayStretchTable(25.0);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[254], 254);  // 255 x 25 x (254/255) / (24 x 254/255 + 1) = 254.96
    EXPECT_EQ(t[1], static_cast<int>(255.0 * 25 * (1 / 255.0) / (24 * (1 / 255.0) + 1)));
    // The table must never fall as n rises.
    for (int n = 1; n < 255; ++n) EXPECT_GE(t[n], t[n - 1]);
    DisplayStretchTable identity = displayStretchTable(1.0);
    // Strength 1 reduces the formula to n, so that table is the identity.
    EXPECT_EQ(identity[100], 100);
}

TEST(DisplayTables, GammaTableEdges) {
    // With black level 10 entries 0..10 are 0, and the rest follow (n − 10)^0.3 × 255^0.7.
    GreyLevels g = gammaTable(10);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(g[i], 0);
    EXPECT_EQ(g[255], static_cast<int>(std::pow(245.0, 0.3) * std::pow(255.0, 0.7)));
    EXPECT_EQ(gammaTable(0)[255], 254);  // 255^0.3 x 255^0.7 falls just short of 255
    // Entry 1 over black 0 is 1^0.3 × 255^0.7 = 255^0.7.
    EXPECT_EQ(gammaTable(0)[1], static_cast<int>(std::pow(255.0, 0.7)));
}

TEST(DisplayBitmap, HeaderAndRowsOfAFullFrame) {
    TestEnv env;
    env.makeAutosaveFolder();
    Workspace& ws = env.ws();
    for (int y = 0; y < 580; ++y)
        for (int x = 0; x < 752; ++x) ws.images.rawFrameBuffer[y * 752 + x] = static_cast<std::uint16_t>((y % 256) << 8 | x % 256);
    ASSERT_EQ(refreshDisplayFiles(ws), BitmapResult::Ok);
    std::string f = readFile(env.root() / "autosave" / "zavuzozud.bmp");
    // 437238 = 54 header + 1024 palette + 752 × 580 pixel bytes, with no row padding since 752 is
    // a multiple of 4.
    ASSERT_EQ(f.size(), 437238u);
    EXPECT_EQ(f.substr(0, 2), "BM");
    EXPECT_EQ(le32(f, 2), 437238u);
    EXPECT_EQ(le32(f, 6), 0u);
    EXPECT_EQ(le32(f, 10), 1078u);
    EXPECT_EQ(le32(f, 14), 40u);
    EXPECT_EQ(le32(f, 18), 752u);
    EXPECT_EQ(le32(f, 22), 580u);
    // Planes (1) and bit count (8) are read as one 32-bit field.
    EXPECT_EQ(le32(f, 26), 1u | (8u << 16));
    for (std::size_t off = 30; off < 54; off += 4) EXPECT_EQ(le32(f, off), 0u) << off;
    // The palette is a grey ramp: entry j has j in blue, green and red and 0 in the fourth byte.
    for (std::size_t j = 0; j < 256; ++j) EXPECT_EQ(le32(f, 54 + 4 * j), j | j << 8 | j << 16) << j;
    // File row 0 is image row 579 (high byte 579 % 256 = 67).
    EXPECT_EQ(static_cast<unsigned char>(f[1078]), 67);
    // The last file row is image row 0, whose high byte is 0.
    EXPECT_EQ(static_cast<unsigned char>(f[1078 + 752 * 579]), 0);
    EXPECT_EQ(static_cast<unsigned char>(f[1078 + 752 * 578 + 5]), 1);
}

TEST(DisplayBitmap, FocusFrameIsStretchedWithTheFixedStrength) {
    TestEnv env;
    env.makeAutosaveFolder();
    Workspace& ws = env.ws();
    ws.image.focusMode = true;
    fill(ws, 0);
    // The high bytes are 40 at pixel 0, 255 at pixel 1 and 10 at pixel 2, with 0 everywhere else.
    ws.images.rawFrameBuffer[0] = 40 << 8;
    ws.images.rawFrameBuffer[1] = 65535;
    ws.images.rawFrameBuffer[2] = 10 << 8;
    ASSERT_EQ(refreshDisplayFiles(ws), BitmapResult::Ok);
    // The expected range is 10..40 even though the frame also holds 0 and 255.
    EXPECT_EQ(ws.display.displayMinimum, 10);
    EXPECT_EQ(ws.display.displayMaximum, 40);
    DisplayStretchTable t = displayStretchTable(14.0);
    std::string f = readFile(env.root() / "autosave" / "vesperincf.bmp");
    ASSERT_EQ(f.size(), 17462u);
    EXPECT_EQ(le32(f, 2), 17462u);
    EXPECT_EQ(le32(f, 18), 128u);
    const std::size_t lastRow = 1078 + 127 * 128;  // image row 0
    // Expected bytes are table entries at the value minus the minimum: 40 → t[30], 10 → t[0]; the
    // saturated pixel stays 255.
    EXPECT_EQ(static_cast<unsigned char>(f[lastRow]), t[30]);
    EXPECT_EQ(static_cast<unsigned char>(f[lastRow + 1]), 255);
    EXPECT_EQ(static_cast<unsigned char>(f[lastRow + 2]), t[0]);
    // The colour table follows auto contrast and the display stretch alone: a
    // focus frame with both off carries the plain grey ramp, with either on the gamma table.
    EXPECT_EQ(static_cast<unsigned char>(f[54 + 4 * 255]), 255);
    EXPECT_EQ(static_cast<unsigned char>(f[54 + 4 * 100]), 100);
    // Each flag is turned on alone and then reset, so the two runs don't affect each other.
    for (bool* on : {&ws.display.autoContrast, &ws.display.displayStretch}) {
        *on = true;
        ASSERT_EQ(refreshDisplayFiles(ws), BitmapResult::Ok);
        f = readFile(env.root() / "autosave" / "vesperincf.bmp");
        EXPECT_EQ(static_cast<unsigned char>(f[54 + 4 * 255]), gammaTable(0)[255]);
        *on = false;
    }
}

TEST(DisplayBitmap, AllZeroFrameKeepsMinimumAt255) {
    TestEnv env;
    env.makeAutosaveFolder();
    Workspace& ws = env.ws();
    ws.display.displayStretch = true;
    fill(ws, 0);
    refreshDisplayFiles(ws);
    // 255 and 0 are the expected values when a frame holds only zeros, and the display byte stays
    // 0.
    EXPECT_EQ(ws.display.displayMinimum, 255);
    EXPECT_EQ(ws.display.displayMaximum, 0);
    EXPECT_EQ(ws.images.displayBuffer[1234], 0);
}

TEST(DisplayBitmap, AutoContrastColourTable) {
    TestEnv env;
    env.makeAutosaveFolder();
    Workspace& ws = env.ws();
    ws.display.autoContrast = true;
    ws.display.displayBlackLevel = 10;
    refreshDisplayFiles(ws);
    std::string f = readFile(env.root() / "autosave" / "zavuzozud.bmp");
    // Auto contrast with black level 10 makes palette entries 0..10 black, and entry 255 the gamma
    // level of 245.
    for (std::size_t j = 0; j <= 10; ++j) EXPECT_EQ(le32(f, 54 + 4 * j), 0u);
    const auto top = static_cast<std::uint32_t>(std::pow(245.0, 0.3) * std::pow(255.0, 0.7));
    EXPECT_EQ(le32(f, 54 + 4 * 255), top | top << 8 | top << 16);
}

TEST(DisplayBitmap, FailuresShowMessagesAndKeepThePreviousFile) {
    TestEnv env;
    env.makeAutosaveFolder();
    Workspace& ws = env.ws();
    writeStartupImage(ws);
    ASSERT_EQ(refreshDisplayFiles(ws), BitmapResult::Ok);
    const auto file = env.root() / "autosave" / "zavuzozud.bmp";
    const std::string before = readFile(file);
    fill(ws, 0x4000);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    struct Case { rlim_t limit; BitmapResult result; const char* text; };
    // 1000 bytes is less than the 1078 header and palette bytes; 200000 is less than the full
    // 437238-byte file.
    for (Case c : {Case{1000, BitmapResult::HeaderShort, "Unable to create temp bitmap file header"},
                   Case{200000, BitmapResult::PixelsShort, "Unable to create temp bitmap file"}}) {
        env.messenger.boxes.clear();
        rlimit small = old;
        small.rlim_cur = c.limit;
        setrlimit(RLIMIT_FSIZE, &small);
        BitmapResult r = refreshDisplayFiles(ws);
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_EQ(r, c.result);
        ASSERT_EQ(env.messenger.boxes.size(), 1u);
        EXPECT_EQ(env.messenger.boxes[0].text, c.text);
        EXPECT_EQ(readFile(file), before);
    }
    env.messenger.boxes.clear();
    std::filesystem::remove_all(env.root() / "autosave");
    testing::writeFile(env.root() / "autosave", "not a folder");
    EXPECT_EQ(refreshDisplayFiles(ws), BitmapResult::CannotCreate);
    ASSERT_EQ(env.messenger.boxes.size(), 1u);
    EXPECT_EQ(env.messenger.boxes[0].text, "Failed to create temp bitmap");
}

TEST(BackgroundLevel, TopThreeValues) {
    TestEnv env;
    env.makeAutosaveFolder();
    Workspace& ws = env.ws();
    fill(ws, 90 << 8);
    // A uniform 90 gives 30 = 90/3, as the three-value mean the test expects.
    EXPECT_EQ(backgroundLevel(ws), 30);
    // The first ten rows are left out; ties go to the lower value.
    std::fill_n(ws.images.rawFrameBuffer.begin(), 7520, 255 << 8);
    std::fill_n(ws.images.rawFrameBuffer.begin() + 7520, 1000, 200 << 8);
    std::fill_n(ws.images.rawFrameBuffer.begin() + 8520, 1000, 150 << 8);
    std::fill_n(ws.images.rawFrameBuffer.begin() + 9520, 500, 40 << 8);
    std::fill_n(ws.images.rawFrameBuffer.begin() + 10020, 500, 20 << 8);
    // The three most frequent high bytes are 90, 150 and 200, averaged to 146; 40 and 20 are less
    // frequent.
    EXPECT_EQ(backgroundLevel(ws), (90 + 150 + 200) / 3);
    fill(ws, 0);
    EXPECT_EQ(backgroundLevel(ws), 0);
}

TEST(BackgroundLevel, ColourTakesTheFirstMostFrequentHighByteBelowTheLabel) {
    TestEnv env;
    Workspace& ws = env.ws();
    fill(ws, 250 << 8);  // outside pixels 10,240..25,599 nothing counts
    auto at = ws.images.rawFrameBuffer.begin() + 10240;
    // 15360 pixels fill the whole window 10240..25599.
    std::fill_n(at, 15360, 12 << 8);
    EXPECT_EQ(colourBackgroundLevel(ws), 12);
    // 7680 is half the window, so 12 and 40 tie.
    std::fill_n(at, 7680, 40 << 8);  // a tie: the lower value wins
    EXPECT_EQ(colourBackgroundLevel(ws), 12);
    std::fill_n(at, 7681, 40 << 8);
    EXPECT_EQ(colourBackgroundLevel(ws), 40);
}

TEST(Mirror, TwiceIsIdentityWithAndWithoutLabel) {
    for (bool label : {false, true}) {
        TestEnv env;
        Workspace& ws = env.ws();
        for (std::size_t i = 0; i < kFullPixels; ++i) ws.images.rawFrameBuffer[i] = static_cast<std::uint16_t>(i * 7919);
        if (label) {
            // Setting pixels 4 and 5 to these values turns on the label case, where pixel 3 stays
            // in place.
            ws.images.rawFrameBuffer[4] = 30;
            ws.images.rawFrameBuffer[5] = 4;
        }
        ws.image.colourImage = true;
        ws.images.colourPlanes[kGreen][3] = 77;
        const Plane16 original = ws.images.rawFrameBuffer;
        mirrorImage(ws);
        EXPECT_EQ(ws.images.rawFrameBuffer[20 * 752 + 751], original[20 * 752]);
        EXPECT_EQ(ws.images.rawFrameBuffer[3] == original[3], label) << "label band " << label;
        // Without the label, pixel 3 of a 752-wide row moves to 751 − 3 = 748; with it, the green
        // value stays at 3.
        EXPECT_EQ(ws.images.colourPlanes[kGreen][label ? 3 : 748], 77);
        mirrorImage(ws);
        EXPECT_EQ(ws.images.rawFrameBuffer, original);
        EXPECT_EQ(ws.images.colourPlanes[kGreen][3], 77);
    }
}

TEST(FocusAutoExposure, DoublesHalvesAndRewritesTheSetting) {
    // Peaks below 32000 double the time and peaks above 64000 halve it, with integer division (301
    // → 150); 32000 itself keeps it.
    EXPECT_EQ(focusAutoExposureMs(31999, 300), 600);
    EXPECT_EQ(focusAutoExposureMs(32000, 300), 300);
    EXPECT_EQ(focusAutoExposureMs(64001, 301), 150);
    struct Case { std::int64_t ms; ExposureUnit unit; int count; };
    using U = ExposureUnit;
    // Units are chosen by strict thresholds, above 120000 minutes, above 1000 seconds, above 100
    // tenths, above 10 hundredths, and counts are truncated (1001 ms → 1 s).
    for (Case c : {Case{120001, U::Minutes, 2}, Case{120000, U::Seconds, 120}, Case{1001, U::Seconds, 1},
                   Case{1000, U::Tenths, 10}, Case{101, U::Tenths, 1}, Case{100, U::Hundredths, 10},
                   Case{11, U::Hundredths, 1}, Case{10, U::Thousandths, 10}, Case{0, U::Thousandths, 0}}) {
        ExposureSetting s = exposureSettingFor(c.ms);
        EXPECT_EQ(s.unit, c.unit) << c.ms;
        EXPECT_EQ(s.count, c.count) << c.ms;
    }
    TestEnv env;
    env.makeAutosaveFolder();
    Workspace& ws = env.ws();
    ws.image.focusMode = true;
    ws.display.focusAutoExposure = true;
    ws.display.lastPeakValue = 1000;
    ws.settings.exposureUnit = ExposureUnit::Tenths;
    ws.settings.exposureCount = 6;
    // A peak of 1000 doubles 6 tenths (600 ms) to 1200 ms, which is rewritten as 1 second.
    refreshDisplayFiles(ws);
    EXPECT_EQ(ws.settings.exposureUnit, ExposureUnit::Seconds);
    EXPECT_EQ(ws.settings.exposureCount, 1);
}

}  // namespace
}  // namespace vesperin
