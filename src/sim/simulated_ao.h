#pragma once
// The simulated AO unit: a guide step tilts the image by the AO's step size
// (within its range), a mount move drives the mount's guide inputs for its
// count of milliseconds, and centre takes the tilt back out.

#include <cstdint>

#include "sim/scope_config.h"
#include "telescope/ao_text.h"

namespace vesperin::sim {

class SimulatedBox;

class SimulatedAo {
public:
    // Without a box the unit keeps its tilt and moves nothing.
    SimulatedAo(const ScopeConfig& config, SimulatedBox* box) : config_(config), box_(box) {}

    void command(const AoCommand& c);
    // The tilt in steps: x east, y north.
    int tiltX() const { return tiltX_; }
    int tiltY() const { return tiltY_; }
    // Milliseconds of mount moves driven through the guide output, by direction letter order N, S, T, W.
    const std::int64_t* mountMoveMs() const { return mountMoveMs_; }

private:
    void shift(double ra, double dec);

    ScopeConfig config_;
    SimulatedBox* box_;
    int tiltX_ = 0, tiltY_ = 0;
    std::int64_t mountMoveMs_[4] = {0, 0, 0, 0};
};

}  // namespace vesperin::sim
