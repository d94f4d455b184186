/*
 * Converts between the full simulator configuration and the smaller set of settings a user steers
 * at run time, lists each steerable number for the window, and gives the light let through by
 * passing clouds. worldOf and applyWorld copy the same fields in opposite directions. The one
 * field that is converted, not copied, is Dec backlash: the configuration keeps it as a distance,
 * and the world keeps it as milliseconds at the Dec guide rate.
 */
#include "sim/simulator_world.h"

#include <algorithm>
#include <cmath>

namespace vesperin::sim {

SimulatorWorld worldOf(const SimulatorConfig& c) {
    SimulatorWorld w;
    w.seeingFwhm = c.seeingFwhm;
    w.driftRa = c.mount.driftRa;
    w.driftDec = c.mount.driftDec;
    w.periodicAmplitude = c.mount.periodicAmplitude;
    w.periodicPeriodS = c.mount.periodicPeriodS;
    w.guideRateRa = c.mount.guideRateRa;
    w.guideRateDec = c.mount.guideRateDec;
    // To the window's precision, so that a world put in comes back as it was.
    w.decBacklashMs =
        c.mount.guideRateDec > 0 ? std::round(c.mount.decBacklash / c.mount.guideRateDec * 1e9) / 1e6 : 0.0;
    w.cameraAngleDeg = c.cameraAngleDeg;
    w.transparency = c.transparency;
    w.cloudsPassing = c.cloudsPassing;
    w.covered = c.covered;
    w.starSeed = c.seed;
    return w;
}

void applyWorld(SimulatorConfig& c, const SimulatorWorld& w) {
    c.seeingFwhm = w.seeingFwhm;
    c.mount.driftRa = w.driftRa;
    c.mount.driftDec = w.driftDec;
    c.mount.periodicAmplitude = w.periodicAmplitude;
    c.mount.periodicPeriodS = w.periodicPeriodS;
    c.mount.guideRateRa = w.guideRateRa;
    c.mount.guideRateDec = w.guideRateDec;
    // This reverses worldOf's conversion. With a backlash of 1.5 and a Dec rate of 5, worldOf
    // gives 1.5 / 5 = 0.3 s, which is 300 ms after rounding to whole nanoseconds, and 300 / 1000 *
    // 5 gives 1.5 back. worldOf writes 0 ms when the Dec rate is not positive, so such a backlash
    // comes back as 0.
    c.mount.decBacklash = w.decBacklashMs / 1000.0 * w.guideRateDec;
    c.cameraAngleDeg = w.cameraAngleDeg;
    c.transparency = w.transparency;
    c.cloudsPassing = w.cloudsPassing;
    c.covered = w.covered;
    c.seed = w.starSeed;
}

// Each double member of SimulatorWorld has one row, reached through its member pointer; the two
// flags and the star seed have none. The static table is built once, and the returned reference
// stays valid.
const std::array<WorldNumber, 10>& worldNumbers() {
    static constexpr std::array<WorldNumber, 10> kNumbers{{
        // The limits hold whatever the command line's settings can make.
        {"Seeing, FWHM (pixels)", 0.5, 30.0, 0.1, 2, &SimulatorWorld::seeingFwhm},
        {"Drift in RA (pixels/s)", -100.0, 100.0, 0.01, 3, &SimulatorWorld::driftRa},
        {"Drift in Dec (pixels/s)", -100.0, 100.0, 0.01, 3, &SimulatorWorld::driftDec},
        {"Periodic error (pixels)", 0.0, 50.0, 0.1, 3, &SimulatorWorld::periodicAmplitude},
        {"Periodic error period (s)", 1.0, 100000.0, 10.0, 1, &SimulatorWorld::periodicPeriodS},
        {"Guide rate in RA (pixels/s)", 0.05, 100.0, 0.5, 3, &SimulatorWorld::guideRateRa},
        {"Guide rate in Dec (pixels/s)", 0.05, 100.0, 0.5, 3, &SimulatorWorld::guideRateDec},
        {"Dec backlash (ms)", 0.0, 10000.0, 50.0, 1, &SimulatorWorld::decBacklashMs},
        {"Camera angle (degrees)", -360.0, 360.0, 1.0, 1, &SimulatorWorld::cameraAngleDeg},
        {"Transparency", 0.0, 1.0, 0.05, 2, &SimulatorWorld::transparency},
    }};
    return kNumbers;
}

double cloudTransmission(std::int64_t t) {
    // A bank every 240 s; inside its 60 s the light falls to a fifth and comes back smoothly.
    constexpr double kPeriod = 240.0, kBank = 60.0;
    // t is in milliseconds. t = 30000 gives s = 30, the middle of the bank, where sin is 1 and 0.2
    // of the light passes. t = 75000 gives s = 75, past the bank, so the answer is 1.0. At both
    // ends of the bank sin is 0, so the light meets 1.0 without a jump.
    const double s = std::fmod(static_cast<double>(t) / 1000.0, kPeriod);
    if (s >= kBank) return 1.0;
    const double depth = std::sin(3.14159265358979323846 * s / kBank);
    return 1.0 - 0.8 * depth * depth;
}

}  // namespace vesperin::sim
