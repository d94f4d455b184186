/*
 * Checks PixelValueModel on a test workspace. point(x, y) accepts a pixel only away from the image
 * edge. values() then reads that pixel from the raw frame and, for a colour image only, from the
 * three colour planes, while chooseView and finish set the workspace's colour display mode.
 */
#include "core/pixel_value_model.h"

#include <gtest/gtest.h>

#include "support/test_platform.h"

namespace vesperin {
namespace {

TEST(PixelValueModel, TakesPointsAwayFromTheEdgeAndShowsPlanesOfAColourImageOnly) {
    testing::TestEnv env;
    Workspace& ws = env.ws();
    PixelValueModel model(ws);
    struct Case {
        int x, y;
        bool taken;
    };
    // By these cases, x 2 and 750 and y 2 and 578 are accepted, while 1, 751, 579 and points off
    // the image are refused.
    for (const Case c : {Case{2, 2, true}, Case{750, 578, true}, Case{1, 100, false}, Case{751, 100, false},
                         Case{100, 1, false}, Case{100, 579, false}, Case{-5, 100, false}, Case{100, 900, false}})
        EXPECT_EQ(model.point(c.x, c.y), c.taken) << c.x << "," << c.y;

    // The row-major index for x 300, y 200 with 752 pixels per row.
    const std::size_t i = 300 + 752 * 200;
    ws.images.rawFrameBuffer[i] = 7;
    ws.images.colourPlanes[kRed][i] = 1;
    ws.images.colourPlanes[kGreen][i] = 2;
    ws.images.colourPlanes[kBlue][i] = 3;
    ASSERT_TRUE(model.point(300, 200));
    EXPECT_EQ(model.values().red, 0);  // a grey image has no planes to show
    // The value is right-aligned in six characters.
    EXPECT_EQ(model.values().lumText(), "     7");
    ws.image.colourImage = true;
    ASSERT_TRUE(model.point(300, 200));
    const PixelValues& v = model.values();
    EXPECT_EQ((std::array<int, 5>{v.x, v.y, v.red, v.green, v.blue}), (std::array<int, 5>{300, 200, 1, 2, 3}));

    for (const ColourViewButton& b : kColourViewButtons) {
        model.chooseView(b.mode);
        EXPECT_EQ(ws.display.colourDisplayMode, b.mode) << b.caption;
    }
    model.finish();
    // finish leaves the mode at 'N' whatever view was chosen last.
    EXPECT_EQ(ws.display.colourDisplayMode, 'N');
}

}  // namespace
}  // namespace vesperin
