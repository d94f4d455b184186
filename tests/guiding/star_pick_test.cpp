/*
 * Tests turning a click into a guide star, a guider star or a focus frame centre. Each PickTest
 * draws stars into StarFrameTest's planes, sets a picking mode in state, then calls one of the
 * three pick functions. It checks the PickOutcome, the positions written back to state or camera,
 * and the text of the last message box. A pick that fails to centre must leave earlier positions
 * as they were and keep picking on.
 */
#include "guiding/star_pick.h"
#include "stars/star_fixture.h"

namespace vesperin::testing {

// Adds the CameraState that focus-frame picks write their column and row into.
class PickTest : public StarFrameTest {
protected:
    CameraState camera;
};

TEST_F(PickTest, GuideStarPickRefusesTheMarginAndCentresThreeTimes) {
    star(raw, 752, 400, 300, 20000, 3000);
    ws.settings.starMaskRadius = 8;
    EXPECT_EQ(pickInMainWindow(ws, state, camera, 400, 300).outcome, PickOutcome::NotPicking);
    EXPECT_TRUE(toggleGuideStarPicking(ws, state));
    EXPECT_EQ(state.workingSearchRadius, 8);
    // A click this close to the left edge is refused, and the message box repeats the clicked
    // position.
    EXPECT_EQ(pickInMainWindow(ws, state, camera, 10, 300).outcome, PickOutcome::Refused);
    EXPECT_EQ(lastBox().text,
              "Sorry, outside suitable area - try again\n\nx position =    10\ny position =   300,      8,     25,      8");
    const PickResult r = pickInMainWindow(ws, state, camera, 404, 297);
    EXPECT_EQ(r.outcome, PickOutcome::Picked);
    // The cursor offset is the found centre minus the click: 400 - 404 = -4 and 300 - 297 = 3.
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
    // A stale centre is planted so that a failed pick falling back to it would show up as a
    // changed guideStarX or guideStarY.
    state.mainCentre = {60, 60, 4, 4};  // left by a focus or guiding frame
    state.guideStarX = 400;
    state.guideStarY = 300;
    EXPECT_EQ(pickInMainWindow(ws, state, camera, 200, 200).outcome, PickOutcome::NotCentred);
    EXPECT_EQ(lastBox().text, "Sorry, Nothing found to centre on - exposure continuing");
    EXPECT_FALSE(state.starPicked);
    EXPECT_EQ(state.guideStarX, 400);
    EXPECT_EQ(state.guideStarY, 300);
    EXPECT_TRUE(state.pickingGuideStar);  // the user can click again

    // The same flat level in the camera preview: this pick too must fail without touching the
    // stored star.
    Plane16 preview(436164, 3000);
    EXPECT_EQ(pickInCameraPreview(ws, state, preview.data(), 14 + 150, 90 + 100).outcome, PickOutcome::NotCentred);
    EXPECT_FALSE(state.starPicked);
    EXPECT_EQ(state.guideStarX, 400);
}

TEST_F(PickTest, FocusFrameCentre) {
    struct Case { int x, y, column, row, shownX, shownY; };
    // In every case the shown position is the stored column plus 64 across, and the stored row
    // plus 64, doubled, down: 686 + 64 = 750 and (226 + 64) x 2 = 580.
    for (const Case& c : {Case{700, 600, 686, 226, 750, 580}, Case{66, 130, 3, 1, 67, 130}, Case{400, 300, 336, 86, 400, 300}}) {
        startFocusCentrePicking(state);
        EXPECT_EQ(pickInMainWindow(ws, state, camera, c.x, c.y).outcome, PickOutcome::FocusSet);
        EXPECT_FALSE(state.pickingFocusCentre);
        EXPECT_EQ(camera.focusFrameX, c.column);
        EXPECT_EQ(camera.focusFrameY, c.row);
        EXPECT_EQ(lastBox().text, positionText(c.shownX, c.shownY));
    }
    defaultFocusFrameCentre(camera);
    EXPECT_EQ(camera.focusFrameX, 312);
    EXPECT_EQ(camera.focusFrameY, 80);
}

TEST_F(PickTest, DialogPicksCheckTheirImageAreas) {
    Plane16 preview(436164, 0);
    star(preview, 376, 150, 100, 20000, 3000);
    state.workingSearchRadius = 8;
    // Preview clicks are given as image position plus 14 across and 90 down; this one is refused
    // with the image-area message.
    EXPECT_EQ(pickInCameraPreview(ws, state, preview.data(), 21, 190).outcome, PickOutcome::Refused);
    EXPECT_EQ(lastBox().text, "Sorry, outside Image area - try again");
    EXPECT_EQ(pickInCameraPreview(ws, state, preview.data(), 14 + 151, 90 + 99).outcome, PickOutcome::Picked);
    // The star drawn at 150, 100 in the preview comes back as 300, 200, twice its preview
    // position.
    EXPECT_EQ(state.guideStarX, 300);
    EXPECT_EQ(state.guideStarY, 200);

    Plane16& g = ws.images.guideFrameBuffers[0];
    star(g, 500, 200, 100, 20000, 3000);
    state.pickingOnGuider = true;
    EXPECT_EQ(pickInGuiderDialog(ws, state, g.data(), 10 + 4, 200).outcome, PickOutcome::Refused);
    EXPECT_EQ(pickInGuiderDialog(ws, state, g.data(), 10 + 201, 45 + 101).outcome, PickOutcome::Picked);
    // The guider centre is whole pixels plus tenths; the sum must land within a quarter pixel of
    // the drawn star.
    EXPECT_NEAR(state.guiderCentre.x + state.guiderCentre.xTenths / 10.0, 200.0, 0.25);
    EXPECT_NEAR(state.guiderCentre.y + state.guiderCentre.yTenths / 10.0, 100.0, 0.25);
    EXPECT_EQ(state.guiderStarX, state.guiderCentre.x);
    EXPECT_FALSE(state.pickingOnGuider);
    // On the image's last column the square leaves the frame: both heads then keep
    // the star they had rather than taking an older centre.
    state.pickingOnGuider = true;
    const int before = state.guiderStarX;
    EXPECT_EQ(pickInGuiderDialog(ws, state, g.data(), 10 + 500 - 8, 45 + 100).outcome, PickOutcome::NotCentred);
    EXPECT_EQ(lastBox().text, "Find centre failed - outside image area");
    EXPECT_EQ(state.guiderStarX, before);
    EXPECT_TRUE(state.pickingOnGuider);
}

}  // namespace vesperin::testing
