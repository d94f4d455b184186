#pragma once
// An event pump that notes when it was called, to show that a long wait keeps
// the window's messages handled.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/platform.h"
#include "core/system_platform.h"

namespace vesperin::testing {

class PumpRecorder : public EventPump {
public:
    explicit PumpRecorder(VirtualClock& clock) : clock_(clock) {}
    void processPending() override { calls.push_back(clock_.now()); }
    bool abortRequested() override { return false; }

    // The longest time without a call between `from` and `to` (both ends count as calls).
    std::uint64_t longestGap(std::uint64_t from, std::uint64_t to) const {
        std::uint64_t gap = 0, last = from;
        for (std::uint64_t t : calls) {
            if (t < from || t > to) continue;
            gap = std::max(gap, t - last);
            last = t;
        }
        return std::max(gap, to - last);
    }

    std::vector<std::uint64_t> calls;

private:
    VirtualClock& clock_;
};

}  // namespace vesperin::testing
