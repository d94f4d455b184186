/*
 * Checks the main and guider centroid finders on frames drawn by the fixture, with a search square
 * of 8 pixels either side of the given point. The tests cover where that square may touch the
 * frame edges, what nothing found, overexposed and outside image return and report, and when
 * centres come in whole pixels or tenths. They also check how the guider sums and stretches faint
 * stars. Results are read from the returned code, the stored centre and the message boxes the
 * fixture's messenger records.
 */
#include <gtest/gtest.h>

#include "stars/find_centre.h"
#include "stars/star_fixture.h"

namespace vesperin::testing {

using FindCentreTest = StarFrameTest;


TEST_F(FindCentreTest, SquareTouchingTheEdgeIsAcceptedOnePixelFurtherIsNot) {
    fill(1000);
    px(743, 300) = 30000;
    // The square spans x-8 to x+8, so 743 reaches column 751, the last of a 752-wide frame, while
    // 744 would need column 752.
    EXPECT_EQ(mainFindCentre(ws, state, 743, 300, raw.data(), 8), CentreResult::Measured);  // 743 + 9 = 752
    EXPECT_TRUE(env.messenger.boxes.empty());
    EXPECT_EQ(mainFindCentre(ws, state, 744, 300, raw.data(), 8), CentreResult::OutsideImage);
    EXPECT_EQ(lastBox().caption, "VESPERIN  - Find Centre");
    EXPECT_EQ(lastBox().text, "Find centre failed - outside image area");
    EXPECT_EQ(centreCode(CentreResult::OutsideImage), 1);
    px(8, 8) = 30000;
    EXPECT_EQ(mainFindCentre(ws, state, 8, 8, raw.data(), 8), CentreResult::Measured);
    // At the left edge 8 is the lowest accepted x, since x-8 must not go below column 0.
    EXPECT_EQ(mainFindCentre(ws, state, 7, 8, raw.data(), 8), CentreResult::OutsideImage);
}

TEST_F(FindCentreTest, NothingFoundKeepsTheCentreAndOverexposedFails) {
    // A known centre is set first so the failures below can be seen to leave it untouched.
    state.mainCentre = {11, 22, 3, 4};
    fill(3000);  // flat: the peak is not above the background (mode 187 x 16.32 = 3051)
    EXPECT_EQ(mainFindCentre(ws, state, 300, 300, raw.data(), 8), CentreResult::NothingFound);
    EXPECT_EQ(lastBox().text, "Sorry, Nothing found to centre on - exposure continuing");
    EXPECT_EQ(centreCode(CentreResult::NothingFound), 0);
    EXPECT_EQ(state.mainCentre, (StarCentre{11, 22, 3, 4}));
    // In focus mode nothing is said; the frame is then 128 x 128.
    env.messenger.boxes.clear();
    ws.image.focusMode = true;
    EXPECT_EQ(mainFindCentre(ws, state, 60, 60, raw.data(), 8), CentreResult::NothingFound);
    EXPECT_TRUE(env.messenger.boxes.empty());
    // In focus mode the frame is 128 wide: 60 fits, but 120 + 8 passes column 127.
    EXPECT_EQ(mainFindCentre(ws, state, 120, 60, raw.data(), 8), CentreResult::OutsideImage);
    ws.image.focusMode = false;
    fill(65104);  // saturated and flat: the mode bin 4069 gives a background of 65,104
    EXPECT_EQ(mainFindCentre(ws, state, 300, 300, raw.data(), 8), CentreResult::Overexposed);
    EXPECT_EQ(lastBox().text, "Sorry, Guide Area Overexposed, unable to find accurate centre");
    EXPECT_EQ(state.mainCentre, (StarCentre{11, 22, 3, 4}));
}

TEST_F(FindCentreTest, WholePixelsAndTenths) {
    star(raw, 752, 300.3, 200.6, 20000, 3000);
    ASSERT_EQ(mainFindCentre(ws, state, 302, 199, raw.data(), 8), CentreResult::Measured);
    // In whole-pixel mode 300.3 rounds to 300 and 200.6 to 201, with both tenths zero.
    EXPECT_EQ(state.mainCentre, (StarCentre{300, 201, 0, 0}));
    const FrameView view{raw.data(), 752, 580};
    ASSERT_EQ(mainFindCentreIn(ws, state, 302, 199, view, 8, true), CentreResult::Measured);
    EXPECT_EQ(state.mainCentre.x, 300);
    EXPECT_EQ(state.mainCentre.y, 200);
    EXPECT_EQ(state.mainCentre.xTenths, 3);
    EXPECT_GE(state.mainCentre.yTenths, 5);
    // Whole-pixel mode wins even while guiding.
    ws.settings.ignoreDrift = true;
    state.guidingFrameActive = true;
    // The small frame is drawn 128 pixels wide into a plane of 436164 values, matching a
    // focus-mode frame.
    Plane16 small(436164, 0);
    star(small, 128, 60.4, 60.4, 20000, 3000);
    ASSERT_EQ(mainFindCentre(ws, state, 60, 60, small.data(), 8), CentreResult::Measured);
    EXPECT_EQ(state.mainCentre, (StarCentre{60, 60, 0, 0}));
    ws.settings.ignoreDrift = false;
    ASSERT_EQ(mainFindCentre(ws, state, 60, 60, small.data(), 8), CentreResult::Measured);
    EXPECT_EQ(state.mainCentre.x, 60);
    EXPECT_EQ(state.mainCentre.xTenths, 4);
}

TEST_F(FindCentreTest, GuiderSumsStartAtOneAndFaintSquaresAreStretched) {
    Plane16& g = ws.images.guideFrameBuffers[0];
    std::fill(g.begin(), g.end(), 5000);
    // Nothing above the mean: cx = cy = 1 / 1 = 1, and the guider has no nothing-found test.
    ASSERT_EQ(guiderFindCentre(ws, state, 100, 100, g.data(), 8), CentreResult::Measured);
    // With every weight 1 the centroid is offset 1 from the square's corner: 100 - 8 + 1 = 93 on
    // each axis.
    EXPECT_EQ(state.guiderCentre, (StarCentre{93, 93, 0, 0}));
    EXPECT_TRUE(env.messenger.boxes.empty());
    star(g, 500, 250.5, 150.5, 10000, 3000);  // peak below 17,000: stretched x 4
    ASSERT_EQ(guiderFindCentre(ws, state, 250, 150, g.data(), 8), CentreResult::Measured);
    EXPECT_EQ(state.guiderCentre.x, 250);
    EXPECT_EQ(state.guiderCentre.y, 150);
    EXPECT_GE(state.guiderCentre.xTenths, 4);
    // The guide frame is drawn 500 wide, so 492 + 8 reaches column 500, one past the last.
    EXPECT_EQ(guiderFindCentre(ws, state, 492, 150, g.data(), 8), CentreResult::OutsideImage);
    EXPECT_EQ(lastBox().caption, "ZBV_Q9_USB  - Find Centre");
}

}  // namespace vesperin::testing
