// The guiding displays' arithmetic: where the movement plot's cross goes,
// the scales and lines of the error graph, the guiding frame as a picture.

#include "guiding/movement_plot.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/image_model.h"
#include "guiding/error_graph.h"
#include "guiding/guiding_frame_picture.h"

namespace vesperin::testing {

TEST(MovementPlot, CrossPlacesTenthsOfAPixelAndStopsAt4400) {
    struct Case {
        GuideError error;
        std::optional<PixelPoint> want;
    };
    const Case cases[] = {
        {{0, 0}, PixelPoint{578, 98}},
        {{4399, 0}, PixelPoint{621, 98}},        // just inside: 43 plot pixels right
        {{4400, 0}, std::nullopt},               // 4.4 pixels is not plotted
        {{0, -4400}, std::nullopt},              // on either axis
        {{-4399, -4399}, PixelPoint{535, 141}},  // +y is up, so -dy is down
        {{150, 250}, PixelPoint{579, 96}},
        {{-150, -99}, PixelPoint{577, 98}},  // thousandths below a tenth truncate toward zero
        {{-30000, 10}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.error.dx << ", " << c.error.dy);
        EXPECT_EQ(movementCross(kGuiderMovementPlot, c.error), c.want);
    }
    // "Guiding Info" has its own square, centre (339, 122).
    EXPECT_EQ(movementCross(kGuidingInfoMovementPlot, {1000, 1000}), (PixelPoint{349, 112}));
    EXPECT_EQ(kGuidingInfoMovementPlot.centre(), (PixelPoint{339, 122}));
}

std::deque<GuideErrorSample> samples(std::initializer_list<GuideErrorSample> list) { return {list}; }

TEST(ErrorGraph, ScalesGrowInStepsWithWhatIsShown) {
    EXPECT_EQ(errorGraphScale({}), (GraphScale{10, 0.5}));
    EXPECT_EQ(errorGraphScale(samples({{0, 0.1, -0.2}, {4, 0.3, 0.4}})), (GraphScale{10, 0.5}));
    EXPECT_EQ(errorGraphScale(samples({{0, 0.1, -1.2}, {25, 0.3, 0.4}})), (GraphScale{30, 2}));
    EXPECT_EQ(errorGraphScale(samples({{0, 80, 0}, {1, 0, 0}})), (GraphScale{10, 50}));  // the widest range holds
    // Only the last 100 passes set the span; a large error older than the span does not set the range.
    std::deque<GuideErrorSample> h;
    h.push_back({0, 9.0, 0});
    for (int i = 1; i <= 150; ++i) h.push_back({1000.0 + i, 0.2, -0.7});
    EXPECT_EQ(errorGraphScale(h), (GraphScale{120, 1}));
}

TEST(ErrorGraph, NewestAtTheRightEdgeUpIsPositive) {
    const GraphArea area{100, 50, 200, 100};  // middle row 100
    const auto h = samples({{0, 0.5, -1.0}, {5, -0.25, 0.0}, {10, 3.0, 0.5}});
    const GraphScale scale{10, 1};
    std::vector<PixelPoint> xs, ys;
    errorGraphLine(h, scale, area, GraphAxis::X, xs);
    errorGraphLine(h, scale, area, GraphAxis::Y, ys);
    EXPECT_EQ(xs, (std::vector<PixelPoint>{{100, 75}, {200, 113}, {300, 50}}));  // 3 px is held at the top
    EXPECT_EQ(ys, (std::vector<PixelPoint>{{100, 150}, {200, 100}, {300, 75}}));
    // Older than the span: left out; the vector is refilled, not appended to.
    errorGraphLine(h, GraphScale{5, 1}, area, GraphAxis::X, xs);
    EXPECT_EQ(xs, (std::vector<PixelPoint>{{100, 113}, {300, 50}}));
}

TEST(GuidingFramePicture, DarkestToBrightestAndAFlatFrame) {
    std::vector<std::uint16_t> frame(kFocusPixels, 1000);
    frame[0] = 200;
    frame[129] = 5200;               // row 1, column 1
    frame[kFocusPixels - 1] = 2700;  // half way
    std::vector<std::uint8_t> out(140 * kFocusSize, 7);
    guidingFramePicture(frame.data(), out.data(), 140);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[140 + 1], 255);
    EXPECT_EQ(out[127 * 140 + 127], 127);
    EXPECT_EQ(out[1], 40);   // (1000 - 200) * 255 / 5000
    EXPECT_EQ(out[130], 7);  // the stride's padding is left alone
    std::fill(frame.begin(), frame.end(), 3000);
    guidingFramePicture(frame.data(), out.data(), 140);
    EXPECT_EQ(out[500], 0);
}

}  // namespace vesperin::testing
