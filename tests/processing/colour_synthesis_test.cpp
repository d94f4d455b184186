/*
 * Tests colour synthesis from a mosaic frame: the per-pixel calculation that fills the red, blue
 * and green planes and a luminance plane, the repair pass after it, and the whole operation with
 * its optional background, stretch, filter and light-pollution steps. The main check runs the
 * calculation on every instruction set the processor offers and compares each result bit for bit
 * with a plain reference transcription. Smaller tests trace hand-made frames through single
 * branches using worked numbers. The fixture holds references into the workspace planes, so each
 * test reads results straight from where the code wrote them.
 */
#include "processing/colour_synthesis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "colour_reference.h"
#include "core/background_level.h"
#include "processing/colour_calculation.h"
#include "processing/colour_post_processing.h"
#include "processing/contrast_stretch.h"
#include "processing/convolution.h"
#include "processing/history.h"
#include "processing/light_pollution.h"
#include "processing/stretch_tables.h"
#include "processing_fixture.h"

namespace vesperin::testing {

namespace {

// Fixture with named views of the three colour planes and of the scratch buffer, which the
// calculation uses as its luminance plane.
class ColourSynthesisTest : public ProcessingTest {
protected:
    NoProgress none;
    Plane16& red = ws.images.colourPlanes[kRed];
    Plane16& blue = ws.images.colourPlanes[kBlue];
    Plane16& green = ws.images.colourPlanes[kGreen];
    Plane16& lum = ws.images.filterScratchBuffer;

    // Index into a 752-wide plane; the 436,160 used throughout is 752 by 580 pixels.
    static std::size_t at(int x, int y) { return static_cast<std::size_t>(x + 752 * y); }

    // Planes and luminance full of leftovers, as after an earlier image.
    void fillLeftovers(unsigned seed) {
        // Random stale values in every output plane, so any pixel the calculation leaves unwritten
        // shows up as a mismatch instead of passing by a lucky zero.
        std::mt19937 gen(seed);
        for (Plane16* p : {&red, &blue, &green, &lum})
            for (std::size_t i = 0; i < 436160; ++i) (*p)[i] = static_cast<std::uint16_t>(gen());
    }

    // A mosaic that reaches every branch: smooth slopes across the whole range
    // (so that most channels come out positive), noise, bright blobs with
    // saturated cores, and single pixels at the thresholds.
    void mosaic(unsigned seed) {
        std::mt19937 gen(seed);
        static const std::uint16_t edges[] = {0,     1,     2,     29999, 30001, 49999, 50000, 50001, 50002, 53000,
                                              53001, 55001, 60001, 64999, 65000, 65001, 65530, 65531, 65534, 65535};
        std::uniform_int_distribution<int> pick(0, 99), edge(0, 19), noise(-300, 300);
        for (int y = 0; y < 580; ++y)
            for (int x = 0; x < 752; ++x) {
                // The slope runs to 70,000 before wrapping, so part of each row clamps to 65,535.
                // Eight pixels in 100 take a threshold value and two in 100 a random one.
                int v = (x * 87 + y * 3) % 70000 + noise(gen);
                const int k = pick(gen);
                if (k < 8)
                    v = edges[edge(gen)];
                else if (k < 10)
                    v = static_cast<int>(gen() & 0xFFFF);
                px(x, y) = static_cast<std::uint16_t>(std::clamp(v, 0, 65535));
            }
        // Centres stay 5 pixels from each edge, so every 7 by 7 blob lies inside the frame.
        // Brightness falls by 2,000 per step of Manhattan distance and only ever raises a pixel,
        // keeping any brighter value already there.
        std::uniform_int_distribution<int> cx(5, 746), cy(5, 574);
        for (int b = 0; b < 60; ++b) {
            const int x0 = cx(gen), y0 = cy(gen);
            for (int y = y0 - 3; y <= y0 + 3; ++y)
                for (int x = x0 - 3; x <= x0 + 3; ++x) {
                    const int d = std::abs(x - x0) + std::abs(y - y0);
                    px(x, y) = static_cast<std::uint16_t>(std::max<int>(px(x, y), 65535 - 2000 * d));
                }
        }
    }

