#include "guiding/dialog_training.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vesperin::testing {

namespace {

struct ExpectedStep {
    const char* caption;
    std::optional<AxisMove> move;
    int durationMs;
    PixelPoint searchStart;
    PixelPoint secondOffset;
    PixelPoint found;  // what find centre reports after the step
};

// Runs the steps, checking each request against the table before answering it.
DialogTraining runTable(int seconds, PixelPoint star, const std::vector<ExpectedStep>& table) {
    DialogTraining training(seconds, star);
    int moves = 0;
    for (const ExpectedStep& want : table) {
        SCOPED_TRACE(want.caption);
        EXPECT_EQ(training.status(), TrainingStatus::Running);
        const TrainingStep& step = training.step();
        EXPECT_EQ(step.caption, want.caption);
        EXPECT_EQ(step.move, want.move);
        EXPECT_EQ(step.durationMs, want.durationMs);
        if (!want.move) {
            EXPECT_FALSE(step.measures);
            training.waited();
            continue;
        }
        EXPECT_EQ(step.settleMs, 200);
        EXPECT_EQ(step.searchStart, want.searchStart);
        EXPECT_EQ(step.secondSearchOffset, want.secondOffset);
        training.measured(want.found);
        EXPECT_EQ(training.trainingStep(), moves++);
    }
    return training;
}

}  // namespace

// The camera sits square: RA moves the star along x only, 6 px/s; the East
// move loses 2 px to backlash, the South move 1 px.
TEST(DialogTraining, SquareCameraStepsSearchStartsAndRecord) {
    const auto West = AxisMove::MinusX, East = AxisMove::PlusX, North = AxisMove::PlusY, South = AxisMove::MinusY;
    const DialogTraining t = runTable(1, {100, 100},
                                      {
                                          {"slewing West", West, 100, {100, 100}, {}, {99, 100}},
                                          // d = 9 x (P1 - P0) + 1 = (-8, 1)
                                          {"slewing West again", West, 1000, {91, 101}, {}, {93, 100}},
                                          {"slewing West third time", West, 1000, {85, 101}, {}, {87, 100}},
                                          {"slewing East", East, 1000, {87, 100}, {8, -1}, {91, 100}},
                                          {"slewing West to stabilise", West, 1000, {83, 101}, {}, {85, 100}},
                                          {"pausing for 1/2 second", std::nullopt, 500, {}, {}, {}},
                                          {"slewing North", North, 200, {85, 100}, {}, {85, 101}},
                                          // e = 5 x (P6 - P5) + 1 = (1, 6)
                                          {"slewing North again", North, 1000, {86, 107}, {}, {85, 107}},
                                          {"slewing South", South, 1000, {85, 107}, {}, {85, 103}},
                                      });
    ASSERT_EQ(t.status(), TrainingStatus::Done);
    ASSERT_TRUE(t.result());
    const TrainedRecord& r = *t.result();
    // -13 px in 2.1 s of West moves: -6 px/s (the 2 s of the full moves alone would say -6.5).
    EXPECT_EQ(r.rx, -6);
    EXPECT_EQ(r.ry, 0);
    EXPECT_EQ(r.raSpeed, 6);
    // 7 px in 1.2 s of North moves: 5 px/s, not the 3 that 2 s would give.
    EXPECT_EQ(r.dx, 0);
    EXPECT_EQ(r.dy, 5);
    EXPECT_EQ(r.decSpeed, 5);
    EXPECT_EQ(r.quadrant, 2);
    EXPECT_FLOAT_EQ(r.theta, 0.0F);  // no y motion: ry = 0 gives Theta 0
    EXPECT_EQ(r.raBacklash, 2);       // |(87 - 91) - (-6)|
    EXPECT_EQ(r.decBacklash, 1);      // |(107 - 103) - 5|
    EXPECT_EQ(trainingMessage(r),
              "slew RA =    -6,    0,     6\nslew Dec =     0,     5,     5\nbacklash RA =     2,     0,     2\n"
              "backlash Dec =     0,     1,     1\nTheta =     0");
}

// Theta, quadrant and rates from the displacement of the West moves, T = 2 s
// (2.1 T = 4.2 s of moves from P0 to P3).
struct AngleCase {
    PixelPoint p3;
    float theta;
    int rx, ry, quadrant;
};

class DialogTrainingAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(DialogTrainingAngle, ThetaFromTheRealQuotient) {
    const AngleCase c = GetParam();
    DialogTraining t(2, {200, 200});
    EXPECT_EQ(t.step().durationMs, 200);  // T x 100
    t.measured({200, 200});
    t.measured({200, 200});
    t.measured(c.p3);
    t.measured(c.p3);
    t.measured(c.p3);
    t.waited();
    EXPECT_EQ(t.step().durationMs, 400);  // T x 200
    for (int i = 0; i < 3; ++i) t.measured(c.p3);
    ASSERT_EQ(t.status(), TrainingStatus::Done);
    const TrainedRecord& r = *t.result();
    EXPECT_NEAR(r.theta, c.theta, 0.01);
    EXPECT_EQ(r.rx, c.rx);
    EXPECT_EQ(r.ry, c.ry);
    EXPECT_EQ(r.quadrant, c.quadrant);
    EXPECT_EQ(r.raSpeed, std::max(1, int(std::sqrt(c.rx * c.rx + c.ry * c.ry))));
    EXPECT_EQ(r.decSpeed, 1);  // no Dec motion: stored as 1
}

INSTANTIATE_TEST_SUITE_P(Cases, DialogTrainingAngle,
                         ::testing::Values(
                             // A camera near 60 degrees: the whole-number quotient 22 / 13 = 1 would say 45.
                             AngleCase{{178, 187}, 59.42F, -5, -3, 3}, AngleCase{{222, 187}, 59.42F, 5, -3, 2},
                             AngleCase{{200, 225}, 0.0F, 0, 5, 1},   // along y alone
                             AngleCase{{200, 200}, 0.0F, 0, 0, 1},   // no motion at all: 0 and speed 1
                             AngleCase{{203, 196}, 36.87F, 0, 0, 1},  // 3, -4 px: rates truncate to 0, the angle stays
                             AngleCase{{226, 200}, 0.0F, 6, 0, 1}     // along x alone: no y part, Theta 0
                             ));

TEST(DialogTraining, FailedFindCentreEndsWithoutResult) {
    DialogTraining t(1, {100, 100});
    t.measured({99, 100});
    t.measured({93, 100});
    t.failed();
    EXPECT_EQ(t.status(), TrainingStatus::Failed);
    EXPECT_EQ(t.trainingStep(), 1);
    // Later answers change nothing.
    for (int i = 0; i < 8; ++i) t.measured({80, 100});
    t.waited();
    EXPECT_EQ(t.status(), TrainingStatus::Failed);
    EXPECT_FALSE(t.result());
}

}  // namespace vesperin::testing
