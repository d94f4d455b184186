#pragma once
// The simulated LX200 mount: answers the commands the program sends (speeds,
// moves and stops, the focuser, library selection, object info, R.A. and Dec,
// slew) and moves the same mount model and focuser that the simulated camera
// renders. A slew takes simulated time; a target below the horizon is refused.

#include <cstdint>
#include <optional>
#include <string>

#include "core/platform.h"
#include "sim/scope_config.h"
#include "sim/sky_catalogue.h"
#include "telescope/lx200_text.h"

namespace vesperin::sim {

class SimulatedBox;

class SimulatedMount {
public:
    // Without a box the mount keeps its books and answers, and moves nothing.
    SimulatedMount(const ScopeConfig& config, Clock& clock, SimulatedBox* box);

    // One command; returns the mount's answer ("" for commands it does not answer).
    std::string command(const Lx200Command& c);

    // Where the mount points (after the slew under way, if any).
    double raHours() const { return raHours_; }
    double decDegrees() const { return decDegrees_; }
    Lx200Rate rate() const { return rate_; }
    // Pixels per second on each axis from the hand-controller moves.
    double raRate() const { return raRate_; }
    double decRate() const { return decRate_; }
    // The end of the slew under way (box time, ms), or none.
    std::optional<std::int64_t> slewEnds() const { return slewEnds_; }
    double focusRate() const { return focusRate_; }
    // The altitude of a position at the sidereal time of now, degrees.
    double altitude(double raHours, double decDegrees);

private:
    std::int64_t now();
    double speed(Lx200Rate rate) const;  // pixels per second
    void applyMotion(std::int64_t t);
    std::string slew();
    std::string info() const;

    ScopeConfig config_;
    Clock& clock_;
    SimulatedBox* box_;
    std::int64_t start_;  // time the mount was made
    std::uint32_t lastTick_;
    std::int64_t tickHigh_ = 0;
    double raHours_, decDegrees_;
    Lx200Rate rate_ = Lx200Rate::Slew;
    double raRate_ = 0, decRate_ = 0;  // pixels per second: east and north positive
    std::optional<std::int64_t> slewEnds_;
    FocusSpeed focusSpeed_ = FocusSpeed::Slow;
    double focusRate_ = 0;
    // The target: a library object, or co-ordinates set with "#:Sr" and "#:Sd".
    std::optional<SkyObject> selected_;
    double targetRa_, targetDec_;
};

}  // namespace vesperin::sim
