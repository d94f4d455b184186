/*
 * Drives a MainTraining run the way its caller does: next() hands out a move, a duration and the
 * point where the star search starts, then measured() reports where the star was found. After
 * eight moves running() turns false and result() holds the rates, the backlashes and a formatted
 * message. The three cases are a full run with worked figures, a star that never moves, and a run
 * stopped by findCentreFailed().
 */
#include "guiding/main_training.h"

#include <gtest/gtest.h>

#include <vector>

namespace vesperin::testing {

// The moves run two north, two south, two east and two west, and each searchStart is the previous
// row's found position, so every search begins where the star was last seen.
TEST(MainTraining, EightMovesFromTheLastPositionAndTheirResults) {
    const auto N = AxisMove::PlusY, S = AxisMove::MinusY, E = AxisMove::PlusX, W = AxisMove::MinusX;
    struct Row {
        AxisMove move;
        int durationMs;
        PixelPoint searchStart, found;
    };
    // T = 1 s, RA hysteresis 1, Dec hysteresis 2; each reversal loses 3 px.
    const std::vector<Row> rows{
        {N, 800, {64, 64}, {64, 69}}, {N, 800, {64, 69}, {64, 75}}, {S, 800, {64, 75}, {64, 72}},
        {S, 800, {64, 72}, {64, 66}}, {E, 900, {64, 66}, {70, 66}}, {E, 900, {70, 66}, {76, 66}},
        {W, 900, {76, 66}, {73, 66}}, {W, 900, {73, 66}, {67, 66}},
    };
    MainTraining training(1, 1, 2, {64, 64});
    for (const Row& row : rows) {
        ASSERT_TRUE(training.running());
        EXPECT_FALSE(training.result());
        const MainTrainingMove m = training.next();
        EXPECT_EQ(m.move, row.move);
        EXPECT_EQ(m.durationMs, row.durationMs);
        EXPECT_EQ(m.searchStart, row.searchStart);
        training.measured(row.found);
    }
    EXPECT_FALSE(training.running());
    const auto r = training.result();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->raRate, 6);       // (|73 - 67| + |70 - 76|) / 2
    EXPECT_EQ(r->raBacklash, 3);   // (|64 - 67| + |70 - 73|) / 2
    EXPECT_EQ(r->decRate, 6);      // the tie takes the second pair
    EXPECT_EQ(r->decBacklash, 3);  // |69 - 72| beats |64 - 66|
    EXPECT_EQ(r->message, "slewx =     6, slewy =     6\nbacklashx =     3, backlashy =     3");
}

TEST(MainTraining, AStillStarShowsZeroAndStoresOne) {
    MainTraining training(2, 0, 0, {30, 30});
    EXPECT_EQ(training.next().durationMs, 2000);
    for (int i = 0; i < 8; ++i) training.measured({30, 30});
    const auto r = training.result();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->message, "slewx =     0, slewy =     0\nbacklashx =     0, backlashy =     0");
    EXPECT_EQ(r->raRate, 1);
    EXPECT_EQ(r->decRate, 1);
}

// Once findCentreFailed() has stopped the run, later measurements are not turned into a result.
TEST(MainTraining, FailedFindCentreGivesNoResult) {
    MainTraining training(1, 0, 0, {30, 30});
    training.measured({30, 36});
    training.findCentreFailed();
    EXPECT_FALSE(training.running());
    for (int i = 0; i < 8; ++i) training.measured({30, 30});
    EXPECT_FALSE(training.result());
}

}  // namespace vesperin::testing
