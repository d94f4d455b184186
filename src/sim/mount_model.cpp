#include "sim/mount_model.h"

#include <algorithm>
#include <cmath>

namespace vesperin::sim {

MountModel::MountModel(const MountConfig& config) : config_(config) {
    // The Dec gears start engaged on the north side: the first south move takes up the play.
    base_.decGear = config_.decBacklash / 2;
}

MountModel::GuideState MountModel::advance(GuideState s, std::int64_t to) const {
    if (to <= s.t) return s;
    double dt = static_cast<double>(to - s.t) / 1000.0;
    int ra = ((s.bits & 8) ? 1 : 0) - ((s.bits & 1) ? 1 : 0);
    int dec = ((s.bits & 4) ? 1 : 0) - ((s.bits & 2) ? 1 : 0);
    s.ra += ra * config_.guideRateRa * dt;
    s.decGear += dec * config_.guideRateDec * dt;
    // The axis follows the gears only once they have crossed the play.
    double half = config_.decBacklash / 2;
    s.dec = std::clamp(s.dec, s.decGear - half, s.decGear + half);
    s.t = to;
    return s;
}

void MountModel::setRelays(std::uint8_t bits, std::int64_t t) {
    bits_ = bits & 0x0F;
    events_.push_back({t, bits_, 0, 0});
}

void MountModel::offset(double ra, double dec, std::int64_t t) { events_.push_back({t, bits_, ra, dec}); }

Vec2 MountModel::pointing(std::int64_t t) const {
    GuideState s = base_;
    for (const Event& e : events_) {
        if (e.t > t) break;
        s = advance(s, e.t);
        s.bits = e.bits;
        s.ra += e.ra;
        s.dec += e.dec;
        s.decGear += e.dec;
    }
    s = advance(s, t);
    double seconds = static_cast<double>(t) / 1000.0;
    double pe = config_.periodicPeriodS > 0
                    ? config_.periodicAmplitude * std::sin(2 * 3.14159265358979323846 * seconds / config_.periodicPeriodS)
                    : 0.0;
    return {config_.driftRa * seconds + pe + s.ra, config_.driftDec * seconds + s.dec};
}

void MountModel::setConfig(const MountConfig& config, std::int64_t t) {
    const Vec2 before = pointing(t);
    config_ = config;
    const Vec2 after = pointing(t);
    // The difference goes in as a move at t, so nothing jumps.
    events_.push_back({t, bits_, before.x - after.x, before.y - after.y});
}

void MountModel::forget(std::int64_t t) {
    auto it = events_.begin();
    while (it != events_.end() && it->t <= t) {
        base_ = advance(base_, it->t);
        base_.bits = it->bits;
        base_.ra += it->ra;
        base_.dec += it->dec;
        base_.decGear += it->dec;
        ++it;
    }
    events_.erase(events_.begin(), it);
}

}  // namespace vesperin::sim