    // Copies the state before the calculation, leftovers included, so the reference starts from
    // the very same planes. This matters on binned frames, whose skipped odd rows must keep those
    // leftovers in both versions.
    reference::Frame referenceFrame() const {
        reference::Frame f;
        f.raw.assign(raw.begin(), raw.begin() + 436160);
        f.lum.assign(lum.begin(), lum.begin() + 436160);
        for (std::size_t c = 0; c < 3; ++c)
            f.rgb[c].assign(ws.images.colourPlanes[c].begin(), ws.images.colourPlanes[c].begin() + 436160);
        return f;
    }

    // Stops at the first differing pixel and names its plane and position, rather than flooding
    // the log.
    void expectSameAs(const reference::Frame& f) {
        const char* names[] = {"red", "blue", "green"};
        for (std::size_t c = 0; c < 3; ++c)
            for (std::size_t i = 0; i < 436160; ++i)
                ASSERT_EQ(ws.images.colourPlanes[c][i], f.rgb[c][i])
                    << names[c] << " x " << i % 752 << " y " << i / 752;
        for (std::size_t i = 0; i < 436160; ++i)
            ASSERT_EQ(lum[i], f.lum[i]) << "luminance x " << i % 752 << " y " << i / 752;
    }
};

// --- The calculation against its plain transcription ---------------------------------

struct Case {
    // Case fields: whether the frame is binned, the mosaic phase as column and row, the weight
    // set, whether a label band is marked, and whether colour smoothing runs in post-processing.
    bool binned;
    int column, row;
    ColourWeightSet weights;
    bool label, smoothing;
};

class ColourAgainstReference : public ColourSynthesisTest, public ::testing::WithParamInterface<Case> {};

// The seed differs per phase so each case sees another mosaic. Leftovers are filled after the
// mosaic and label, so only the output planes are scrambled.
TEST_P(ColourAgainstReference, CalculationAndRepairMatchThePlainVersionBitForBit) {
    const Case c = GetParam();
    mosaic(17u + static_cast<unsigned>(c.column * 2 + c.row));
    if (c.label) markLabel();
    fillLeftovers(5);
    ws.image.binnedFrame = c.binned;
    const ColourWeights w = colourWeights(c.weights);

    reference::Frame f = referenceFrame();
    reference::calculate(f, {c.column, c.row}, c.binned, w.red, w.blue, w.green);
    // Every instruction set the processor has, then the program's choice.
    for (InstructionSet set : availableInstructionSets()) {
        SCOPED_TRACE(std::string(instructionSetName(set)));
        colourCalculation(ws, c.weights, MosaicPhase{c.column, c.row}, none, set);
        expectSameAs(f);
    }
    colourCalculation(ws, c.weights, MosaicPhase{c.column, c.row}, none);
    expectSameAs(f);

    // The label passes 10 rows to both versions, the band height the labelled-frame test checks.
    reference::postProcess(f, c.label ? 10 : 0, c.binned, c.smoothing);
    colourPostProcessing(ws, c.label ? 10 : 0, c.smoothing);
    expectSameAs(f);
}

// The seven cases cover all four phases, all three weight sets, and both binned and full frames,
// with label and smoothing mixed in.
INSTANTIATE_TEST_SUITE_P(Mosaics, ColourAgainstReference,
                         ::testing::Values(Case{false, 1, 0, ColourWeightSet::Night, false, true},
                                           Case{false, 0, 0, ColourWeightSet::InfraredDaylight, false, false},
                                           Case{false, 0, 1, ColourWeightSet::Daylight, true, true},
                                           Case{false, 1, 1, ColourWeightSet::Night, true, false},
                                           Case{true, 1, 0, ColourWeightSet::Night, false, true},
                                           Case{true, 0, 1, ColourWeightSet::Daylight, true, false},
                                           Case{true, 1, 1, ColourWeightSet::InfraredDaylight, false, false}));

// Night is chosen whenever daylight is off, whatever the infrared flag says; with both on, the
// infrared daylight weights apply.
TEST_F(ColourSynthesisTest, WeightsFollowInfraredFilterAndDaylight) {
    EXPECT_EQ(colourWeightSet(true, true), ColourWeightSet::InfraredDaylight);
    EXPECT_EQ(colourWeightSet(true, false), ColourWeightSet::Night);
    EXPECT_EQ(colourWeightSet(false, true), ColourWeightSet::Daylight);
    EXPECT_EQ(colourWeightSet(false, false), ColourWeightSet::Night);
    const ColourWeights d = colourWeights(ColourWeightSet::Daylight);
    EXPECT_EQ(std::tie(d.red, d.blue, d.green), std::make_tuple(75, 33, 62));
    const ColourWeights i = colourWeights(ColourWeightSet::InfraredDaylight);
    EXPECT_EQ(std::tie(i.red, i.blue, i.green), std::make_tuple(70, 33, 60));
}

// --- Branches on hand-made mosaics, worked out by hand -------------------------------

TEST_F(ColourSynthesisTest, UniformFramesDecodeAlikeInAllFourPhases) {
    // Uniform c: every form gives red c/5, blue c/5, green 2c/5 (c a multiple
    // of 5); scaled by 300/70, 300/28 and 300/60, then halved.
    struct Expect {
        std::uint16_t c, red, blue, green, lum;
    };
    // 50,000: blue reaches 107,142, so the divisor is 100,000ths + 2 = 3.
    for (const Expect e : {Expect{1000, 428, 1071, 1000, 1176}, Expect{50000, 14285, 35714, 33333, 58823}}) {
        fill(e.c);
        colourCalculation(ws, ColourWeightSet::Night, MosaicPhase{1, 0}, none);
        // The interior samples stop short of the border rows and columns checked below.
        for (int y : {2, 3, 4, 5, 300, 577})
            for (int x : {1, 2, 3, 4, 750}) {
                EXPECT_EQ(red[at(x, y)], e.red) << e.c << " " << x << "," << y;
                EXPECT_EQ(blue[at(x, y)], e.blue) << e.c << " " << x << "," << y;
                EXPECT_EQ(green[at(x, y)], e.green) << e.c << " " << x << "," << y;
                EXPECT_EQ(lum[at(x, y)], e.lum);
            }
        // Borders: colour 0; luminance from the pixel and its right neighbour, the last column copied.
        for (int y : {0, 1, 578})
            for (int x : {0, 5, 751}) EXPECT_EQ(red[at(x, y)] + blue[at(x, y)] + green[at(x, y)], 0);
        EXPECT_EQ(lum[at(0, 300)], e.lum);
        EXPECT_EQ(lum[at(200, 0)], e.lum);
        // The last column's luminance is a plain copy of the mosaic value, not 2c / 1.7.
        EXPECT_EQ(lum[at(751, 300)], e.c);
    }
}

TEST_F(ColourSynthesisTest, SaturatedPixelsAndNegativeChannelsComeOutWhite) {
    fill(1000);
    px(100, 100) = 65535;  // saturated with two neighbours above 65,000
    px(99, 100) = px(101, 100) = 65200;
    px(300, 200) = 20000;  // a lone peak: its neighbours predict a negative channel
    colourCalculation(ws, ColourWeightSet::Night, MosaicPhase{1, 0}, none);
    // Both the saturated pixel and the lone peak whose neighbours predict a negative channel get
    // full white in all three planes.
    for (int x : {100, 300}) {
        const int y = x == 100 ? 100 : 200;
        EXPECT_EQ(red[at(x, y)], 65535);
        EXPECT_EQ(blue[at(x, y)], 65535);
        EXPECT_EQ(green[at(x, y)], 65535);
    }
    // The saturated pixel's luminance is full white too.
    EXPECT_EQ(lum[at(100, 100)], 65535);
    // Left neighbour above 65,000: s = 2m, 2 x 1,000 / 1.7.
    EXPECT_EQ(lum[at(102, 100)], 1176);
}

TEST_F(ColourSynthesisTest, BinnedFramesSkipOddRowsAndTestEvenRowsForFullWhiteOnly) {
    fill(1000);
    ws.image.binnedFrame = true;
    // Planes pre-filled with 7 show which pixels a binned run leaves alone: odd rows keep the 7,
    // except for the border column 0 and the copied last column.
    std::fill(red.begin(), red.end(), 7);
    std::fill(lum.begin(), lum.end(), 7);
    // 65,200 with bright neighbours is saturated on a full frame, not on an even binned row.
    px(200, 100) = 65200;
    px(199, 100) = px(201, 100) = 65100;
    colourCalculation(ws, ColourWeightSet::Night, MosaicPhase{1, 0}, none);
    EXPECT_EQ(red[at(5, 101)], 7);
    EXPECT_EQ(lum[at(5, 101)], 7);
    EXPECT_EQ(red[at(0, 101)], 0);        // the border pixel is still written
    EXPECT_EQ(lum[at(751, 101)], 1000);   // and the last column
    EXPECT_EQ(lum[at(200, 100)], 65535);  // (65,100 + 65,200) / 1.7 caps, but as a sum
    EXPECT_EQ(lum[at(202, 100)], 38882);  // l + m = 65,100 + 1,000: no doubling on even binned rows
}

// --- Post-processing and the whole operation ------------------------------------------

TEST_F(ColourSynthesisTest, UniformGreyComesOutEvenWithBlackFirstAndLastRows) {
    // Luminance 2 x 30,000 / 1.7 = 35,294 lands in the raw frame over every calculated pixel. This
    // includes the border rows and column 0, whose colour stays 0.
    fill(30000);
    ColourSynthesisOptions o;
    o.colourSmoothing = false;
    ASSERT_EQ(synthesizeColourImage(ws, o, none), SynthesisResult::Done);
    const std::uint16_t y0 = raw[at(300, 300)];
    EXPECT_EQ(y0, 35294);
    for (int y = 0; y <= 578; ++y)
        for (int x = 0; x <= 750; ++x) ASSERT_EQ(raw[at(x, y)], y0) << x << "," << y;
    EXPECT_EQ(raw[at(751, 300)], 30000);  // the last column copies the mosaic
    EXPECT_EQ(raw[at(300, 579)], 0);      // the last row is not calculated
    for (std::size_t c = 0; c < 3; ++c) {
        const Plane16& p = ws.images.colourPlanes[c];
        // After post-processing, the first and last rows and column 0 are black in every plane.
        for (int x = 0; x < 752; ++x) ASSERT_EQ(p[at(x, 0)] | p[at(x, 579)], 0);
        for (int y = 0; y < 580; ++y) ASSERT_EQ(p[at(0, y)], 0);
        // Inside, one colour; column 751 takes the mean of its 0 and column 750.
        EXPECT_EQ(p[at(751, 300)], p[at(750, 300)] / 2);
        EXPECT_EQ(p[at(400, 300)], p[at(200, 100)]);
    }
}

// Ten rows of 752 pixels are the first 7,520 elements. They must be full white in every plane, and
// row 10 must not be.
TEST_F(ColourSynthesisTest, LabelledFrameGetsAWhiteBandOfTenRows) {
    fill(20000);
    markLabel();
    ColourSynthesisOptions o;
    o.colourSmoothing = false;
    synthesizeColourImage(ws, o, none);
    for (const Plane16& p : ws.images.colourPlanes) {
        EXPECT_TRUE(std::all_of(p.begin(), p.begin() + 7520, [](std::uint16_t v) { return v == 65535; }));
        EXPECT_NE(p[7520 + 300], 65535);
    }
}

// Options that would change everything are set, to show that the colour flag stops the operation
// before any of them. Pixels, the red plane and the history all stay as they were.
TEST_F(ColourSynthesisTest, AlreadyColourImageIsLeftAlone) {
    randomImage(3);
    fillLeftovers(4);
    ws.image.colourImage = true;
    const Plane16 before = snapshot();
    const Plane16 redBefore = red;
    ColourSynthesisOptions o;
    o.antiAlias = true;
    o.stretch = ColourStretch::Strong;
    EXPECT_EQ(synthesizeColourImage(ws, o, none), SynthesisResult::AlreadyColour);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(red, redBefore);
    EXPECT_EQ(ws.image.processingHistory.used(), 0);
}

// Only luminance and the red plane are compared. The match shows that with default options the
// operation uses phase {1, 0} and writes its luminance over the raw frame.
TEST_F(ColourSynthesisTest, SynthesisSetsColourAndWritesLuminanceIntoTheFrame) {
    mosaic(9);
    ColourSynthesisOptions o;
    reference::Frame f = referenceFrame();
    // The stored colour-weight flag is on by default: the daylight weights.
    reference::calculate(f, {1, 0}, false, 75, 33, 62);
    reference::postProcess(f, 0, false, o.colourSmoothing);
    synthesizeColourImage(ws, o, none);
    EXPECT_TRUE(ws.image.colourImage);
    EXPECT_TRUE(std::equal(f.lum.begin(), f.lum.end(), raw.begin()));
    EXPECT_TRUE(std::equal(f.rgb[0].begin(), f.rgb[0].end(), red.begin()));
}

// Uniform 5,000 gives luminance 5,882 (2 x 5,000 / 1.7), whose high byte 22 becomes the display
// black level. Background removal then records min 20, two below that level, before the strong
// stretch at power 18, the filter and the unsharp mask. Anti-alias adds no line of its own.
TEST_F(ColourSynthesisTest, EnhancementChainRunsInItsOrder) {
    fill(5000);
    ColourSynthesisOptions o;
    o.stretch = ColourStretch::Strong;
    o.removeBackground = true;
    o.highPassLowPower = true;
    o.unsharpMask = true;
    o.unsharpDiameter = 4;
    o.unsharpPower = 2;
    o.antiAlias = true;
    synthesizeColourImage(ws, o, none);
    // The colour background level of the luminance 5,882 is its high byte, 22.
    EXPECT_EQ(ws.display.displayBlackLevel, 22);
    const ProcessingHistory& h = ws.image.processingHistory;
    ASSERT_EQ(h.used(), 4);
    EXPECT_EQ(h.line(0), "Background Removed : min 20");
    EXPECT_EQ(h.line(1), "Non-Linear Stretch : power 18");
    EXPECT_EQ(h.line(2), "High Pass Low Power Filter");
    EXPECT_EQ(h.line(3), "Unsharp Mask : rad 4 ,power 2");
}

// Each run resets the colour flag and the history, since a finished synthesis sets the one and
// appends to the other. Weak gives power 2, and user takes userPower.
TEST_F(ColourSynthesisTest, StretchChoicesGiveTheirPowers) {
    for (auto [stretch, line] : {std::pair{ColourStretch::Weak, "Non-Linear Stretch : power 2"},
                                 std::pair{ColourStretch::User, "Non-Linear Stretch : power 7"}}) {
        fill(5000);
        ws.image.colourImage = false;
        resetHistory(ws);
        ColourSynthesisOptions o;
        o.stretch = stretch;
        o.userPower = 7;
        synthesizeColourImage(ws, o, none);
        ASSERT_EQ(ws.image.processingHistory.used(), 1);
        EXPECT_EQ(ws.image.processingHistory.line(0), line);
    }
}

// The table is first filled with another curve, to show the colour stretch overwrites what it
// relies on. Afterwards 0 maps to 0, 8,192 maps to 15,521, and every entry from 16,384 upward maps
// to itself.
TEST_F(ColourSynthesisTest, ColourStretchUpperHalfIsTheIdentityWhateverCameBefore) {
    Plane16& table = ws.images.stretchLookupTable;
    for (auto before : {fillInversion, fillLogStretch}) {
        before(table);
        fillColourStretch(table, 18.0);
        EXPECT_EQ(table[0], 0);
        EXPECT_EQ(table[8192], 15521);  // 16,384 x 18 x 0.5 / 9.5
        for (int i = 16384; i < 32768; ++i) ASSERT_EQ(table[static_cast<std::size_t>(i)], i);
        EXPECT_LT(table[16383], 16384);
        // A bright luminance keeps its value (less the lowest bit) through the pass.
        fill(60001);
        contrastStretchPass(ws, none);
        EXPECT_EQ(px(10, 300), 60000);
    }
}

// Loading turns the three stretch flags into one choice and takes the daylight flag from the
// second argument. Storing writes the user stretch back as the only stretch flag and sets
// anti-alias, but leaves pixelOffset as the record had it.
TEST_F(ColourSynthesisTest, OptionsComeFromAndGoBackToTheSettingsRecord) {
    SettingsRecord s;
    s.strongStretch = true;
    s.userAutoStretchValue = 12;
    s.unsharpDiameter = 5;
    s.colourUnsharpMask = true;
    s.pixelOffset = false;
    s.lineOffset = true;
    s.colourWeight = false;
    ColourSynthesisOptions o = colourSynthesisOptions(s, true);
    EXPECT_EQ(o.stretch, ColourStretch::Strong);
    EXPECT_EQ(o.userPower, 12);
    EXPECT_EQ(o.unsharpDiameter, 5);
    EXPECT_TRUE(o.unsharpMask && o.daylightImage && o.lineOffset);
    EXPECT_FALSE(o.pixelOffset || o.colourWeight);
    o.stretch = ColourStretch::User;
    o.antiAlias = true;
    o.pixelOffset = true;
    storeColourSynthesisOptions(s, o);
    EXPECT_FALSE(s.weakStretch || s.strongStretch);
    EXPECT_TRUE(s.userAutoStretch && s.applyAntiAlias);
    EXPECT_FALSE(s.pixelOffset);  // the camera corrections belong to the program defaults
}

// Each offset is the plane's high byte above that of the darkest plane (blue, 12), times 255: red
// (20 - 12) x 255, green (15 - 12) x 255, blue 0. Subtraction stops at 0, as the red pixel of
// 1,000 shows.
TEST_F(ColourSynthesisTest, LightPollutionBringsEveryPlaneDownToTheDarkestBackground) {
    std::fill(red.begin(), red.end(), 20 * 256 + 10);
    std::fill(blue.begin(), blue.end(), 12 * 256);
    std::fill(green.begin(), green.end(), 15 * 256 + 100);
    red[at(30, 30)] = 1000;  // below its offset: stops at 0
    const auto offsets = lightPollutionOffsets(ws);
    EXPECT_EQ(offsets[kRed], 8 * 255);
    EXPECT_EQ(offsets[kBlue], 0);
    EXPECT_EQ(offsets[kGreen], 3 * 255);
    correctLightPollution(ws);
    EXPECT_EQ(red[at(400, 300)], 20 * 256 + 10 - 8 * 255);
    EXPECT_EQ(red[at(30, 30)], 0);
    EXPECT_EQ(blue[at(400, 300)], 12 * 256);
    EXPECT_EQ(green[at(400, 300)], 15 * 256 + 100 - 3 * 255);
}

// The input holds short runs near 65,535 every 97 elements, so bright runs are compared as well as
// noise.
TEST_F(ColourSynthesisTest, ColourSmoothingIsTheColourConvolutionLowPass) {
    std::mt19937 gen(8);
    Plane16 a(kPlaneElements), b(kPlaneElements), scratch(kPlaneElements), scratch2(kPlaneElements);
    for (std::size_t i = 0; i < 436160; ++i)
        a[i] = static_cast<std::uint16_t>(i % 97 < 5 ? 65535 - i % 3 : gen() & 0xFFFF);
    b = a;
    lowPassColourPlane(a, scratch);
    convolvePlane(b, scratch2, 1, 0, 16);
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 436160, b.begin()));
}

}  // namespace

}  // namespace vesperin::testing
