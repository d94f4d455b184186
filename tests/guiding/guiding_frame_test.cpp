#include "guiding/guiding_frame.h"

#include <gtest/gtest.h>

namespace vesperin::testing {

TEST(GuidingFrame, CentredOrAgainstTheEdge) {
    struct Case {
        PixelPoint star;
        GuidingFramePlacement want;
    };
    const Case cases[] = {
        {{401, 301}, {{337, 86}, {64, 64}}},   // odd origin column and row 86: the star stays at 64, 64
        {{64, 128}, {{0, 0}, {64, 64}}},       // exactly h is against the edge
        {{65, 130}, {{1, 1}, {64, 64}}},       // one past it is centred
        {{10, 7}, {{0, 0}, {10, 3}}},          // field rows are half the full-frame rows
        {{688, 452}, {{624, 162}, {64, 64}}},  // 752 - 64 and 290 - 64 are against the far edge
        {{751, 579}, {{624, 162}, {127, 127}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star.x);
        EXPECT_EQ(placeGuidingFrame(c.star), c.want);
    }
}

}  // namespace vesperin::testing
