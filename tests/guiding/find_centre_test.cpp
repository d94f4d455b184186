/*
 * Tests the main-camera and guider centre finders and the main-window, focus-centre, preview and
 * guider-dialog picks against frames painted into the workspace's raw and guide buffers. Each test
 * builds a flat field or a bell-shaped star with the fixture's helpers, calls a finder or a pick,
 * and checks the returned outcome, the stored centre or pick position, and the text of the last
 * message box the test environment's messenger recorded. The failure paths also check that a
 * centre or pick position stored earlier is left exactly as it was.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "guiding/find_centre.h"
#include "guiding/star_pick.h"
#include "support/test_platform.h"

namespace vesperin::testing {

class FindCentreTest : public ::testing::Test {
protected:
    TestEnv env;
    // Declared after env so that the reference binds to a workspace that is already constructed;
    // members are initialised in declaration order, so putting this above env would read env
    // before it exists.
    Workspace& ws = env.ws();
    GuideStarState state;
    Plane16& raw = ws.images.rawFrameBuffer;
    // Addresses the raw buffer as rows of 752 pixels, so px(743, 300) is element 743 + 752 * 300 =
    // 226343.
    std::uint16_t& px(int x, int y) { return raw[static_cast<std::size_t>(x + 752 * y)]; }
    // Writes only the first 436160 values, which is 752 x 580 pixels; anything beyond that in the
    // buffer keeps its old contents.
    void fill(std::uint16_t v) { std::fill(raw.begin(), raw.begin() + 436160, v); }
    // Paints a bell-shaped star on a constant background over the whole frame, read as rows of
    // `width`. Pixels whose squared distance from (cx, cy) is 60 or more, about 7.7 px away, get
    // the background alone, and rows stop at 580 or at the end of the buffer, whichever comes
    // first.
    void star(Plane16& frame, int width, double cx, double cy, int peak, int background) {
        for (int y = 0; y < static_cast<int>(frame.size()) / width && y < 580; ++y)
            for (int x = 0; x < width; ++x) {
                const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                frame[static_cast<std::size_t>(x + width * y)] =
                    static_cast<std::uint16_t>(background + (d2 < 60 ? peak * std::exp(-d2 / 4.0) : 0));
            }
    }
    // back() on an empty vector is undefined, so this is only called after a call that is expected
    // to have shown a box.
    const MessageBoxRequest& lastBox() { return env.messenger.boxes.back(); }
};

// With a search radius of 8 the right edge allows x + 9 to reach 752 but not 753, and on the left
// x = 8 is accepted while x = 7 is refused.
TEST_F(FindCentreTest, SquareTouchingTheEdgeIsAcceptedOnePixelFurtherIsNot) {
    fill(1000);
    px(743, 300) = 30000;
    EXPECT_EQ(mainFindCentre(ws, state, 743, 300, raw.data(), 8), CentreResult::Measured);  // 743 + 9 = 752
    EXPECT_TRUE(env.messenger.boxes.empty());
    EXPECT_EQ(mainFindCentre(ws, state, 744, 300, raw.data(), 8), CentreResult::OutsideImage);
    EXPECT_EQ(lastBox().caption, "VESPERIN  - Find Centre");
    EXPECT_EQ(lastBox().text, "Find centre failed - outside image area");
    EXPECT_EQ(centreCode(CentreResult::OutsideImage), 1);
    px(8, 8) = 30000;
    EXPECT_EQ(mainFindCentre(ws, state, 8, 8, raw.data(), 8), CentreResult::Measured);
    EXPECT_EQ(mainFindCentre(ws, state, 7, 8, raw.data(), 8), CentreResult::OutsideImage);
}

// Both failure outcomes must leave the stored main centre as it was set here, and the
// nothing-found box is not shown in focus mode.
TEST_F(FindCentreTest, NothingFoundKeepsTheCentreAndOverexposedFails) {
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
    // In focus mode the frame is 128 wide, so x = 120 with radius 8 gives 120 + 9 = 129, past the
    // edge, and is refused.
    EXPECT_EQ(mainFindCentre(ws, state, 120, 60, raw.data(), 8), CentreResult::OutsideImage);
    ws.image.focusMode = false;
    fill(65104);  // saturated and flat: the mode bin 4069 gives a background of 65,104
    EXPECT_EQ(mainFindCentre(ws, state, 300, 300, raw.data(), 8), CentreResult::Overexposed);
    EXPECT_EQ(lastBox().text, "Sorry, Guide Area Overexposed, unable to find accurate centre");
    EXPECT_EQ(state.mainCentre, (StarCentre{11, 22, 3, 4}));
}

// The plain call rounds to whole pixels, so 300.3 becomes 300 and 200.6 becomes 201, with zero
// tenths. mainFindCentreIn, with its last argument true, keeps the tenths and truncates the whole
// part, so 200.6 gives 200 and at least 5 tenths.
TEST_F(FindCentreTest, WholePixelsAndTenths) {
    star(raw, 752, 300.3, 200.6, 20000, 3000);
    ASSERT_EQ(mainFindCentre(ws, state, 302, 199, raw.data(), 8), CentreResult::Measured);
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
    // The buffer is large, but the star is painted as 128-wide rows to match the small frame the
    // finder reads here.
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
    // The expected 93 equals 100 - 8 + 1, the square's left and top edge plus the centroid of 1.
    EXPECT_EQ(state.guiderCentre, (StarCentre{93, 93, 0, 0}));
    EXPECT_TRUE(env.messenger.boxes.empty());
    star(g, 500, 250.5, 150.5, 10000, 3000);  // peak below 17,000: stretched x 4
    ASSERT_EQ(guiderFindCentre(ws, state, 250, 150, g.data(), 8), CentreResult::Measured);
    EXPECT_EQ(state.guiderCentre.x, 250);
    EXPECT_EQ(state.guiderCentre.y, 150);
    EXPECT_GE(state.guiderCentre.xTenths, 4);
    // 492 + 9 = 501 passes the 500-pixel width the guider frame is painted with, just as 744 did
    // on the main camera.
    EXPECT_EQ(guiderFindCentre(ws, state, 492, 150, g.data(), 8), CentreResult::OutsideImage);
    EXPECT_EQ(lastBox().caption, "ZBV_Q9_USB  - Find Centre");
}

class PickTest : public FindCentreTest {};

TEST_F(PickTest, GuideStarPickRefusesTheMarginAndCentresThreeTimes) {
    star(raw, 752, 400, 300, 20000, 3000);
    ws.settings.starMaskRadius = 8;
    // A click made before picking is switched on is ignored.
    EXPECT_EQ(pickInMainWindow(ws, state, 400, 300).outcome, PickOutcome::NotPicking);
    // The toggle returns the new picking state and copies starMaskRadius into workingSearchRadius.
    EXPECT_TRUE(toggleGuideStarPicking(ws, state));
    EXPECT_EQ(state.workingSearchRadius, 8);
    EXPECT_EQ(pickInMainWindow(ws, state, 10, 300).outcome, PickOutcome::Refused);
    EXPECT_EQ(lastBox().text,
              "Sorry, outside suitable area - try again\n\nx position =    10\ny position =   300,      8,     25,      8");
    // The click at (404, 297) centres onto the star at (400, 300); the cursor offsets are centre
    // minus click, -4 and +3.
    const PickResult r = pickInMainWindow(ws, state, 404, 297);
    EXPECT_EQ(r.outcome, PickOutcome::Picked);
    EXPECT_EQ(r.cursorDx, -4);
    EXPECT_EQ(r.cursorDy, 3);
    EXPECT_TRUE(state.starPicked);
    EXPECT_EQ(state.guideStarX, 400);
    EXPECT_EQ(state.guideStarY, 300);
    EXPECT_EQ(lastBox().text, "x position =   400\ny position =   300");
    EXPECT_TRUE(state.pickingGuideStar);  // stays on until the menu command again
    EXPECT_FALSE(toggleGuideStarPicking(ws, state));
}

TEST_F(PickTest, APickThatFindsNothingDoesNotTakeAnOlderCentre) {
    fill(3000);  // nothing to centre on anywhere
    ws.settings.starMaskRadius = 8;
    toggleGuideStarPicking(ws, state);
    // A centre left here by an earlier frame must not be taken up when this pick finds nothing.
    state.mainCentre = {60, 60, 4, 4};  // left by a focus or guiding frame
    state.guideStarX = 400;
    state.guideStarY = 300;
    EXPECT_EQ(pickInMainWindow(ws, state, 200, 200).outcome, PickOutcome::NotCentred);
    EXPECT_EQ(lastBox().text, "Sorry, Nothing found to centre on - exposure continuing");
    EXPECT_FALSE(state.starPicked);
    EXPECT_EQ(state.guideStarX, 400);
    EXPECT_EQ(state.guideStarY, 300);
    EXPECT_TRUE(state.pickingGuideStar);  // the user can click again

    Plane16 preview(436164, 3000);
    // The preview is all background at 3000, so the pick fails and the earlier guide-star position
    // stays.
    EXPECT_EQ(pickInCameraPreview(ws, state, preview.data(), 14 + 150, 90 + 100).outcome, PickOutcome::NotCentred);
    EXPECT_FALSE(state.starPicked);
    EXPECT_EQ(state.guideStarX, 400);
}

TEST_F(PickTest, FocusFrameCentre) {
    struct Case { int x, y, column, row, shownX, shownY; };
    // The cases fit column = shown x - 64 and row = (shown y - 128) / 2, for example (400, 300)
    // gives 336 and 86. Clicks are limited first: 700 is shown as 750, 600 as 580, and 66 as 67.
    for (const Case& c : {Case{700, 600, 686, 226, 750, 580}, Case{66, 130, 3, 1, 67, 130}, Case{400, 300, 336, 86, 400, 300}}) {
        startFocusCentrePicking(state);
        EXPECT_EQ(pickInMainWindow(ws, state, c.x, c.y).outcome, PickOutcome::FocusSet);
        EXPECT_FALSE(state.pickingFocusCentre);
        EXPECT_EQ(state.focusColumn, c.column);
        EXPECT_EQ(state.focusRow, c.row);
        EXPECT_EQ(lastBox().text, positionText(c.shownX, c.shownY));
    }
    defaultFocusFrameCentre(state);
    EXPECT_EQ(state.focusColumn, 312);
    EXPECT_EQ(state.focusRow, 80);
}

TEST_F(PickTest, DialogPicksCheckTheirImageAreas) {
    Plane16 preview(436164, 0);
    star(preview, 376, 150, 100, 20000, 3000);
    state.workingSearchRadius = 8;
    // Preview clicks are offset by (14, 90) inside the dialog, so x = 21 is preview column 7,
    // within the radius of 8 from the edge.
    EXPECT_EQ(pickInCameraPreview(ws, state, preview.data(), 21, 190).outcome, PickOutcome::Refused);
    EXPECT_EQ(lastBox().text, "Sorry, outside Image area - try again");
    // The star painted at preview (150, 100) is stored as (300, 200), twice the preview
    // coordinates.
    EXPECT_EQ(pickInCameraPreview(ws, state, preview.data(), 14 + 151, 90 + 99).outcome, PickOutcome::Picked);
    EXPECT_EQ(state.guideStarX, 300);
    EXPECT_EQ(state.guideStarY, 200);

    Plane16& g = ws.images.guideFrameBuffers[0];
    star(g, 500, 200, 100, 20000, 3000);
    state.pickingOnGuider = true;
    // Guider dialog clicks are offset by (10, 45), so 10 + 4 is guider column 4, which is refused.
    // The pick at (201, 101) centres to within a quarter pixel of the star at (200, 100).
    EXPECT_EQ(pickInGuiderDialog(ws, state, g.data(), 10 + 4, 200).outcome, PickOutcome::Refused);
    EXPECT_EQ(pickInGuiderDialog(ws, state, g.data(), 10 + 201, 45 + 101).outcome, PickOutcome::Picked);
    EXPECT_NEAR(state.guiderCentre.x + state.guiderCentre.xTenths / 10.0, 200.0, 0.25);
    EXPECT_NEAR(state.guiderCentre.y + state.guiderCentre.yTenths / 10.0, 100.0, 0.25);
    EXPECT_EQ(state.guiderStarX, state.guiderCentre.x);
    // Unlike the main-window pick, the guider dialog pick switches itself off after a success.
    EXPECT_FALSE(state.pickingOnGuider);
}

}  // namespace vesperin::testing
