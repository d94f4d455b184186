/*
 * Tests image merging and frame combination. A merge runs in order: startMerge, a mark on the base
 * image, prepareMergeImageLoad, a mark on the merge image now in the raw buffer, then finishMerge.
 * prepareMergeImageLoad keeps the base in the filter scratch buffer, and finishMerge shifts one
 * image onto the other and sums or averages them. combineOnStar and combineOnProfiles add each new
 * frame to a running result aligned on a star or on window profiles. searchShift finds the offset
 * between two profiles.
 */
#include <gtest/gtest.h>

#include "core/messages.h"
#include "processing/merge.h"
#include "processing/multi_exposure.h"
#include "processing_fixture.h"

namespace vesperin::testing {

class MergeTest : public ProcessingTest {
protected:
    MergeState merge;
    GuideStarState stars;
    Plane16& scratch = ws.images.filterScratchBuffer;
    // A star: a Gaussian spot of `peak` at (cx, cy) on a background.
    void star(double cx, double cy, int peak, int background = 3000) {
        // Every pixel of the 752 x 580 frame is set; within 10 pixels of the centre the spot adds
        // peak * exp(-d2 / 6), so the centre of star(300, 200, 20000, 1000) reads 21000.
        for (int y = 0; y < 580; ++y)
            for (int x = 0; x < 752; ++x) {
                const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                px(x, y) = static_cast<std::uint16_t>(background + (d2 < 100 ? peak * std::exp(-d2 / 6.0) : 0));
            }
    }
};

TEST_F(MergeTest, StartRefusesFitToWindowAndASecondMerge) {
    // Passing true refuses the merge and leaves merge mode off.
    EXPECT_EQ(startMerge(merge, true), MergeStartResult::NotStandardGeometry);
    EXPECT_FALSE(merge.mergingMode);
    EXPECT_EQ(messageText(mergeStartMessage(MergeStartResult::NotStandardGeometry)),
              "Sorry, Merging only available in standard Geometry. Ensure Image is not stretched to fit window or in KV "
              "geometry.");
    EXPECT_EQ(startMerge(merge, false), MergeStartResult::Started);
    EXPECT_EQ(startMerge(merge, false), MergeStartResult::AlreadyMerging);
    EXPECT_EQ(messageText(mergeStartMessage(MergeStartResult::AlreadyMerging)), "Sorry, you are already in Merging mode.");
}

TEST_F(MergeTest, MergeOnlyOnceTheMergeImageIsOpen) {
    startMerge(merge, false);
    // Without prepareMergeImageLoad the merge is not ready, and merge mode stays on until
    // cancelMerge.
    EXPECT_EQ(finishMerge(ws, merge), MergeResult::NotReady);
    EXPECT_TRUE(merge.mergingMode);
    cancelMerge(merge);
    EXPECT_FALSE(merge.mergingMode);
}

TEST_F(MergeTest, EqualMarksSumOrAverage) {
    for (bool average : {false, true}) {
        fill(40000);
        startMerge(merge, false);
        markMergePosition(ws, merge, stars, 100, 100);
        prepareMergeImageLoad(ws, merge);
        EXPECT_EQ(scratch[5000], 40000);  // the base image waits in the scratch buffer
        fill(30000);                      // the merge image "opened"
        markMergePosition(ws, merge, stars, 100, 100);
        merge.average = average;
        ASSERT_EQ(finishMerge(ws, merge), MergeResult::Merged);
        EXPECT_FALSE(merge.mergingMode);
        EXPECT_FALSE(merge.average);
        // Row 0 and column 0 are never reached by the shifted merge image.
        EXPECT_EQ(px(300, 300), average ? 35000 : 65535);
        EXPECT_EQ(px(0, 300), 40000);
        EXPECT_EQ(px(300, 0), 40000);
    }
}

TEST_F(MergeTest, MarksShiftTheMergeImageAndCentreOnStars) {
    star(200.2, 150.1, 20000);
    startMerge(merge, false);
    merge.centreOnStar = true;
    // With centreOnStar the click at (198, 152) moves to the star's pixel (200, 150).
    markMergePosition(ws, merge, stars, 198, 152);
    EXPECT_EQ(merge.x1, 200);
    EXPECT_EQ(merge.y1, 150);
    prepareMergeImageLoad(ws, merge);
    star(210, 145, 20000);
    markMergePosition(ws, merge, stars, 211, 146);
    EXPECT_EQ(merge.x2, 210);
    EXPECT_EQ(merge.y2, 145);
    merge.average = true;
    // The marks shift the merge image by (-10, +5), so its star lands on the base star, and the
    // averaged background at (210, 145) stays 3000.
    finishMerge(ws, merge);
    EXPECT_GT(px(200, 150), 20000);  // both stars on top of each other
    EXPECT_EQ(px(210, 145), 3000);   // no second star
}

TEST_F(MergeTest, ColourMergeAveragesTheBaseAndMergePlanes) {
    ws.image.colourImage = true;
    for (auto& p : ws.images.colourPlanes) std::fill(p.begin(), p.end(), 1000);
    startMerge(merge, false);
    prepareMergeImageLoad(ws, merge);
    for (auto& p : ws.images.colourPlanes) std::fill(p.begin(), p.end(), 3000);
    // Both colour planes go from 1000 before loading to 3000 after, and targeting MergeImage gives
    // each plane the mean, 2000.
    merge.target = MergeTarget::MergeImage;
    finishMerge(ws, merge);
    EXPECT_EQ(ws.images.colourPlanes[kBlue][static_cast<std::size_t>(300 + 752 * 300)], 2000);
}

TEST_F(MergeTest, StarCombinationAddsShiftedFramesAndRejectsBadOnes) {
    StarAlignState align;
    // The first field selects averaging, as the next test shows, and the second is the N each
    // averaged frame is divided by; here frames are summed.
    RunOptions run{false, 3};
    star(300, 200, 20000, 1000);
    // The first call starts from the click and records the star's pixel (300, 200) and its value
    // 21000 as the reference.
    EXPECT_EQ(combineOnStar(ws, align, stars, run, 299, 201), CombineResult::Added);
    EXPECT_EQ(align.x0, 300);
    EXPECT_EQ(align.y0, 200);
    EXPECT_EQ(align.referenceBrightness, 21000);
    // The next frame moved by (+4, -2): the sum lands on the new position.
    star(304, 198, 20000, 1000);
    // Later clicks are ignored; the star is found at (304, 198) and the sum 21000 + 21000 is
    // written there, with background 1000 + 1000.
    EXPECT_EQ(combineOnStar(ws, align, stars, run, 0, 0), CombineResult::Added);
    EXPECT_EQ(px(304, 198), 42000);
    EXPECT_EQ(px(100, 100), 2000);
    EXPECT_EQ(ws.images.filterScratchBuffer[static_cast<std::size_t>(304 + 752 * 198)], 42000);
    // A frame whose star is far too bright is not added; the frame becomes the result so far.
    star(304, 198, 65000, 0);
    EXPECT_EQ(combineOnStar(ws, align, stars, run, 0, 0), CombineResult::NotAdded);
    EXPECT_EQ(px(304, 198), 42000);
}

TEST_F(MergeTest, StarCombinationMakesSmallOddShiftsEven) {
    StarAlignState align;
    RunOptions run{true, 2};
    star(300, 200, 20000, 1000);
    combineOnStar(ws, align, stars, run, 300, 200);
    EXPECT_EQ(scratch[static_cast<std::size_t>(300 + 752 * 200)], 10500);  // averaging: each frame counts 1/N
    star(303, 200, 20000, 1000);                                          // dx = 3 is made 2
    // The pixel is read before combining because combining overwrites it; afterwards it holds the
    // earlier 10500 plus half the new frame's value.
    const int newValue = px(302, 200);
    combineOnStar(ws, align, stars, run, 0, 0);
    // x0 keeps the star's real column 303 although the frame was shifted only 2.
    EXPECT_EQ(align.x0, 303);
    EXPECT_EQ(px(302, 200), 10500 + newValue / 2);
    EXPECT_EQ(px(100, 100), 1000);
}

TEST_F(MergeTest, StarCombinationOfBinnedFramesUsesTheBinnedRows) {
    // A binned frame is 376 x 290, stored densely with rows of 376 pixels.
    ws.image.readoutMode = ReadoutMode::Binned2x2;
    // setGeometry must follow the readout mode change so the combination uses 376-pixel rows.
    setGeometry(ws);
    auto binnedStar = [&](double cx, double cy) {
        fill(0);
        for (int y = 0; y < 290; ++y)
            for (int x = 0; x < 376; ++x) {
                const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                raw[static_cast<std::size_t>(x + 376 * y)] =
                    static_cast<std::uint16_t>(1000 + (d2 < 100 ? 20000 * std::exp(-d2 / 6.0) : 0));
            }
    };
    StarAlignState align;
    RunOptions run{false, 2};
    binnedStar(150, 100);
    EXPECT_EQ(combineOnStar(ws, align, stars, run, 150, 100), CombineResult::Added);
    EXPECT_EQ(align.referenceBrightness, 21000);  // the star's own pixel
    binnedStar(154, 98);                           // moved by (+4, -2)
    EXPECT_EQ(combineOnStar(ws, align, stars, run, 0, 0), CombineResult::Added);
    EXPECT_EQ(align.x0, 154);
    EXPECT_EQ(align.y0, 98);
    EXPECT_EQ(raw[static_cast<std::size_t>(154 + 376 * 98)], 42000);
    EXPECT_EQ(raw[static_cast<std::size_t>(50 + 376 * 50)], 2000);
}

TEST_F(MergeTest, ProfileShiftSearchFindsEvenShifts) {
    std::array<std::int32_t, 100> reference{}, moved{};
    // The reference is a 100000 spike at index 50 on a ramp that repeats every 7 samples.
    for (int i = 0; i < 100; ++i) reference[static_cast<std::size_t>(i)] = i == 50 ? 100000 : 1000 * (i % 7);
    for (int shift : {-8, -3, 0, 4, 7}) {
        for (int i = 0; i < 100; ++i) {
            const int from = i - shift;
            moved[static_cast<std::size_t>(i)] = from >= 0 && from < 100 ? reference[static_cast<std::size_t>(from)] : 0;
        }
        // Odd shifts come out one step nearer zero, so -3 gives -2 and 7 gives 6; even shifts are
        // found exactly.
        const int expected = shift % 2 ? shift - (shift > 0 ? 1 : -1) : shift;
        EXPECT_EQ(searchShift(reference, moved).shift, expected) << shift;
    }
}

TEST_F(MergeTest, ProfileCombinationAlignsOnTheWindowProfiles) {
    ProfileAlignState align;
    RunOptions run;
    fill(3000);  // nothing reaches 400 x the mode bin in the window
    // When nothing is found the state stays unset: referenceLevel remains 0.
    EXPECT_EQ(combineOnProfiles(ws, align, run), CombineResult::NothingFound);
    EXPECT_EQ(align.referenceLevel, 0);

    star(250, 150, 20000);
    EXPECT_EQ(combineOnProfiles(ws, align, run), CombineResult::Added);
    EXPECT_EQ(align.windowOffset, 0);
    // The first frame found becomes the reference, and its level 3000 is the background.
    EXPECT_EQ(align.referenceLevel, 3000);
    star(254, 152, 20000);
    EXPECT_EQ(combineOnProfiles(ws, align, run), CombineResult::Added);
    EXPECT_EQ(align.ax, 4);
    EXPECT_EQ(align.ay, 2);
    // The star moved by (4, 2), recorded in ax and ay, yet the sum stays at the reference
    // position: 23000 + 23000 at (250, 150) and 3000 + 3000 elsewhere.
    EXPECT_EQ(px(250, 150), 46000);
    EXPECT_EQ(px(400, 400), 6000);
}

}  // namespace vesperin::testing
