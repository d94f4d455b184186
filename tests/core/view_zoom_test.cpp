// The view's layout rules: zoom steps and their ends, the fit that keeps the
// aspect, centring, points both ways, and the status bar's readouts.

#include "core/view_zoom.h"

#include <gtest/gtest.h>

#include "support/test_platform.h"

namespace vesperin::testing {
namespace {

// Twenty steps are more than the range needs: zooming stops at 8 and at 0.125, and actualSize
// leaves fit mode and returns to 1.0.
TEST(ViewZoomTest, StepsStopAtTheirEndsAndOneToOneComesBack) {
    ViewZoom z;
    EXPECT_EQ(z.stepScale(), 1.0);
    for (int i = 0; i < 20; ++i) z.zoomIn();
    EXPECT_EQ(z.stepScale(), 8.0);
    for (int i = 0; i < 20; ++i) z.zoomOut();
    EXPECT_EQ(z.stepScale(), 0.125);
    z.fitKeepingAspect();
    EXPECT_TRUE(z.fitting());
    z.actualSize();
    EXPECT_FALSE(z.fitting());
    EXPECT_EQ(z.stepScale(), 1.0);
}

TEST(ViewZoomTest, LayoutCentresFitsAndScrollsOnlyWhereNeeded) {
    ViewZoom z;
    // Centring: (1000 - 752) / 2 = 124 across and (700 - 580) / 2 = 60 down.
    ViewLayout l = z.layout(752, 580, 1000, 700);  // smaller than the window: centred, no scrolling
    EXPECT_EQ(l.left, 124);
    EXPECT_EQ(l.top, 60);
    EXPECT_EQ(l.scrollX, 0);
    EXPECT_EQ(l.scrollY, 0);
    // A 500-wide window scrolls the 752 - 500 = 252 columns that don't fit.
    l = z.layout(752, 580, 500, 700);  // wider than the window: scrolls across, centred down
    EXPECT_EQ(l.left, 0);
    EXPECT_EQ(l.scrollX, 252);
    EXPECT_EQ(l.top, 60);
    EXPECT_EQ(l.scrollY, 0);
    z.fitKeepingAspect();
    // Fit keeps the aspect: the 400 height sets the scale to 400 / 580, so the width 752 × 0.6897
    // = 518.6 rounds to 519 and the caption shows 69%.
    l = z.layout(752, 580, 1000, 400);
    EXPECT_DOUBLE_EQ(l.scale, 400.0 / 580.0);
    EXPECT_EQ(l.height, 400);
    EXPECT_EQ(l.width, 519);
    EXPECT_EQ(l.left, (1000 - 519) / 2);
    EXPECT_EQ(z.caption(l), "fit 69%");
}

TEST(ViewZoomTest, PointsGoBothWaysAndTheMiddleStays) {
    ViewZoom z;
    z.zoomIn();
    z.zoomIn();  // 2x
    // At 2x, scrolled by 100 and 50, a point goes to the view and back unchanged; the middle of
    // the 600 × 400 window is (100 + 300) / 2 = 200 and (50 + 200) / 2 = 125 in the image, and
    // scrollToMiddle turns that back into the same scroll.
    const ViewLayout l = z.layout(752, 580, 600, 400);
    int vx = 0, vy = 0, ix = 0, iy = 0;
    viewPoint(l, 305, 207, 100, 50, vx, vy);
    imagePoint(l, vx, vy, 100, 50, ix, iy);
    EXPECT_EQ(ix, 305);
    EXPECT_EQ(iy, 207);
    const ImagePlace middle = middleOfView(l, 600, 400, 100, 50);
    EXPECT_DOUBLE_EQ(middle.x, 200);
    EXPECT_DOUBLE_EQ(middle.y, 125);
    int sx = 0, sy = 0;
    scrollToMiddle(l, middle, 600, 400, sx, sy);
    EXPECT_EQ(sx, 100);
    EXPECT_EQ(sy, 50);
    scrollToMiddle(l, {0, 0}, 600, 400, sx, sy);  // a corner: as far as the scroll goes
    EXPECT_EQ(sx, 0);
    EXPECT_EQ(sy, 0);
}

TEST(ViewZoomTest, ReadoutsOfPointAndSize) {
    TestEnv env;
    Workspace& ws = env.ws();
    // Buffers are rows of 752, so pixel (3, 2) is index 1507; points outside the frame, or at 376
    // and beyond once binned, read as empty.
    ws.images.rawFrameBuffer[3 + 752 * 2] = 1234;
    EXPECT_EQ(pointReadout(ws, 3, 2), "x 3  y 2  value 1234");
    EXPECT_EQ(pointReadout(ws, 752, 0), "");
    EXPECT_EQ(pointReadout(ws, -1, 0), "");
    EXPECT_EQ(imageSizeText(ws), "752 × 580");
    ws.image.colourImage = true;
    ws.images.colourPlanes[kRed][3 + 752 * 2] = 1;
    ws.images.colourPlanes[kGreen][3 + 752 * 2] = 2;
    ws.images.colourPlanes[kBlue][3 + 752 * 2] = 3;
    EXPECT_EQ(pointReadout(ws, 3, 2), "x 3  y 2  r 1  g 2  b 3");
    ws.image.readoutMode = ReadoutMode::Binned2x2;
    setGeometry(ws);
    EXPECT_EQ(imageSizeText(ws), "376 × 290 binned colour");
    EXPECT_EQ(pointReadout(ws, 376, 10), "");
}

}  // namespace
}  // namespace vesperin::testing
