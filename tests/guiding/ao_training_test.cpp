/*
 * Drives AoTraining through its four moves from a guide star and checks the gains and the message
 * it derives from where the star was found. next() gives each move's caption, AO map index, settle
 * time and search start, and measured() records the answer. After four answers result() holds the
 * gains, while a failed centre search leaves no result.
 */
#include "guiding/ao_training.h"

#include <gtest/gtest.h>

namespace vesperin::testing {

TEST(AoTraining, FourMovesFromTheGuideStarAndTheGains) {
    AoTraining training({50, 40});
    // found[i] is where the star was found after move i. The message lists the start as pos 1 and
    // these as pos 2 to 5.
    const PixelPoint found[4] = {{46, 41}, {50, 40}, {50, 45}, {51, 40}};
    const char* captions[4] = {"slewing West", "slewing East", "slewing North", "slewing South"};
    const int mapIndex[4] = {1, 0, 2, 3};
    const int settle[4] = {250, 250, 250, 50};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(training.running());
        const AoTrainingMove m = training.next();
        EXPECT_STREQ(m.caption, captions[i]);
        EXPECT_EQ(m.aoMapIndex, mapIndex[i]);
        EXPECT_EQ(m.settleMs, settle[i]);
        EXPECT_EQ(m.searchStart, (PixelPoint{50, 40}));
        training.measured(found[i]);
    }
    const auto r = training.result();
    ASSERT_TRUE(r);
    // v = (2 P1 - P0 - P2) / 2 = (-4, 1): 25 / 4.12 = 6; w = (-1/2, 10/2) = (0, 5): 25 / 5 = 5.
    EXPECT_EQ(r->gainX, 6);
    EXPECT_EQ(r->gainY, 5);
    EXPECT_EQ(
        r->message,
        "slew RA =    -4,    1,     6\nslew Dec =     0,     5,     5\npos 1 =    50,    40\npos 2 =    46,    41\n"
        "pos 3 =    50,    40\npos 4 =    50,    45\npos 5 =    51,    40\n");
}

TEST(AoTraining, AStillStarGivesTheLargestGainAndAFailureNone) {
    AoTraining still({10, 10});
    // Only measured() is called here, with no displacement at all, so both gains take their
    // largest value, 25.
    for (int i = 0; i < 4; ++i) still.measured({10, 10});
    ASSERT_TRUE(still.result());
    EXPECT_EQ(still.result()->gainX, 25);
    EXPECT_EQ(still.result()->gainY, 25);
    // 25 / 60 px truncates to 0, stored as 1.
    AoTraining far({10, 10});
    for (const PixelPoint p : {PixelPoint{70, 10}, PixelPoint{10, 10}, PixelPoint{10, 70}, PixelPoint{10, 10}})
        far.measured(p);
    EXPECT_EQ(far.result()->gainX, 1);
    EXPECT_EQ(far.result()->gainY, 1);

    AoTraining failed({10, 10});
    failed.measured({6, 10});
    // After one measurement, a failed search stops the run.
    failed.findCentreFailed();
    EXPECT_FALSE(failed.running());
    EXPECT_FALSE(failed.result());
}

}  // namespace vesperin::testing
