// Set Colour Balance, Balance Colour Histogram and Adjust Chromatism on the
// colour planes, with their undo.

#include "processing/colour_balance.h"

#include <string>
#include <vector>

#include "processing/chromatism.h"
#include "processing/colour_histogram.h"
#include "processing/undo.h"
#include "processing_fixture.h"

namespace vesperin::testing {

namespace {

// Records what a colour command reports: the title, each step scaled to a position out of 256, and
// whether end() was called.
class RecordingProgress : public Progress {
public:
    void begin(const std::string& t) override { title = t; }
    void step(int done, int total) override { positions.push_back(done * 256 / total); }
    void end() override { ended = true; }
    std::string title;
    std::vector<int> positions;
    bool ended = false;
};

}  // namespace

// SetUp marks the image as colour, so each test runs the commands unless it clears the flag
// itself; planes is a reference into the workspace.
class ColourBalanceTest : public ProcessingTest {
protected:
    std::array<Plane16, 3>& planes = ws.images.colourPlanes;

    void SetUp() override { ws.image.colourImage = true; }
    Plane16& plane(ColourPlane p) { return planes[static_cast<std::size_t>(p)]; }
    std::uint16_t& at(ColourPlane p, int x, int y) { return plane(p)[static_cast<std::size_t>(x + 752 * y)]; }
    // Every value of the 16-bit range in each plane, a different order per plane.
    void rampPlanes() {
        // Values wrap at 16 bits: plane 0 holds i, plane 1 holds 2i + 7 and plane 2 holds 3i + 14,
        // so plane 1 starts at 7 and plane 2 holds 17 at i = 1.
        for (std::size_t p = 0; p < 3; ++p)
            for (std::size_t i = 0; i < kFullPixels; ++i)
                planes[p][i] = static_cast<std::uint16_t>(i * (p + 1) + p * 7);
    }
    void fillPlane(ColourPlane p, std::uint16_t v) { std::fill(plane(p).begin(), plane(p).end(), v); }
    // Compares only the first kFullPixels elements of each plane and ignores anything past them.
    bool planesEqual(const std::array<Plane16, 3>& before) const {
        for (std::size_t p = 0; p < 3; ++p)
            if (!std::equal(before[p].begin(), before[p].begin() + kFullPixels, planes[p].begin())) return false;
        return true;
    }
};

// --- Set Colour Balance

TEST_F(ColourBalanceTest, RedMaximum128StretchesRedAndLeavesTheOthers) {
    rampPlanes();
    const auto before = planes;
    ColourBalanceParameters p;
    p.red.maximum = 128;
    RecordingProgress progress;
    const ColourBalanceOutcome out = setColourBalance(ws, p, ws.settings.colourSaturation, progress);
    EXPECT_EQ(out.result, ColourBalanceResult::Applied);
    EXPECT_FALSE(out.saturationChanged);
    for (std::size_t i = 0; i < kFullPixels; ++i) {
        const std::uint32_t v = before[kRed][i];
        // A maximum of 128 of 256 levels puts the top at 32,768: v = 16,384 becomes 16,384 x
        // 65,535 / 32,768 = 32,767, and from 32,768 up the red plane is white.
        const std::uint32_t expected = v < 32768 ? v * 65535 / 32768 : 65535;
        ASSERT_EQ(plane(kRed)[i], expected) << v;
    }
    EXPECT_EQ(plane(kGreen), before[kGreen]);
    EXPECT_EQ(plane(kBlue), before[kBlue]);
    EXPECT_EQ(progress.title, "COLOUR BALANCE IN PROGRESS");
    EXPECT_EQ(progress.positions, (std::vector<int>{0, 80, 160}));
    EXPECT_TRUE(progress.ended);
    // Undo must bring back every plane exactly as it was before the stretch.
    undoLastColourFilter(ws);
    EXPECT_TRUE(planesEqual(before));
}

// With start -10, each unsaturated value gains 2,560 and clips at 65,535, so 1,000 becomes 3,560.
// With start 10, 2,560 is taken off and the value stops at 0, while 65,535 itself is never
// shifted.
TEST(ChannelBalance, StartShiftsUnsaturatedPixelsAndIgnoresTheLevels) {
    struct Case {
        int start, minimum;
        std::uint16_t in, out;
    } cases[] = {
        {-10, 0, 0, 2560},      {-10, 0, 1000, 3560},   {-10, 0, 62975, 65535},
        {-10, 0, 63000, 65535}, {-10, 0, 65534, 65535}, {-10, 0, 65535, 65535},
        {-10, 50, 1000, 3560},  // the minimum plays no part
        {10, 0, 2560, 0},       {10, 0, 2561, 1},       {10, 0, 65534, 62974},
        {10, 0, 65535, 65535},  // saturated stays saturated
    };
    Plane16 plane(kPlaneElements), table(kStretchTableSize);
    for (const Case& c : cases) {
        std::fill(plane.begin(), plane.end(), c.in);
        // The brace order is minimum, maximum, start.
        balanceChannel(plane, table, {c.minimum, 255, c.start});
        EXPECT_EQ(plane[0], c.out) << c.start << " " << c.in;
        EXPECT_EQ(plane[kFullPixels - 1], c.out);
    }
}

// Minimum 100 and maximum 200 mark 25,600 and 51,200. Values below the minimum go to 0 and values
// above the maximum go to 65,535; between them, values scale by 65,535 / 25,600.
TEST(ChannelBalance, LevelsStretchThroughTheFullTable) {
    struct Case {
        int minimum, maximum;
        std::uint16_t in, out;
    } cases[] = {
        {100, 200, 25599, 0},     {100, 200, 25600, 0},   {100, 200, 25601, 2},  // 1 x 65,535 / 25,600
        {100, 200, 51199, 65532},                                                // 25,599 x 65,535 / 25,600
        {100, 200, 51200, 65535}, {0, 300, 65534, 55921},  // 65,534 x 65,535 / 76,800: past 32 bits
        {0, 300, 65535, 55922},   {-5, 255, 0, 1285},      // raised by 1,280 first: 1,280 x 65,535 / 65,280
        {-5, 255, 62719, 64248},                           // 63,999 x 65,535 / 65,280
        {-5, 255, 62720, 62965},                           // 0xF500 is not raised: 62,720 x 65,535 / 65,280
        {-5, 255, 65280, 65535},  {-10, 200, 1000, 4556},  // 3,560 x 65,535 / 51,200
        {200, 100, 51199, 0},                              // crossed levels: a threshold at the minimum
        {200, 100, 51200, 65535},
    };
    Plane16 plane(kPlaneElements), table(kStretchTableSize);
    for (const Case& c : cases) {
        std::fill(plane.begin(), plane.end(), c.in);
        balanceChannel(plane, table, {c.minimum, c.maximum, 0});
        EXPECT_EQ(plane[12345], c.out) << c.minimum << ".." << c.maximum << " " << c.in;
    }
}

TEST_F(ColourBalanceTest, DefaultsDoNothingAndSaturationAloneIsStored) {
    rampPlanes();
    const auto before = planes;
    ws.images.colourFilterUndoPlanes[0][5] = 4321;
    ws.settings.colourSaturation = 3;
    NoProgress none;
    // With every channel at its defaults and a saturation equal to the stored 3, the command
    // reports NothingToDo.
    EXPECT_EQ(setColourBalance(ws, {}, 3, none).result, ColourBalanceResult::NothingToDo);
    EXPECT_EQ(ws.images.colourFilterUndoPlanes[0][5], 4321);  // no undo copy either

    // A new saturation alone is enough to count as Applied, though the planes stay as they were.
    const ColourBalanceOutcome out = setColourBalance(ws, {}, 2, none);
    EXPECT_EQ(out.result, ColourBalanceResult::Applied);
    EXPECT_TRUE(out.saturationChanged);
    EXPECT_EQ(ws.settings.colourSaturation, 2);
    EXPECT_TRUE(planesEqual(before));  // channels at their defaults are not stretched
    EXPECT_EQ(setColourBalance(ws, {}, 12, none).saturationChanged, true);
    // A request of 12 is stored as 9, and it still counts as a change from 2.
    EXPECT_EQ(ws.settings.colourSaturation, 9);
}

TEST_F(ColourBalanceTest, EveryColourCommandRefusesAGreyImage) {
    rampPlanes();
    const auto before = planes;
    ws.image.colourImage = false;
    ws.settings.colourSaturation = 3;
    ColourBalanceParameters p;
    p.blue.start = 5;
    NoProgress none;
    // Even with a blue start to apply and a new saturation, a grey image gets NotColour and the
    // stored saturation stays 3. The histogram and chromatism commands refuse it likewise, and no
    // plane changes.
    const ColourBalanceOutcome out = setColourBalance(ws, p, 5, none);
    EXPECT_EQ(out.result, ColourBalanceResult::NotColour);
    EXPECT_FALSE(out.saturationChanged);
    EXPECT_EQ(ws.settings.colourSaturation, 3);
    EXPECT_EQ(balanceColourHistogram(ws).result, HistogramBalanceResult::NotColour);
    EXPECT_EQ(adjustChromatism(ws, {1, 1, 1, 1}), ChromatismResult::NotColour);
    EXPECT_TRUE(planesEqual(before));
}

// --- Channel histograms and Balance Colour Histogram

TEST_F(ColourBalanceTest, HistogramsCountBelowTheLabelBandAndFeetNeedMoreThan4000) {
    fillPlane(kRed, 0);
    fillPlane(kGreen, 0);
    fillPlane(kBlue, 65535);
    // The first 7,520 pixels, ten rows of 752, are the label band; 428,640 is the 436,160 - 7,520
    // pixels counted per plane.
    for (std::size_t i = 0; i < 7520; ++i) plane(kRed)[i] = 512 * 5;  // the label band is not counted
    // 512 x 7 + 511 is the top value of bin 7, since each of the 128 bins spans 512 levels.
    for (std::size_t i = 7520; i < 7520 + 4001; ++i) plane(kRed)[i] = 512 * 7 + 511;
    for (std::size_t i = 7520; i < 7520 + 4000; ++i) plane(kGreen)[i] = 512 * 3;
    const ChannelHistograms h = channelHistograms(ws);
    EXPECT_EQ(h[kRed][5], 0u);
    EXPECT_EQ(h[kRed][7], 4001u);
    EXPECT_EQ(h[kRed][0], 428640u - 4001u);
    EXPECT_EQ(h[kBlue][127], 428640u);
    // Red's foot is bin 7, the bin holding 4,001; bin 0 is passed over though it holds more. Where
    // no bin qualifies, as in green and blue, 1 comes back.
    EXPECT_EQ(histogramFoot(h[kRed]), 7);
    EXPECT_EQ(histogramFoot(h[kGreen]), 1);  // 4,000 is not more than 4,000
    EXPECT_EQ(histogramFoot(h[kBlue]), 1);   // bin 127 is never a foot
    EXPECT_EQ(tallestBin(h), 428640u);
}

// The lift is the lagging foot's distance below the highest foot, at 307.2 levels a bin: red at 1
// against 126 gives 125 x 307.2 = 38,400.
TEST_F(ColourBalanceTest, HistogramBalanceLiftsTheOneLaggingChannel) {
    struct Case {
        int footRed, footGreen, footBlue;
        ColourPlane lifted;
        int lift;
    } cases[] = {
        {10, 10, 10, kBlue, 0},   // equal feet: the blue branch adds nothing
        {5, 10, 10, kRed, 1536},  // 5 bins x 307.2
        {12, 2, 7, kGreen, 3072},   {9, 9, 4, kBlue, 1536},
        {10, 5, 5, kBlue, 1536},  // two lag alike: only blue is lifted
        {1, 126, 126, kRed, 38400},
    };
    for (const Case& c : cases) {
        // Each plane: its foot bin holds 5,000 pixels, the rest sits in bin 0 or bin 127.
        const int feet[3] = {c.footRed, c.footBlue, c.footGreen};  // storage order
        for (std::size_t p = 0; p < 3; ++p) {
            // The value 100 lands in bin 0, and the 5,000 pixels at feet[p] x 512 exceed 4,000, so
            // feet[p] becomes that plane's foot.
            std::fill(planes[p].begin(), planes[p].end(), 100);
            std::fill_n(planes[p].begin() + 10000, 5000, static_cast<std::uint16_t>(feet[p] * 512));
            planes[p][400000] = 65535 - 100;  // near the top: stays when lifted past it
            planes[p][400001] = 65535;
        }
        const auto before = planes;
        const HistogramBalanceOutcome out = balanceColourHistogram(ws);
        ASSERT_EQ(out.result, HistogramBalanceResult::Done);
        EXPECT_EQ(out.channel, c.lifted) << c.footRed << " " << c.footGreen << " " << c.footBlue;
        EXPECT_EQ(out.lift, c.lift);
        for (std::size_t p = 0; p < 3; ++p) {
            const int d = p == static_cast<std::size_t>(c.lifted) ? c.lift : 0;
            EXPECT_EQ(planes[p][0], 100 + d);
            EXPECT_EQ(planes[p][10000], before[p][10000] + d);
            // With a lift above 100, 65,435 plus the lift would pass 65,535, so that pixel keeps
            // 65,435 rather than clipping.
            EXPECT_EQ(planes[p][400000], d > 100 ? 65435 : 65435 + d);
            EXPECT_EQ(planes[p][400001], 65535);
        }
        undoLastColourFilter(ws);
        EXPECT_TRUE(planesEqual(before));
    }
}

// --- Adjust Chromatism

TEST_F(ColourBalanceTest, RedMovedRightTakesFromTheRightAndTheLastColumnsKeepTheirValues) {
    rampPlanes();
    const auto before = planes;
    // The first field is red's horizontal shift. With 3, column x takes old column x + 3 in every
    // row, and columns 749 to 751, with nothing three to their right, keep their own values.
    ASSERT_EQ(adjustChromatism(ws, {3, 0, 0, 0}), ChromatismResult::Done);
    for (int y : {0, 9, 300, 579}) {
        for (int x = 0; x < 749; ++x)
            ASSERT_EQ(at(kRed, x, y), before[kRed][static_cast<std::size_t>(x + 3 + 752 * y)]) << x << "," << y;
        for (int x = 749; x < 752; ++x) EXPECT_EQ(at(kRed, x, y), before[kRed][static_cast<std::size_t>(x + 752 * y)]);
    }
    EXPECT_EQ(plane(kGreen), before[kGreen]);
    EXPECT_EQ(plane(kBlue), before[kBlue]);
    undoLastColourFilter(ws);
    EXPECT_TRUE(planesEqual(before));
}

TEST_F(ColourBalanceTest, VerticalShiftsStayBelowTheLabelBand) {
    rampPlanes();
    // markLabel sets up the label band; rows 0 to 9 of red and blue must come out unchanged.
    markLabel();
    for (Plane16& w : ws.images.colourWorkPlanes) std::fill(w.begin(), w.end(), 7);  // stale scratch
    const auto before = planes;
    auto old = [&](ColourPlane p, int x, int y) {
        return before[static_cast<std::size_t>(p)][static_cast<std::size_t>(x + 752 * y)];
    };
    // The four shifts go red across, red vertical, blue across, blue vertical. With -2, red row y
    // takes old row y - 2, so row 12 takes row 10 and row 579 takes row 577.
    ASSERT_EQ(adjustChromatism(ws, {0, -2, -1, 3}), ChromatismResult::Done);
    for (int x : {0, 1, 400, 751}) {
        for (int y = 0; y < 10; ++y) {
            EXPECT_EQ(at(kRed, x, y), old(kRed, x, y));
            EXPECT_EQ(at(kBlue, x, y), old(kBlue, x, y));
        }
        // Red up by -2: rows 10 and 11 would reach into the band and keep their values.
        EXPECT_EQ(at(kRed, x, 10), old(kRed, x, 10));
        EXPECT_EQ(at(kRed, x, 11), old(kRed, x, 11));
        EXPECT_EQ(at(kRed, x, 12), old(kRed, x, 10));
        EXPECT_EQ(at(kRed, x, 579), old(kRed, x, 577));
        // Blue: one column left, then three rows down; the last three rows keep their rows.
        const int sx = x == 0 ? 0 : x - 1;
        EXPECT_EQ(at(kBlue, x, 10), old(kBlue, sx, 13));
        EXPECT_EQ(at(kBlue, x, 576), old(kBlue, sx, 579));
        // Row 576 is the last row that can reach three rows down, to 579; rows 577 to 579 keep
        // their own row of the shifted column.
        EXPECT_EQ(at(kBlue, x, 577), old(kBlue, sx, 577));
    }
    EXPECT_EQ(plane(kGreen), before[kGreen]);
}

}  // namespace vesperin::testing
