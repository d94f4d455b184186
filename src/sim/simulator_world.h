#pragma once
// The part of the simulated world that a user steers while the program runs:
// seeing, the mount's drift, periodic error, guide rate and backlash, the
// camera angle, the sky's transparency and passing clouds, the telescope
// cover and the star field. One table describes each number, so the window
// and its tests read limits and names from the same place. Pixels are the
// main camera's; the camera angle is that of RA on the main camera (an east
// pulse moves the star along (cos, sin) of it, x right and y down the rows).

#include <array>
#include <cstdint>
#include <string>

#include "sim/simulator_config.h"

namespace vesperin::sim {

struct SimulatorWorld {
    double seeingFwhm = 2.5;
    double driftRa = 0.03, driftDec = 0.01;
    double periodicAmplitude = 1.5, periodicPeriodS = 480.0;
    double guideRateRa = 5.0, guideRateDec = 5.0;
    double decBacklashMs = 300;  // the play of the Dec gears, as the time the Dec guide rate takes to cross it
    double cameraAngleDeg = 0;
    double transparency = 1.0;  // share of the light that passes the sky
    bool cloudsPassing = false;
    bool covered = false;
    std::uint64_t starSeed = 1;
    bool operator==(const SimulatorWorld&) const = default;
};

// The world as a configuration holds it, and a configuration with a world put in.
SimulatorWorld worldOf(const SimulatorConfig& config);
void applyWorld(SimulatorConfig& config, const SimulatorWorld& world);

// One number of the world: its caption, limits, step and decimals.
struct WorldNumber {
    const char* caption;
    double minimum, maximum, step;
    int decimals;
    double SimulatorWorld::*member;
};

const std::array<WorldNumber, 10>& worldNumbers();

// How much of the light clouds let through at time t (ms): banks of cloud
// drift past every few minutes, each dimming the sky for about a minute.
double cloudTransmission(std::int64_t t);

}  // namespace vesperin::sim
