/*
 * Turns decoded AO commands into image movement. Guide steps and centring change the tilt, kept in
 * whole steps. Mount moves add their milliseconds to a per-direction total. Every resulting
 * displacement in pixels reaches the box's mount as an offset at the box's current time.
 */
#include "sim/simulated_ao.h"

#include <algorithm>

#include "sim/simulated_box.h"

namespace vesperin::sim {

namespace {

// The pixel direction of an AO letter: east and north positive.
void axes(char letter, int& x, int& y) {
    // T gives +x and W gives −x; N gives +y and S gives −y; any other letter leaves that axis at
    // 0.
    x = letter == 'T' ? 1 : letter == 'W' ? -1 : 0;
    y = letter == 'N' ? 1 : letter == 'S' ? -1 : 0;
}

// Any letter other than N, S or T falls into slot 3, the W slot.
int letterIndex(char letter) { return letter == 'N' ? 0 : letter == 'S' ? 1 : letter == 'T' ? 2 : 3; }

}  // namespace

void SimulatedAo::shift(double ra, double dec) {
    // A zero move is skipped, so it adds no event to the mount's history.
    if (box_ && (ra != 0 || dec != 0)) box_->mount().offset(ra, dec, box_->time());
}

void SimulatedAo::command(const AoCommand& c) {
    int x = 0, y = 0;
    axes(c.letter, x, y);
    switch (c.kind) {
        case AoCommand::Kind::GuideStep: {
            const int range = config_.aoRange;
            // Each axis is clamped on its own: with range 100 and tilt 95, a step of 10 moves 5
            // steps, and only those 5 are shifted.
            const int toX = std::clamp(tiltX_ + x * c.count, -range, range);
            const int toY = std::clamp(tiltY_ + y * c.count, -range, range);
            shift((toX - tiltX_) * config_.aoStepPixels, (toY - tiltY_) * config_.aoStepPixels);
            tiltX_ = toX;
            tiltY_ = toY;
            return;
        }
        case AoCommand::Kind::MountMove: {
            // The guide output closes the mount's guide input for `count` ms: a short move at the guide rate.
            mountMoveMs_[letterIndex(c.letter)] += c.count;
            // The RA guide rate serves both axes.
            const double rate = box_ ? box_->mount().config().guideRateRa : config_.guideRate;
            const double pixels = rate * c.count / 1000.0;
            shift(x * pixels, y * pixels);
            return;
        }
        case AoCommand::Kind::Centre:
            // Undoes the whole accumulated tilt in a single offset.
            shift(-tiltX_ * config_.aoStepPixels, -tiltY_ * config_.aoStepPixels);
            tiltX_ = tiltY_ = 0;
            return;
        case AoCommand::Kind::Unknown:
            return;
    }
}

}  // namespace vesperin::sim
