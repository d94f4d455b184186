// The sensor keeps its oldest line start as lines are cleared one by one, by
// whole fields and all at once; it must always equal the minimum over the lines.

#include <gtest/gtest.h>

#include <algorithm>

#include "sim/sensor_model.h"
#include "sim/sim_random.h"

namespace vesperin::sim {
namespace {

std::int64_t oldestLine(const SensorModel& s) {
    std::int64_t oldest = s.lineStart(0);
    for (int y = 1; y < s.height(); ++y) oldest = std::min(oldest, s.lineStart(y));
    return oldest;
}

TEST(SensorModel, EarliestStartFollowsEveryClear) {
    SensorConfig config;
    config.hotPixels = 0;
    SensorModel s(4, 7, config, 1);
    SimRandom r(5);
    std::int64_t t = 100;
    s.clearAll(t);
    for (int step = 0; step < 4000; ++step) {
        switch (r.next() % 8) {
            case 0: s.clearAll(t); break;
            case 1:  // a field read: every other line, at one time
                for (int y = static_cast<int>(r.next() % 2); y < s.height(); y += 2) s.clearLine(y, t);
                break;
            case 2: s.clearLine(static_cast<int>(r.next() % 7), t - static_cast<std::int64_t>(r.next() % 300)); break;
            default: s.clearLine(static_cast<int>(r.next() % 7), t); break;
        }
        t += static_cast<std::int64_t>(r.next() % 3);  // often the same millisecond
        ASSERT_EQ(s.earliestStart(), oldestLine(s)) << "step " << step;
    }
}

}  // namespace
}  // namespace vesperin::sim
