/*
 * Simulates mount pointing as a base state plus a time-sorted list of relay, offset and motion
 * events. pointing(t) replays the events up to t from the base state, integrating guide and motion
 * rates between them, then adds linear drift and periodic error. forget(t) folds old events into
 * the base so that replays stay short. The Dec axis follows its gears only within half the
 * backlash on either side.
 */
#include "sim/mount_model.h"

#include <algorithm>
#include <cmath>

namespace vesperin::sim {

MountModel::MountModel(const MountConfig& config) : config_(config) {
    // The Dec gears start engaged on the north side: the first south move takes up the play.
    base_.decGear = config_.decBacklash / 2;
}

MountModel::GuideState MountModel::advance(GuideState s, std::int64_t to) const {
    // A time no later than the state's returns it unchanged, so several events at one time apply
    // without movement between them.
    if (to <= s.t) return s;
    double dt = static_cast<double>(to - s.t) / 1000.0;
    // Bits 8 and 1 drive RA by +1 and -1, and bits 4 and 2 drive Dec; when both bits of a pair are
    // set, they cancel to 0.
    int ra = ((s.bits & 8) ? 1 : 0) - ((s.bits & 1) ? 1 : 0);
    int dec = ((s.bits & 4) ? 1 : 0) - ((s.bits & 2) ? 1 : 0);
    s.ra += (ra * config_.guideRateRa + s.raRate) * dt;
    s.decGear += dec * config_.guideRateDec * dt;
    // The motors turn the Dec axis with its gears: no play is taken up.
    s.decGear += s.decRate * dt;
    s.dec += s.decRate * dt;
    // The axis follows the gears only once they have crossed the play.
    double half = config_.decBacklash / 2;
    // For example, with backlash 2, dec 0 and the gear moved to 3, the clamp range is [2, 4], so
    // dec becomes 2.
    s.dec = std::clamp(s.dec, s.decGear - half, s.decGear + half);
    s.t = to;
    return s;
}

MountModel::GuideState MountModel::apply(GuideState s, const Event& e) {
    switch (e.kind) {
        case EventKind::Relays: s.bits = e.bits; break;
        case EventKind::Offset:
            s.ra += e.ra;
            s.dec += e.dec;
            // Moving the gear together with the axis leaves the play where it was.
            s.decGear += e.dec;
            break;
        case EventKind::Motion:
            s.raRate = e.ra;
            s.decRate = e.dec;
            break;
    }
    return s;
}

void MountModel::insert(const Event& e) {
    // upper_bound puts the new event after any others at the same time, so same-time events apply
    // in the order they were inserted.
    auto at = std::upper_bound(events_.begin(), events_.end(), e.t,
                               [](std::int64_t t, const Event& x) { return t < x.t; });
    events_.insert(at, e);
}

void MountModel::setRelays(std::uint8_t bits, std::int64_t t) {
    bits_ = bits & 0x0F;
    insert({t, EventKind::Relays, bits_, 0, 0});
}

void MountModel::offset(double ra, double dec, std::int64_t t) { insert({t, EventKind::Offset, 0, ra, dec}); }

void MountModel::setMotion(double raRate, double decRate, std::int64_t t) {
    // Later motion events are dropped, so this rate replaces any future motion schedule.
    std::erase_if(events_, [t](const Event& e) { return e.kind == EventKind::Motion && e.t > t; });
    insert({t, EventKind::Motion, 0, raRate, decRate});
}

Vec2 MountModel::pointing(std::int64_t t) const {
    GuideState s = base_;
    for (const Event& e : events_) {
        // Events at exactly t are still applied.
        if (e.t > t) break;
        s = apply(advance(s, e.t), e);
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
    offset(before.x - after.x, before.y - after.y, t);
}

// After this, the base state stands at the last folded event, and pointing for earlier times no
// longer replays the past.
void MountModel::forget(std::int64_t t) {
    auto it = events_.begin();
    while (it != events_.end() && it->t <= t) {
        base_ = apply(advance(base_, it->t), *it);
        ++it;
    }
    events_.erase(events_.begin(), it);
}

}  // namespace vesperin::sim
