// A training step's measurement on a camera whose centroid leans toward the
// middle of its search square, as a real square's does when the star sits
// off-centre: the search follows the star until the square sits on it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "guiding/guide_camera.h"

namespace vesperin {
namespace {

class LeaningCamera : public GuideCamera {
public:
    LeaningCamera(double starX, double starY, double lean) : starX_(starX), starY_(starY), lean_(lean) {}
    CameraHead head() const override { return CameraHead::Guider; }
    bool expose() override { return true; }
    CentreResult findCentre(PixelPoint at) override {
        searches.push_back(at);
        if (searches.size() == failOnCall) return CentreResult::OutsideImage;
        const double x = at.x + (1 - lean_) * (starX_ - at.x), y = at.y + (1 - lean_) * (starY_ - at.y);
        centre_ = {static_cast<int>(x), static_cast<int>(y), 0, 0};
        return CentreResult::Measured;
    }
    const StarCentre& centre() const override { return centre_; }
    FrameView frame() const override { return {nullptr, 0, 0}; }
    PixelPoint pickedStar() const override { return {}; }
    bool starPicked() const override { return true; }

    std::vector<PixelPoint> searches;
    std::size_t failOnCall = 0;

private:
    double starX_, starY_, lean_;
    StarCentre centre_{};
};

struct CentringCase {
    PixelPoint start, secondOffset;
    double lean;
    PixelPoint expected;
    std::size_t calls;
};

class CentreStar : public ::testing::TestWithParam<CentringCase> {};

TEST_P(CentreStar, FollowsTheStarUntilTheCentreStays) {
    const CentringCase c = GetParam();
    LeaningCamera camera(100.5, 50.5, c.lean);
    PixelPoint found;
    ASSERT_TRUE(centreStar(camera, c.start, c.secondOffset, found));
    EXPECT_EQ(found.x, c.expected.x);
    EXPECT_EQ(found.y, c.expected.y);
    EXPECT_EQ(camera.searches.size(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Leans, CentreStar,
    ::testing::Values(
        // On the star: the second call confirms the first and a third finds nothing new.
        CentringCase{{100, 50}, {}, 0.3, {100, 50}, 3},
        // Eight pixels off with a strong lean: two calls stop at 98, following
        // on reaches the star's pixel.
        CentringCase{{92, 50}, {}, 0.5, {99, 50}, 4},
        // The step that searches back: the offset applies to the second call only.
        CentringCase{{90, 50}, {6, 0}, 0.5, {100, 50}, 3},
        // A lean that does not settle within the limit: six calls in all.
        CentringCase{{70, 20}, {}, 0.8, {91, 41}, 6}));

TEST(CentreStarFailure, AFailedCallAfterTheFirstEndsTheStep) {
    for (std::size_t failing : {2u, 3u}) {
        LeaningCamera camera(100.5, 50.5, 0.5);
        camera.failOnCall = failing;
        PixelPoint found{-1, -1};
        EXPECT_FALSE(centreStar(camera, {90, 50}, {}, found)) << failing;
        EXPECT_EQ(camera.searches.size(), failing);
    }
}

}  // namespace
}  // namespace vesperin
