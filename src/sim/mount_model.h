#pragma once
// The mount as the camera sees it: where it points, in main-camera pixels, at
// any moment. It drifts in both axes, has a periodic error in RA, moves at the
// guide rate for exactly as long as a guide relay is closed, and takes up the
// play of its Dec gears when the Dec guide direction reverses. Its motors can
// also be set turning (a hand-controller move, a GoTo slew) from a given
// time, and a slew's end can be planned ahead. Times are milliseconds of the
// shared clock.

#include <cstdint>
#include <vector>

#include "sim/sky_renderer.h"

namespace vesperin::sim {

struct MountConfig {
    double driftRa = 0.03;           // pixels per second (x at camera angle 0)
    double driftDec = 0.01;          // pixels per second (y)
    double periodicAmplitude = 1.5;  // pixels, RA
    double periodicPeriodS = 480.0;  // seconds
    double guideRateRa = 5.0;        // pixels per second while an east or west relay is closed
    double guideRateDec = 5.0;       // pixels per second while a north or south relay is closed
    double decBacklash = 1.5;        // pixels of play in the Dec gears
};

// Guide relay bits: west 1, south 2, north 4, east 8.
class MountModel {
public:
    explicit MountModel(const MountConfig& config);

    // The relays change at time t (ms); east and west together, or north and
    // south together, cancel.
    void setRelays(std::uint8_t bits, std::int64_t t);
    std::uint8_t relays() const { return bits_; }
    // A move made by other means (an AO step) at time t, in pixels.
    void offset(double ra, double dec, std::int64_t t);
    // From time t on the motors turn at these rates (pixels per second, on
    // top of the guide relays) until the next motion change. A change at t
    // replaces every change planned after t, so a stop ends a planned slew.
    void setMotion(double raRate, double decRate, std::int64_t t);

    // The mount's offset from its start pointing at time t (ms), never earlier
    // than the last forget().
    Vec2 pointing(std::int64_t t) const;
    // Nobody will ask about times before t again: folds older history away.
    void forget(std::int64_t t);

    const MountConfig& config() const { return config_; }
    // New drift, periodic error, guide rates or play from time t on: the mount
    // points where it pointed at t, and moves by the new rules from there.
    void setConfig(const MountConfig& config, std::int64_t t);

private:
    enum class EventKind { Relays, Offset, Motion };
    struct Event {
        std::int64_t t;
        EventKind kind;
        std::uint8_t bits;  // Relays
        double ra, dec;     // an instantaneous offset (Offset) or the motor rates (Motion)
    };
    struct GuideState {
        std::int64_t t = 0;
        double ra = 0;       // RA offset from guiding and offsets
        double decGear = 0;  // where the Dec gears have turned to
        double dec = 0;      // where the Dec axis is (lags the gears by the play)
        std::uint8_t bits = 0;
        double raRate = 0, decRate = 0;  // the motors' own turning
    };
    GuideState advance(GuideState s, std::int64_t to) const;
    static GuideState apply(GuideState s, const Event& e);
    // Events stay in time order: a planned slew end may lie ahead of the others.
    void insert(const Event& e);

    MountConfig config_;
    GuideState base_;
    std::vector<Event> events_;
    std::uint8_t bits_ = 0;
};

}  // namespace vesperin::sim
