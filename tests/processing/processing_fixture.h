/*
 * Gives each processing test a workspace from TestEnv and direct access to its raw frame. The
 * frame is a 752 x 580 image of 436,160 pixels stored row by row. Helpers paint it, copy it and
 * compare its label band.
 */
#pragma once
// A workspace on a temporary data root, with helpers to paint test images.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "support/test_platform.h"

namespace vesperin::testing {

class ProcessingTest : public ::testing::Test {
protected:
    TestEnv env;
    Workspace& ws = env.ws();
    Plane16& raw = ws.images.rawFrameBuffer;

    // Pixel (x, y) sits at index x + 752 * y.
    std::uint16_t& px(int x, int y) { return raw[static_cast<std::size_t>(x + 752 * y)]; }
    void fill(std::uint16_t v) { std::fill(raw.begin(), raw.begin() + 436160, v); }
    void randomImage(unsigned seed, int lo = 0, int hi = 65535) {
        std::mt19937 gen(seed);
        std::uniform_int_distribution<int> d(lo, hi);
        for (std::size_t i = 0; i < 436160; ++i) raw[i] = static_cast<std::uint16_t>(d(gen));
    }
    // Pixels 0..5 = 17: the label marker.
    void markLabel() { std::fill(raw.begin(), raw.begin() + 6, 17); }
    Plane16 snapshot() const { return Plane16(raw.begin(), raw.begin() + 436160); }
    bool bandEquals(const Plane16& before) const {
        // 7520 pixels are the ten top rows that hold the label.
        return std::equal(before.begin(), before.begin() + 7520, raw.begin());
    }
};

}  // namespace vesperin::testing
