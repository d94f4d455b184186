/*
 * Checks each image filter against a slow reference written the obvious way, over a 752 x 580
 * frame whose 436,160 pixels are read back through fixture helpers. The tests cover every
 * convolution kernel, median and unsharp radius and power, and every instruction set the processor
 * offers, with and without the label band, which pushes the first filtered row ten rows down.
 * Beyond pixel values, they check that the undo buffer holds the input and the scratch buffer
 * holds the result, that each filter writes its history line and can be undone, and how the
 * gradient, vertical smoothing and colour filters behave.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "processing/colour_overload.h"
#include "processing/convolution.h"
#include "processing/history.h"
#include "processing/median.h"
#include "processing/median_threshold.h"
#include "processing/smoothing.h"
#include "processing/undo.h"
#include "processing/unsharp.h"
#include "processing_fixture.h"

namespace vesperin::testing {

namespace {

// The engine's rule written the slow, obvious way.
Plane16 referenceConvolution(const Plane16& in, int r, int kernel, int d, int firstRow, int high = 65280) {
    // Pixels outside the filtered rows and columns keep their input values, because the output
    // starts as a copy.
    Plane16 out(in.begin(), in.begin() + 436160);
    // Weights are read row by row across the window in one running index, so a radius-2 window
    // uses the first 25 weights.
    const Kernel& k = convolutionKernels()[static_cast<std::size_t>(kernel)];
    const int n = 2 * r + 1;
    // Rows run from firstRow up to 579 - r, and columns from r to 751 - r, so the window never
    // leaves the frame.
    for (int y = firstRow; y < 580 - r; ++y)
        for (int x = r; x < 752 - r; ++x) {
            int sum = 0, w = 0;
            for (int j = y - r; j <= y + r; ++j)
                for (int i = x - r; i <= x + r; ++i)
                    sum += k.weights[static_cast<std::size_t>(w++)] * in[static_cast<std::size_t>(i + 752 * j)];
            // Integer division truncates toward zero. Results above high become 65,535 and
            // negatives become 0: with the default high, 65,281 saturates, while with high 65,535
            // it passes through unchanged.
            int v = sum / d;
            out[static_cast<std::size_t>(x + 752 * y)] = static_cast<std::uint16_t>(v > high ? 65535 : v < 0 ? 0 : v);
        }
    (void)n;
    return out;
}

// Adaptive median rule: a pixel is replaced by its window median only when it differs from that
// median by more than tenths/10 of the window's range.
Plane16 referenceMedian(const Plane16& in, int r, int tenths, int firstRow = 0) {
    Plane16 out(in.begin(), in.begin() + 436160);
    const double f = tenths * 0.1;
    std::vector<int> w;
    for (int y = firstRow + r; y < 580 - r; ++y)
        for (int x = r; x < 752 - r; ++x) {
            // The window is gathered column by column; the order does not change the median.
            w.clear();
            for (int i = x - r; i <= x + r; ++i)
                for (int j = y - r; j <= y + r; ++j) w.push_back(in[static_cast<std::size_t>(i + 752 * j)]);
            // The minimum search starts at 65,000, so a window whose pixels are all above 65,000
            // counts its minimum as 65,000. For an all-65,100 window, the range is 100.
            int minimum = 65000;
            for (int v : w) minimum = std::min(minimum, v);
            // Partial selection sort, largest first, as the filter describes it.
            const int half = static_cast<int>(w.size()) / 2 + 1;
            int maximum = 0, median = 0;
            for (int pick = 0; pick < half; ++pick) {
                auto it = std::max_element(w.begin(), w.end());
                if (pick == 0) maximum = *it;
                median = *it;
                w.erase(it);
            }
            // Example: at 6 tenths with a range of 1,000 the threshold is 600, so a pixel of 900
            // with median 200 (distance 700) is replaced. At 10 tenths no distance can exceed the
            // range, because the pixel and the median both lie between the minimum and the
            // maximum.
            const int threshold = static_cast<int>((maximum - minimum) * f);
            const int p = in[static_cast<std::size_t>(x + 752 * y)];
            if (std::abs(median - p) > threshold)
                out[static_cast<std::size_t>(x + 752 * y)] = static_cast<std::uint16_t>(median);
        }
    return out;
}

// trunc(box sum / (2r + 1)^2) of every pixel, the sum taken directly.
std::vector<int> referenceMeans(const Plane16& in, int r) {
    // Pixels within r of the edge keep a mean of 0 and are never read.
    std::vector<int> means(436160);
    const int n = 2 * r + 1;
    for (int y = r; y < 580 - r; ++y)
        for (int x = r; x < 752 - r; ++x) {
            // Summing in double keeps every box sum exact before the truncating division.
            double sum = 0;
            for (int j = y - r; j <= y + r; ++j)
                for (int i = x - r; i <= x + r; ++i) sum += in[static_cast<std::size_t>(i + 752 * j)];
            means[static_cast<std::size_t>(x + 752 * y)] = static_cast<int>(sum / (n * n));
        }
    return means;
}

Plane16 referenceUnsharp(const Plane16& in, const std::vector<int>& means, int r, int power, int firstRow = 0) {
    Plane16 out(in.begin(), in.begin() + 436160);
    // Rows stop at 578 - r, one row earlier than the convolution reference.
    for (int y = firstRow + r; y < 579 - r; ++y)
        for (int x = r; x < 752 - r; ++x) {
            const auto i = static_cast<std::size_t>(x + 752 * y);
            const int p = in[i];
            // The difference from the local mean is added power times: p = 1,000, mean = 900 and
            // power 2 give 1,200, capped as in the convolution reference.
            const int v = p + (p - means[i]) * power;
            out[i] = static_cast<std::uint16_t>(v > 65280 ? 65535 : v < 0 ? 0 : v);
        }
    return out;
}

// Takes its means from the reference box sums.
Plane16 referenceUnsharp(const Plane16& in, int r, int power, int firstRow = 0) {
    return referenceUnsharp(in, referenceMeans(in, r), r, power, firstRow);
}

// Pairs the history line a filter must write with the call that runs it.
struct MenuFilter {
    const char* history;
    std::function<void(Workspace&)> run;
};

}  // namespace

class FiltersTest : public ProcessingTest {
protected:
    VerticalSmoothingState vertical;
    std::vector<MenuFilter> menuFilters() {
        // The vertical smoothing entry captures the fixture's state, so its direction alternates
        // across calls within one test.
        return {{"High Pass Low Power Filter", highPassLowPower},
                {"High Pass High Power Filter", highPassHighPower},
                {"Smoother/Sharper Filter", smootherSharper},
                {"Gaussian Filter", gaussianSmoother},
                {"Lowpass Smoother Filter", lowPassSmoother},
                {"Bas Relief Filter", basRelief},
                {"Unsharp Mask : rad 3 ,power 1", [](Workspace& w) { unsharpMask(w, 3, 1); }},
                {"Median Filter : rad 1 ,power 0.6", [](Workspace& w) { adaptiveMedian(w, 1, 6); }},
                {"Vertical Smoothing Filter", [this](Workspace& w) { verticalSmoothing(w, vertical); }},
                {"Gradient Filter", gradientRemoval}};
    }
};

TEST_F(FiltersTest, ConvolutionMatchesTheDirectSumsForEveryKernel) {
    // Indexed by kernel; only the first two kernels divide.
    const int radius[6] = {1, 2, 1, 2, 2, 2}, divisor[6] = {16, 80, 1, 1, 1, 1};
    for (int k = 0; k < 6; ++k) {
        // The first two kernels get the full 16-bit range; the others stay at or below 4,000.
        randomImage(static_cast<unsigned>(10 + k), 0, k < 2 ? 65535 : 4000);
        const Plane16 before = snapshot();
        runConvolution(ws, radius[k], k, divisor[k]);
        // The reference starts at row radius[k], since no label band is marked here.
        EXPECT_EQ(snapshot(), referenceConvolution(before, radius[k], k, divisor[k], radius[k])) << "kernel " << k;
        EXPECT_TRUE(std::equal(before.begin(), before.end(), ws.images.undoBuffer.begin()));
        EXPECT_EQ(snapshot(),
                  Plane16(ws.images.filterScratchBuffer.begin(), ws.images.filterScratchBuffer.begin() + 436160));
    }
}

// Frames built to hit the rule's edges: bands of 0, 1, 65,534 and 65,535,
// of any value, of a gentle level (high-pass results inside the range) and of
// values around the 65,280 cap.
static void paintEdgeFrame(Plane16& frame, unsigned seed) {
    // Each band is 37 columns by 23 rows, and bands cycle through the four fillings along both
    // axes.
    std::mt19937 gen(seed);
    const std::uint16_t edges[] = {0, 1, 65534, 65535};
    for (int y = 0; y < 580; ++y)
        for (int x = 0; x < 752; ++x) {
            std::uint16_t& p = frame[static_cast<std::size_t>(x + 752 * y)];
            switch ((x / 37 + y / 23) % 4) {
                case 0:
                    p = edges[gen() % 4];
                    break;
                case 1:
                    p = static_cast<std::uint16_t>(gen());
                    break;
                case 2:
                    p = static_cast<std::uint16_t>(20000 + gen() % 200);
                    break;
                default:
                    // The range 65,200 to 65,535 straddles the 65,280 cap.
                    p = static_cast<std::uint16_t>(65200 + gen() % 336);
                    break;
            }
        }
}

// Every kernel on every instruction set the processor has, with and without
// the label band, on the frame and on a colour plane.
TEST_F(FiltersTest, ConvolutionMatchesThePlainRuleOnEveryInstructionSet) {
    const int radius[6] = {1, 2, 1, 2, 2, 2}, divisor[6] = {16, 80, 1, 1, 1, 1};
    for (InstructionSet set : availableInstructionSets())
        for (int k = 0; k < 6; ++k)
            for (bool label : {false, true}) {
                // The seed depends on the kernel and the label flag, so each pass paints a
                // different frame.
                paintEdgeFrame(raw, static_cast<unsigned>(10 * k + label));
                if (label) markLabel();
                const Plane16 before = snapshot();
                runConvolution(ws, radius[k], k, divisor[k], set);
                const Plane16 expected =
                    referenceConvolution(before, radius[k], k, divisor[k], radius[k] + (label ? 10 : 0));
                ASSERT_EQ(snapshot(), expected)
                    << "set " << static_cast<int>(set) << " kernel " << k << " label " << label;
                EXPECT_TRUE(std::equal(before.begin(), before.end(), ws.images.undoBuffer.begin()));
                EXPECT_TRUE(std::equal(expected.begin(), expected.end(), ws.images.filterScratchBuffer.begin()));

                // The scratch buffer is prefilled with 7, so the result cannot depend on its
                // starting contents.
                Plane16 plane(kPlaneElements), scratch(kPlaneElements, 7);
                paintEdgeFrame(plane, static_cast<unsigned>(100 + 10 * k + label));
                const Plane16 planeBefore = plane;
                convolvePlane(plane, scratch, radius[k], k, divisor[k], set);
                // Plain planes are checked without the 65,280 cap (high is 65,535) and without the
                // label band.
                const Plane16 planeExpected =
                    referenceConvolution(planeBefore, radius[k], k, divisor[k], radius[k], 65535);
                ASSERT_TRUE(std::equal(planeExpected.begin(), planeExpected.end(), plane.begin()))
                    << "set " << static_cast<int>(set) << " kernel " << k << " plane";
            }
}

// The Gaussian's division by 80 is (sum / 16) / 5 taken as
// trunc((2x + 1) x 0.1f) in single precision: exact for every sum it can meet.
TEST(ConvolutionDivision, TheFloatTenthGivesEveryQuotientByFive) {
    // x runs up to 327,675, the largest sum / 16 that 80 x 65,535 allows. Example: x = 7 gives
    // 1.5f, which truncates to 1 = 7 / 5.
    for (std::int32_t x = 0; x <= 80 * 65535 / 16; ++x) {
        const float f = static_cast<float>(2 * x + 1) * 0.1f;
        ASSERT_EQ(static_cast<std::int32_t>(f), x / 5) << x;
    }
}

TEST_F(FiltersTest, ConvolutionWithAnotherDivisorFollowsThePlainRule) {
    randomImage(31, 0, 9000);
    const Plane16 before = snapshot();
    runConvolution(ws, 2, 0, 16);  // the 3 x 3 low pass weights over a 5 x 5 window
    EXPECT_EQ(snapshot(), referenceConvolution(before, 2, 0, 16, 2));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), ws.images.undoBuffer.begin()));
}

// Radii 1 to 3 at a low and a middle power.
TEST_F(FiltersTest, MedianIsTheValueOfThePartialSortForEveryRadius) {
    for (int r = 1; r <= 3; ++r)
        for (int tenths : {1, 6}) {
            randomImage(static_cast<unsigned>(r * 10 + tenths), 0, 65535);
            // Plateaus above 65,000 test where the minimum search starts.
            for (int x = 100; x < 140; ++x) px(x, 300) = px(x, 301) = px(x, 302) = 65100;
            const Plane16 before = snapshot();
            adaptiveMedian(ws, r, tenths);
            EXPECT_EQ(snapshot(), referenceMedian(before, r, tenths)) << "radius " << r << " power " << tenths;
        }
}

// Every inner loop the processor can run, on images built to hit the rule's
// edges: values at 0 and from 65,000 up (where the minimum search starts),
// gentle noise with outliers, and plateaus above 65,000 whose distances sit
// at the threshold.
TEST_F(FiltersTest, MedianMatchesThePlainRuleOnEveryInstructionSet) {
    std::mt19937 gen(77);
    const std::uint16_t edges[] = {0, 1, 64999, 65000, 65001, 65534, 65535};
    for (InstructionSet set : availableInstructionSets()) {
        for (int r = 1; r <= 3; ++r)
            for (int tenths : {1, 3, 7, 10}) {
                // Gentle noise between 3,000 and 3,040 is the base that the bands overwrite.
                randomImage(static_cast<unsigned>(100 * r + tenths), 3000, 3040);
                for (int y = 0; y < 580; ++y)
                    for (int x = 0; x < 752; ++x) {
                        const int band = (x / 40 + y / 29) % 4;
                        if (band == 0) px(x, y) = edges[gen() % 7];
                        if (band == 1) px(x, y) = static_cast<std::uint16_t>(gen());
                        // About one pixel in thirteen becomes an outlier of 65,000 or more.
                        if (band == 2 && gen() % 13 == 0) px(x, y) = static_cast<std::uint16_t>(65000 + gen() % 536);
                        // Windows all above 65,000 with one lower pixel: every distance to the threshold.
                        if (band == 3) px(x, y) = gen() % 13 ? 65535 : static_cast<std::uint16_t>(65001 + gen() % 534);
                    }
                // Only the 3-tenths runs mark the label band, so the reference starts ten rows
                // lower for them.
                const bool label = tenths == 3;
                if (label) markLabel();
                const Plane16 before = snapshot();
                adaptiveMedian(ws, r, tenths, set);
                const Plane16 expected = referenceMedian(before, r, tenths, label ? 10 : 0);
                ASSERT_EQ(snapshot(), expected)
                    << "set " << static_cast<int>(set) << " radius " << r << " power " << tenths;
                EXPECT_TRUE(std::equal(before.begin(), before.end(), ws.images.undoBuffer.begin()));
                EXPECT_TRUE(std::equal(expected.begin(), expected.end(), ws.images.filterScratchBuffer.begin()));
            }
    }
}

TEST(MedianThreshold, WholeNumberFormEqualsTheRealProduct) {
    // Keeps the high 16 bits of a 16 x 16-bit product.
    auto mulHigh = [](std::uint16_t a, std::uint16_t b) {
        return static_cast<std::uint16_t>((std::uint32_t{a} * b) >> 16);
    };
    for (int tenths = 1; tenths <= 10; ++tenths) {
        const double f = tenths * 0.1;
        for (int range = 0; range <= 65535; ++range) {
            std::uint16_t threshold = 0;
            // Every range from 0 to 65,535 at each power from 1 to 10 tenths must give the same
            // truncated product as the double rule.
            medianThreshold(static_cast<std::uint16_t>(range), static_cast<std::uint16_t>(tenths),
                            medianPowerShare(tenths), mulHigh, threshold);
            ASSERT_EQ(static_cast<int>(range * f), threshold) << range << " " << tenths;
        }
    }
}

// At power 1.0 the threshold equals the range, which no median distance can exceed, so the image
// is unchanged yet undo and history are still written.
TEST_F(FiltersTest, MedianOfPowerOneChangesNothingButIsRecorded) {
    randomImage(5);
    const Plane16 before = snapshot();
    adaptiveMedian(ws, 2, 10);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), ws.images.undoBuffer.begin()));
    EXPECT_EQ(ws.image.processingHistory.line(0), "Median Filter : rad 2 ,power 1.0");
}

// Every radius and power the dialog offers, on every instruction set the
// processor has, on the edge frames (odd radii with the label band).
TEST_F(FiltersTest, UnsharpMatchesThePlainRuleForEveryRadiusPowerAndInstructionSet) {
    Plane16 frame(kFrameElements);
    for (int r = 1; r <= 7; ++r) {
        paintEdgeFrame(frame, static_cast<unsigned>(200 + r));
        // Odd radii set the first six pixels to 17 to mark the label band; the expected output
        // then starts ten rows lower.
        const bool label = r % 2 == 1;
        if (label) std::fill(frame.begin(), frame.begin() + 6, 17);
        const Plane16 before(frame.begin(), frame.begin() + 436160);
        // Means depend only on the radius, so they are computed once and shared by all seven
        // powers.
        const std::vector<int> means = referenceMeans(before, r);
        for (int power = 1; power <= 7; ++power) {
            const Plane16 expected = referenceUnsharp(before, means, r, power, label ? 10 : 0);
            for (InstructionSet set : availableInstructionSets()) {
                // Each run starts again from the unfiltered frame.
                raw = frame;
                unsharpMask(ws, r, power, set);
                ASSERT_EQ(snapshot(), expected)
                    << "set " << static_cast<int>(set) << " radius " << r << " power " << power;
                EXPECT_TRUE(std::equal(before.begin(), before.end(), ws.images.undoBuffer.begin()));
                EXPECT_TRUE(std::equal(expected.begin(), expected.end(), ws.images.filterScratchBuffer.begin()));
            }
        }
    }
}

// The mean of a box of n x n pixels is taken as a single-precision quotient:
// exact for every sum the largest box can meet.
TEST(UnsharpMean, TheFloatQuotientTruncatesToTheWholeQuotient) {
    // Odd box widths from 3 to 15. The largest sum is 15 x 15 x 65,535 = 14,745,375, below 2^24,
    // so every sum is exact as a float before dividing.
    for (int n = 3; n <= 15; n += 2) {
        const float area = static_cast<float>(n * n);
        for (std::int32_t sum = 0; sum <= n * n * 65535; ++sum)
            ASSERT_EQ(static_cast<std::int32_t>(static_cast<float>(sum) / area), sum / (n * n)) << n << " " << sum;
    }
}

// A radius of 9 is past the dialog's limit of 7.
TEST_F(FiltersTest, UnsharpBeyondTheDialogsRadiusFollowsThePlainRule) {
    randomImage(8, 20000, 40000);
    const Plane16 before = snapshot();
    unsharpMask(ws, 9, 3);
    EXPECT_EQ(snapshot(), referenceUnsharp(before, 9, 3));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), ws.images.undoBuffer.begin()));
}

TEST_F(FiltersTest, UnsharpOnAColourImageKeepsTheColourPlanesForTheColourUndo) {
    // With a colour image, the unsharp mask also saves the colour planes into the colour filter
    // undo copy.
    ws.image.colourImage = true;
    randomImage(3, 1000, 50000);
    for (std::size_t c = 0; c < 3; ++c)
        std::fill(ws.images.colourPlanes[c].begin(), ws.images.colourPlanes[c].end(), 1000 * (c + 1));
    unsharpMask(ws, 3, 1);
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_TRUE(std::equal(ws.images.colourPlanes[c].begin(), ws.images.colourPlanes[c].begin() + 436160,
                               ws.images.colourFilterUndoPlanes[c].begin()))
            << c;
}

TEST_F(FiltersTest, AUniformImageIsUnchangedByEveryKernelAndTheUnsharpMask) {
    for (const MenuFilter& f : menuFilters()) {
        // Vertical smoothing is skipped.
        if (std::string(f.history).rfind("Vertical", 0) == 0) continue;
        fill(23456);
        f.run(ws);
        EXPECT_TRUE(std::all_of(raw.begin(), raw.begin() + 436160, [](std::uint16_t v) { return v == 23456; }))
            << f.history;
    }
}

TEST_F(FiltersTest, EveryFilterKeepsTheLabelBandAndWritesItsHistoryLine) {
    for (const MenuFilter& f : menuFilters()) {
        randomImage(99, 1000, 30000);
        markLabel();
        const Plane16 before = snapshot();
        resetHistory(ws);
        f.run(ws);
        EXPECT_TRUE(bandEquals(before)) << f.history;
        // Every filter must change the image, so the undo check below is not trivially met.
        EXPECT_NE(snapshot(), before) << f.history;
        EXPECT_EQ(ws.image.processingHistory.line(0), f.history);
        undoLastFilter(ws);
        EXPECT_EQ(snapshot(), before) << f.history;
    }
}

// Negative neighbour results are clamped to 0, and the centre saturates to 65,535.
TEST_F(FiltersTest, HighPassHighPowerOnOneBrightPixel) {
    fill(0);
    px(300, 300) = 10000;
    highPassHighPower(ws);
    EXPECT_EQ(px(300, 300), 65535);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (dx || dy) {
                EXPECT_EQ(px(300 + dx, 300 + dy), 0);
            }
}

TEST_F(FiltersTest, LabelledImagesStartFilteringTenRowsFurtherDown) {
    randomImage(4);
    markLabel();
    const Plane16 before = snapshot();
    gaussianSmoother(ws);
    // Gaussian: kernel 1, divisor 80, radius 2, with the first row at 2 + 10 = 12 because of the
    // label.
    EXPECT_EQ(snapshot(), referenceConvolution(before, 2, 1, 80, 12));
}

TEST_F(FiltersTest, VerticalSmoothingAlternatesItsDirection) {
    // Each row holds 100 x y, and the last column adds 7 so its treatment shows.
    for (int y = 0; y < 580; ++y)
        for (int x = 0; x < 752; ++x) px(x, y) = static_cast<std::uint16_t>(100 * y + (x == 751 ? 7 : 0));
    verticalSmoothing(ws, vertical);  // with the row below
    // Row 0 takes (0 + 100) / 2 and row 300 takes (30,000 + 30,100) / 2; the last row has no row
    // below, so it keeps 57,900.
    EXPECT_EQ(px(0, 0), 50);
    EXPECT_EQ(px(10, 300), 30050);
    EXPECT_EQ(px(10, 579), 57900);
    // The last column keeps its value on both passes.
    EXPECT_EQ(px(751, 300), 30007);
    verticalSmoothing(ws, vertical);  // then with the row above
    // Row 300 now averages with row 299, already smoothed to 29,950; row 0 has no row above, so it
    // keeps 50.
    EXPECT_EQ(px(10, 300), (30050 + 29950) / 2);
    EXPECT_EQ(px(10, 0), 50);
    EXPECT_EQ(px(751, 300), 30007);
}

TEST_F(FiltersTest, GradientRemovalSubtractsThePlaneThroughTheCorners) {
    fill(4000);
    const Plane16 flat = snapshot();
    gradientRemoval(ws);
    EXPECT_EQ(snapshot(), flat);  // equal corners: nothing changes

    // Top right corner 1,600 brighter than the others.
    fill(4000);
    // The patch covers columns 700 to 739 and rows 10 to 49.
    for (int y = 10; y < 50; ++y)
        for (int x = 700; x < 740; ++x) px(x, y) = 5600;
    EXPECT_EQ(gradientCornerModes(ws), (std::array<int, 4>{250, 350, 250, 250}));
    gradientRemoval(ws);
    auto expected = [](int x, int y, int p) {
        // Subtracted background rises with x and falls with y. At (751, 0) it is 751 x 1,600 / 752
        // = 1,597.9, so 4,000 becomes 2,403; at (751, 579) it is about 2.8, giving 3,998; the
        // whole of column 0 is untouched.
        const double b = (580.0 - y) * x * 1600.0 / 436160.0;
        // Pixels at or below the background go to 0.
        return p > b ? p - static_cast<int>(b) : 0;
    };
    for (auto [x, y] : {std::pair{0, 0}, {751, 0}, {400, 200}, {720, 30}, {751, 579}})
        EXPECT_EQ(px(x, y), expected(x, y, (x >= 700 && x < 740 && y >= 10 && y < 50) ? 5600 : 4000)) << x << "," << y;
}

TEST_F(FiltersTest, GradientBottomPatchesIgnoreBinZero) {
    // An all-zero image.
    fill(0);
    EXPECT_EQ(gradientCornerModes(ws), (std::array<int, 4>{0, 0, 1, 1}));
}

TEST_F(FiltersTest, LowPassColourRefusesAGreyImage) {
    ws.image.colourImage = false;
    // Keeps colour plane 0 to show the refused call leaves it untouched.
    const Plane16 plane = ws.images.colourPlanes[0];
    EXPECT_EQ(lowPassColour(ws), ColourFilterResult::NotColour);
    EXPECT_EQ(ws.images.colourPlanes[0], plane);
}

TEST_F(FiltersTest, LowPassColourFiltersEachPlaneAndCanBeUndone) {
    ws.image.colourImage = true;
    for (std::size_t c = 0; c < 3; ++c) {
        std::mt19937 gen(static_cast<unsigned>(c));
        for (std::size_t i = 0; i < 436160; ++i)
            ws.images.colourPlanes[c][i] = static_cast<std::uint16_t>(gen() & 0xFFFF);
    }
    const auto before = ws.images.colourPlanes;
    // Puts a marker in the colour undo copy to show the filter does not write there.
    ws.images.colourUndoPlanes[1][1000] = 1234;
    EXPECT_EQ(lowPassColour(ws), ColourFilterResult::Done);
    for (std::size_t c = 0; c < 3; ++c) {
        // Each colour plane follows kernel 0 at radius 1 over 16, without the 65,280 cap.
        const Plane16 expected = referenceConvolution(before[c], 1, 0, 16, 1, 65535);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), ws.images.colourPlanes[c].begin())) << c;
        EXPECT_EQ(ws.images.colourPlanes[c][0], before[c][0]);  // the border stays
    }
    EXPECT_EQ(ws.images.colourUndoPlanes[1][1000], 1234);  // the colour undo copy is not used as scratch
    undoLastColourFilter(ws);
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_TRUE(std::equal(before[c].begin(), before[c].begin() + 436160, ws.images.colourPlanes[c].begin()));
}

TEST_F(FiltersTest, ColourOverloadSmoothsASaturatedRunAndUndoRestoresEverything) {
    ws.image.colourImage = true;
    fill(30000);
    for (std::size_t c = 0; c < 3; ++c)
        std::fill(ws.images.colourPlanes[c].begin(), ws.images.colourPlanes[c].end(), 20000);
    // A blooming streak: luminance and all colours saturated on row 200, columns 300..319.
    for (int x = 300; x < 320; ++x) {
        // Saturates luminance and all three colours together along the streak.
        px(x, 200) = 65535;
        for (std::size_t c = 0; c < 3; ++c) ws.images.colourPlanes[c][static_cast<std::size_t>(x + 752 * 200)] = 65535;
    }
    const Plane16 lum = snapshot();
    const auto planes = ws.images.colourPlanes;
    colourOverloadSmoothing(ws);
    EXPECT_EQ(ws.image.processingHistory.line(0), "Colour Overload Filter");
    // Colour undo is flagged valid and the colour filter undo copy holds the planes from before.
    EXPECT_TRUE(ws.image.colourUndoValid);
    // The first saturated pixel takes the mean of its unsaturated left neighbours' colours.
    EXPECT_LT(ws.images.colourPlanes[kRed][static_cast<std::size_t>(300 + 752 * 200)], 65535);
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_TRUE(
            std::equal(planes[c].begin(), planes[c].begin() + 436160, ws.images.colourFilterUndoPlanes[c].begin()));
    // A single undo restores both the luminance and the colour planes.
    undoLastFilter(ws);
    EXPECT_EQ(snapshot(), lum);
    EXPECT_EQ(ws.images.colourPlanes, planes);
}

TEST_F(FiltersTest, ColourOverloadEasesASaturatedPixelIntoItsNeighbour) {
    ws.image.colourImage = true;
    fill(30000);
    for (auto& p : ws.images.colourPlanes) std::fill(p.begin(), p.end(), 20000);
    px(300, 200) = 65535;
    for (auto& p : ws.images.colourPlanes) p[static_cast<std::size_t>(300 + 752 * 200)] = 65535;
    colourOverloadSmoothing(ws);
    // Colours: the mean of the five left and five right neighbours. Luminance:
    // down by (3 x (65,535 - 30,000), kept to 16 bits) / 6 = 41,069 / 6.
    EXPECT_EQ(px(300, 200), 65535 - 41069 / 6);
    // The right neighbour keeps its value.
    EXPECT_EQ(px(301, 200), 30000);
    // With every neighbour at 20,000, the mean brings the saturated pixel's colours back to
    // 20,000.
    for (auto& p : ws.images.colourPlanes) EXPECT_EQ(p[static_cast<std::size_t>(300 + 752 * 200)], 20000);
}

}  // namespace vesperin::testing
