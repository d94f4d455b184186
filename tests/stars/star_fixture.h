#pragma once
// A workspace on a test data root and star frames drawn into it: the fixture
// of the centroid's and the pickers' tests.

#include <gtest/gtest.h>

#include <cmath>

#include "guiding/guide_star_state.h"
#include "support/test_platform.h"

namespace vesperin::testing {

class StarFrameTest : public ::testing::Test {
protected:
    TestEnv env;
    Workspace& ws = env.ws();
    GuideStarState state;
    Plane16& raw = ws.images.rawFrameBuffer;
    std::uint16_t& px(int x, int y) { return raw[static_cast<std::size_t>(x + 752 * y)]; }
    void fill(std::uint16_t v) { std::fill(raw.begin(), raw.begin() + 436160, v); }
    void star(Plane16& frame, int width, double cx, double cy, int peak, int background) {
        for (int y = 0; y < static_cast<int>(frame.size()) / width && y < 580; ++y)
            for (int x = 0; x < width; ++x) {
                const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                frame[static_cast<std::size_t>(x + width * y)] =
                    static_cast<std::uint16_t>(background + (d2 < 60 ? peak * std::exp(-d2 / 4.0) : 0));
            }
    }
    const MessageBoxRequest& lastBox() { return env.messenger.boxes.back(); }
};

}  // namespace vesperin::testing
