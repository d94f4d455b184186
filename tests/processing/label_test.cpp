/*
 * Tests the label and histogram code. Each character of the label set has a distinct glyph.
 * labelLine and labelStamp build padded text with a time stamp, and burnLabel draws glyphs into
 * the top ten rows of the raw frame. The histogram helpers count, scale and list pixel values
 * outside that band.
 */
#include <gtest/gtest.h>

#include <set>

#include "processing/histogram.h"
#include "processing/label.h"
#include "processing/label_font.h"
#include "processing_fixture.h"

namespace vesperin::testing {

namespace {
std::tm sampleTime() {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so these fields give the day-month-year in
    // the expected stamps.
    t.tm_hour = 21, t.tm_min = 5, t.tm_sec = 9, t.tm_mday = 3, t.tm_mon = 1, t.tm_year = 126;
    return t;
}
const std::string kCharacterSet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789/ -:";
}  // namespace

TEST(LabelFont, EveryCharacterOfTheSetHasItsOwnGlyph) {
    std::set<Glyph> seen;
    for (char c : kCharacterSet) {
        const Glyph* g = labelGlyph(c);
        ASSERT_NE(g, nullptr) << c;
        // Inserting into a set fails on an equal glyph, so each character must draw differently.
        EXPECT_TRUE(seen.insert(*g).second) << "glyph of '" << c << "' repeats another";
        if (c != ' ') {
            EXPECT_NE(*g, Glyph{}) << c;
        }
    }
    EXPECT_EQ(labelGlyph('.'), nullptr);
    EXPECT_EQ(labelGlyph('#'), nullptr);
}

TEST(Label, LinesAreCentredAndStamped) {
    const std::tm t = sampleTime();
    LabelRequest r;
    r.text = std::string(64, 'x');
    EXPECT_EQ(labelLine(r, t), r.text);
    r.text = "0123456789";
    r.autoDate = true;
    EXPECT_EQ(labelStamp(r, t), "  21:05:09 UT 03-02-2026 ");
    // The stamp follows the text: 10 + 25 = 35 characters, preceded by 15 spaces; the
    // three-character line below gets 30.
    EXPECT_EQ(labelLine(r, t), std::string(15, ' ') + "0123456789  21:05:09 UT 03-02-2026 ");
    r.useFitsDate = true;
    r.fitsDate = "2026-02-03";
    r.fitsTime = "21:05:09";
    EXPECT_EQ(labelStamp(r, t), " 21:05:09 UT 2026-02-03");
    r = {};
    r.text = "M42";
    EXPECT_EQ(labelLine(r, t), std::string(30, ' ') + "M42");
}

class LabelBurnTest : public ProcessingTest {};

TEST_F(LabelBurnTest, BurnsGlyphsIntoTheTopRowsAndSetsTheMarker) {
    fill(12345);
    burnLabel(ws, "  A:7");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(raw[static_cast<std::size_t>(i)], 17);
    const Glyph& a = *labelGlyph('A');
    // 'A' is character 2 of the line and cells are 8 pixels wide, so it covers x 16..23; each
    // glyph byte is one row, top bit leftmost.
    for (int r = 0; r < 10; ++r)
        for (int b = 0; b < 8; ++b)
            EXPECT_EQ(px(16 + b, r), (a[static_cast<std::size_t>(r)] & (0x80 >> b)) ? 65535 : 0) << r << "," << b;
    EXPECT_EQ(px(100, 5), 0);       // past the text the band is black
    EXPECT_EQ(px(100, 10), 12345);  // row 10 is the image
}

TEST_F(LabelBurnTest, UnknownCharactersLeaveBlackCellsAndLongLinesStopAtTheEdge) {
    fill(1);
    burnLabel(ws, "  ##" + std::string(200, 'W'));
    // The two '#' cells at x 16..31 stay black, and the 200 'W's run past the width without
    // reaching row 10.
    for (int x = 16; x < 32; ++x)
        for (int r = 0; r < 10; ++r) EXPECT_EQ(px(x, r), 0);
    EXPECT_EQ(px(0, 10), 1);
}

TEST_F(LabelBurnTest, HistogramBarsAndList) {
    fill(0);
    // Bins are taken by high byte: 200 * 256 falls in bin 200.
    for (std::size_t i = 7520; i < 7520 + 5000; ++i) raw[i] = 200 * 256;  // 5,000 pixels in bin 200
    for (std::size_t i = 20000; i < 20000 + 600; ++i) raw[i] = 3 * 256;
    for (std::size_t i = 0; i < 7520; ++i) raw[i] = 100 * 256;  // the top ten rows are not counted
    const ImageHistogram h = imageHistogram(ws);
    EXPECT_EQ(h[200], 5000u);
    EXPECT_EQ(h[100], 0u);
    const auto bars = histogramBars(h);
    EXPECT_EQ(bars[200].x, 208);
    EXPECT_EQ(bars[200].height, 210);
    EXPECT_TRUE(bars[200].capped);
    EXPECT_EQ(bars[3].height, 120);
    EXPECT_FALSE(bars[3].capped);
    // Only bins 0 and 200 are listed; bin 0 holds 436160 less the 7520 band pixels and the 5600 in
    // bins 3 and 200.
    EXPECT_EQ(histogramListText(h), "val   count\n000  " + std::to_string(436160 - 7520 - 5600) + "\n200    5000\n");
    const auto ticks = histogramTicks();
    EXPECT_EQ(ticks[0].x, 40);
    EXPECT_EQ(ticks[0].bottom, 215);
    EXPECT_EQ(ticks[1].bottom, 218);
    EXPECT_EQ(ticks[3].bottom, 220);
    EXPECT_EQ(ticks[5].bottom, 218);
    EXPECT_EQ(ticks[7].x, 264);
}

}  // namespace vesperin::testing
