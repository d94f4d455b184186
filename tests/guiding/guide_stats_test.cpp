// How well a run guides: the root mean square per axis and in total over the
// last 50 passes and the whole run, the peak, and the graph's history.

#include "guiding/guide_stats.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vesperin {
namespace {

GuideErrorSample at(double ra, double dec, double timeS = 0) { return {timeS, ra, dec, ra, dec}; }

TEST(GuideStats, RootMeanSquareFromTheReferenceAndThePeakOfOnePass) {
    GuideStats s;
    EXPECT_EQ(s.whole().passes, 0);
    EXPECT_EQ(s.recent().total, 0);
    struct Case {
        GuideErrorSample sample;
        double ra, dec, peak;  // whole run after this pass
    };
    // An error held off the reference counts in full: it is not its spread about its mean.
    for (const Case& c : {Case{at(3, 4), 3, 4, 5}, Case{at(3, 4), 3, 4, 5},
                          Case{at(-4, 0), std::sqrt(34.0 / 3), std::sqrt(32.0 / 3), 5},
                          Case{at(0, -6), std::sqrt(34.0 / 4), std::sqrt(68.0 / 4), 6}}) {
        s.add(c.sample);
        const RmsFigures w = s.whole();
        EXPECT_DOUBLE_EQ(w.ra, c.ra);
        EXPECT_DOUBLE_EQ(w.dec, c.dec);
        EXPECT_DOUBLE_EQ(w.total, std::hypot(c.ra, c.dec));
        EXPECT_DOUBLE_EQ(s.peak(), c.peak);
        EXPECT_EQ(s.recent().passes, w.passes);  // under 50 passes the two agree
        EXPECT_DOUBLE_EQ(s.recent().total, w.total);
    }
    s.clear();
    EXPECT_EQ(s.whole().passes, 0);
    EXPECT_EQ(s.peak(), 0);
    EXPECT_TRUE(s.history().empty());
}

TEST(GuideStats, TheRecentFiguresHoldTheLastFiftyPasses) {
    GuideStats s;
    for (int i = 0; i < 50; ++i) s.add(at(1, 0));
    for (int i = 0; i < 49; ++i) s.add(at(0, 2));
    EXPECT_EQ(s.recent().passes, 50);
    EXPECT_NEAR(s.recent().ra, std::sqrt(1.0 / 50), 1e-12);  // one RA pass left in the window
    EXPECT_NEAR(s.recent().dec, std::sqrt(49 * 4.0 / 50), 1e-12);
    s.add(at(0, 2));
    EXPECT_NEAR(s.recent().ra, 0, 1e-7);
    EXPECT_NEAR(s.recent().total, 2, 1e-12);
    EXPECT_EQ(s.whole().passes, 100);
    EXPECT_NEAR(s.whole().ra, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(s.whole().dec, std::sqrt(2.0), 1e-12);
}

TEST(GuideStats, AHugeErrorLongAgoLeavesNoTraceInTheRecentFigures) {
    GuideStats s;
    s.add(at(1000, -1000));  // a star that jumped before the lock held
    for (int i = 0; i < 10000; ++i) s.add(at(0.001, -0.002, i));
    EXPECT_NEAR(s.recent().ra, 0.001, 1e-9);
    EXPECT_NEAR(s.recent().dec, 0.002, 1e-9);
    EXPECT_DOUBLE_EQ(s.peak(), std::hypot(1000, 1000));
    // The graph keeps its last samples, oldest first.
    ASSERT_EQ(s.history().size(), GuideStats::kGraphSamples);
    EXPECT_EQ(s.history().front().timeS, 10000 - static_cast<double>(GuideStats::kGraphSamples));
    EXPECT_EQ(s.history().back().timeS, 9999);
}

}  // namespace
}  // namespace vesperin
