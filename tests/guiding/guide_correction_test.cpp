/*
 * Tests the functions that turn a star's position error, held in thousandths of a pixel, into
 * timed or stepped axis pulses. These are the main-camera correction, the guider's default and
 * trained corrections, and the AO step correction. Each case checks which directions are pulsed
 * and for how long, whether the error was beyond the jump limit, the pause between the two axes,
 * and the last-direction memory that the corrections read to add backlash on a reversal and then
 * update.
 */
#include "guiding/guide_correction.h"

#include <gtest/gtest.h>

#include <vector>

namespace vesperin::testing {

namespace {

using D = GuideDirection;
// +x, -x, +y, -y as the program starts: east, west, north, south.
constexpr DirectionMap kAxisMap{D::East, D::West, D::North, D::South};
// The AO unit's map: x <= 0, x > 0, y > 0, y <= 0.
constexpr DirectionMap kAoMap{D::East, D::West, D::North, D::South};

// One row of the main-camera table: the error, mount parameters, drift options and direction
// memory going in, then the expected limit flag, pulses, x duration (shown even when zero or
// negative and no x pulse is sent) and memory afterwards.
struct MainCase {
    const char* name;
    GuideError error;
    MountGuideParameters parameters;
    DriftOptions drift;
    GuideMemory before;
    bool beyondLimit;
    std::optional<AxisPulse> x, y;
    std::optional<int> xDurationMs;
    GuideMemory after;
};

}  // namespace

// The error is the first centre minus the second, each read as pixels times 1000 plus tenths times
// 100, so 100.3 - 99.8 gives 500.
TEST(GuideCorrection, ErrorInThousandthsFromPixelsAndTenths) {
    const GuideError e = guideError({100, 50, 3, 0}, {99, 52, 8, 5});
    EXPECT_EQ(e.dx, 500);    // 1000 - 500
    EXPECT_EQ(e.dy, -2500);  // -2000 - 500
}

TEST(GuideCorrection, MainCameraTable) {
    const MountGuideParameters plain{};  // 6 px/s, no backlash, no hysteresis
    MountGuideParameters backlash = plain;
    backlash.raBacklash = 2;
    backlash.decBacklash = 1;
    MountGuideParameters hysteresis = plain;
    hysteresis.raHysteresis = 1;
    const GuideMemory fresh{};
    const GuideMemory westSouth{D::West, D::South};
    // Durations are the error divided by the rate and truncated: 5000 / 6 = 833 and 100 / 6 = 16.
    // The fresh memory behaves as East and North. On a reversal the backlash is added first: -3000
    // turning East to West with raBacklash 2 gives (3000 + 2000) / 6 = 833, and 600 turning South
    // to North with decBacklash 1 gives 1600 / 6 = 266. With raHysteresis 1 the cases fit 100 ms
    // taken off, so 100 becomes 0 and 83 becomes -17. An ignore-drift value of 500 holds 500 but
    // not 600.
    const std::vector<MainCase> cases{
        {"exactly 5 px is corrected", {5000, 0}, plain, {}, fresh, false, AxisPulse{D::East, 833}, {}, 833, fresh},
        {"5.001 px is a jump", {5001, 0}, plain, {}, fresh, true, {}, {}, {}, fresh},
        {"dy beyond 5 px stops x too", {100, -5001}, plain, {}, fresh, true, {}, {}, {}, fresh},
        {"0.1 px moves", {100, 0}, plain, {}, fresh, false, AxisPulse{D::East, 16}, {}, 16, fresh},
        {"0.05 px does not", {50, 0}, plain, {}, fresh, false, {}, {}, {}, fresh},
        {"y dead band is 30", {0, 31}, plain, {}, fresh, false, {}, AxisPulse{D::North, 5}, {}, fresh},
        {"reversal adds backlash before dividing",
         {-3000, 600},
         backlash,
         {},
         fresh,
         false,
         AxisPulse{D::West, 833},
         AxisPulse{D::North, 100},
         833,
         {D::West, D::North}},
        {"reversal in y",
         {0, 600},
         backlash,
         {},
         westSouth,
         false,
         {},
         AxisPulse{D::North, 266},
         {},
         {D::West, D::North}},
        {"no reversal, no backlash",
         {-600, 0},
         backlash,
         {},
         westSouth,
         false,
         AxisPulse{D::West, 100},
         {},
         100,
         westSouth},
        {"duration 0: no move, still shown", {600, 0}, hysteresis, {}, fresh, false, {}, {}, 0, fresh},
        {"duration below 0: direction still remembered",
         {-500, 0},
         hysteresis,
         {},
         fresh,
         false,
         {},
         {},
         -17,
         {D::West, D::North}},
        {"no north: no move, direction kept",
         {0, 600},
         plain,
         {{}, true, false},
         westSouth,
         false,
         {},
         {},
         {},
         westSouth},
        {"no north lets south through",
         {0, -600},
         plain,
         {{}, true, false},
         fresh,
         false,
         {},
         AxisPulse{D::South, 100},
         {},
         {D::East, D::South}},
        {"no south", {0, -600}, plain, {{}, false, true}, fresh, false, {}, {}, {}, fresh},
        {"ignore drift 0.5 px: 0.5 px stays", {500, -500}, plain, {500, false, false}, fresh, false, {}, {}, {}, fresh},
        {"ignore drift 0.5 px: 0.6 px moves",
         {600, 0},
         plain,
         {500, false, false},
         fresh,
         false,
         AxisPulse{D::East, 100},
         {},
         100,
         fresh},
    };
    // Each case works on its own copy of the memory, because the correction writes the last
    // directions back into it.
    for (const MainCase& c : cases) {
        SCOPED_TRACE(c.name);
        GuideMemory memory = c.before;
        const Correction r = correctMainTelescope(c.error, c.parameters, c.drift, kAxisMap, memory);
        EXPECT_EQ(r.beyondLimit, c.beyondLimit);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(r.xDurationMs, c.xDurationMs);
        // The main-camera path never pauses between the axes; both guider paths below expect 70
        // ms.
        EXPECT_EQ(r.pauseBetweenMs, 0);
        EXPECT_EQ(memory.lastX, c.after.lastX);
        EXPECT_EQ(memory.lastY, c.after.lastY);
    }
}

TEST(GuideCorrection, GuiderDefaultsUseEightPixelsAndThirtyThousandths) {
    MountGuideParameters p;
    p.decRate = 5;
    p.decBacklash = 1;
    GuideMemory memory;
    Correction r = correctGuiderDefault({8000, -8000}, p, std::nullopt, kAxisMap, memory);
    EXPECT_FALSE(r.beyondLimit);
    // 8000 / 6 = 1333 ms East. South is a reversal from the memory's North, so the dec backlash is
    // added before dividing by decRate 5.
    EXPECT_EQ(r.x, (AxisPulse{D::East, 1333}));
    EXPECT_EQ(r.y, (AxisPulse{D::South, 1800}));  // (8000 + 1000) / 5 on the reversal
    EXPECT_EQ(r.pauseBetweenMs, 70);
    // The memory carries across these calls, so later calls start from the East and South set by
    // the first. 8001 on either axis is beyond the limit, as on the main path.
    EXPECT_TRUE(correctGuiderDefault({0, 8001}, p, std::nullopt, kAxisMap, memory).beyondLimit);
    r = correctGuiderDefault({31, 30}, p, std::nullopt, kAxisMap, memory);
    EXPECT_EQ(r.xDurationMs, 5);  // 31 / 6 = 5 ms
    EXPECT_FALSE(r.y);
    // The optional argument is the ignore-drift amount: an x error of 900 below 1000 gives no x
    // pulse.
    EXPECT_FALSE(correctGuiderDefault({900, 0}, p, 1000, kAxisMap, memory).x);  // ignore drift below 1 px
}

// The trained path resolves the error onto the measured West and North
// motions, so that it holds at any camera angle: with a turned camera (West
// moves the star 5 px/s along (-3, -4), North along (-4, 3)) an error along
// one motion moves that axis alone.
TEST(GuideCorrection, GuiderTrainedTable) {
    TrainedRecord t;
    t.westX = -3;
    t.westY = -4;
    t.northX = -4;
    t.northY = 3;
    t.raSpeed = 5;
    t.decSpeed = 5;
    struct Case {
        const char* name;
        GuideError error;
        int raBacklash, raHysteresis;
        GuideMemory before;
        std::optional<AxisPulse> x, y;
        GuideMemory after;
    };
    const GuideMemory fresh{};
    // An error of 1.5 px against the West motion: 1500 / 5 = 300 ms of East.
    const GuideError againstWest{900, 1200};
    // The numbers come from projecting the error onto each motion and dividing by speed 5. For
    // (30000, 40000) the West projection is -50000 / 5, giving 10000 ms East, and the North
    // projection is zero. A reversal from West adds 2000 for backlash 2, giving (1500 + 2000) / 5
    // = 700. Hysteresis 1 takes 300 down to 200.
    const std::vector<Case> cases{
        {"error against West: East only", againstWest, 0, 0, fresh, AxisPulse{D::East, 300}, {}, {D::East, D::North}},
        {"error along West: West, nothing else", {-900, -1200}, 0, 0, {D::West, D::North}, AxisPulse{D::West, 300}, {},
         {D::West, D::North}},
        {"error along North: North only", {-1200, 900}, 0, 0, fresh, {}, AxisPulse{D::North, 300}, {D::East, D::North}},
        {"error against North: South only", {1200, -900}, 0, 0, fresh, {}, AxisPulse{D::South, 300},
         {D::East, D::South}},
        {"reversal adds the backlash magnitude before dividing", againstWest, 2, 0, {D::West, D::North},
         AxisPulse{D::East, 700}, {}, {D::East, D::North}},
        {"hysteresis", againstWest, 0, 1, fresh, AxisPulse{D::East, 200}, {}, {D::East, D::North}},
        {"no error: nothing moves, nothing flips", {0, 0}, 2, 0, {D::West, D::South}, {}, {}, {D::West, D::South}},
        {"no limit on this path", {30000, 40000}, 0, 0, fresh, AxisPulse{D::East, 10000}, {}, {D::East, D::North}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is shared by all cases, so each case sets its own backlash before the call.
        t.raBacklash = c.raBacklash;
        GuideMemory memory = c.before;
        const Correction r = correctGuiderTrained(c.error, t, c.raHysteresis, 0, kAxisMap, memory);
        EXPECT_FALSE(r.beyondLimit);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(r.pauseBetweenMs, 70);
        EXPECT_EQ(memory.lastX, c.after.lastX);
        EXPECT_EQ(memory.lastY, c.after.lastY);
    }
}

// A record without measured motions (made by hand) resolves onto its integer
// vectors; parallel axes cannot resolve anything and move nothing.
TEST(GuideCorrection, GuiderTrainedFromIntegerVectorsAndParallelAxes) {
    TrainedRecord t;
    t.rx = -6;
    t.dy = 6;
    t.raSpeed = t.decSpeed = 6;
    GuideMemory memory;
    // With rx -6 and dy 6 at speed 6, the error of 1200 gives 200 ms East and -600 gives 100 ms
    // South.
    Correction r = correctGuiderTrained({1200, -600}, t, 0, 0, kAxisMap, memory);
    EXPECT_EQ(r.x, (AxisPulse{D::East, 200}));
    EXPECT_EQ(r.y, (AxisPulse{D::South, 100}));
    // This makes the axes parallel, as the heading comment describes, and the same error then
    // gives neither pulse.
    t.dx = -6;
    t.dy = 0;
    r = correctGuiderTrained({1200, -600}, t, 0, 0, kAxisMap, memory);
    EXPECT_FALSE(r.x);
    EXPECT_FALSE(r.y);
}

TEST(GuideCorrection, AoStepsByGain) {
    // Steps are the error in pixels times each axis's gain, with the direction set by kAoMap. 1 px
    // of positive x times 6 gives 6 steps West, -2 px times 6 gives 12 South, and with gains 6 and
    // 4 half a pixel gives 3 and 2 steps.
    Correction r = correctAo({1000, -2000}, 6, 6, kAoMap);
    EXPECT_EQ(r.x, (AxisPulse{D::West, 6}));
    EXPECT_EQ(r.y, (AxisPulse{D::South, 12}));
    r = correctAo({-500, 500}, 6, 4, kAoMap);
    EXPECT_EQ(r.x, (AxisPulse{D::East, 3}));
    EXPECT_EQ(r.y, (AxisPulse{D::North, 2}));
    r = correctAo({31, 30}, 6, 6, kAoMap);  // 0.186 steps, and y inside the dead band
    EXPECT_FALSE(r.x);
    EXPECT_FALSE(r.y);
    // A y error of 8001 is beyond the limit here too, even though x is tiny.
    EXPECT_TRUE(correctAo({30, 8001}, 6, 6, kAoMap).beyondLimit);
}

}  // namespace vesperin::testing
