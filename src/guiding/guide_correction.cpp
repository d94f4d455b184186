#include "guiding/guide_correction.h"

#include <cmath>
#include <cstdlib>

namespace vesperin {

namespace {

constexpr int kMainLimit = 5000;
constexpr int kGuiderLimit = 8000;
constexpr int kMainDeadBandX = 50;
constexpr int kDeadBand = 30;
constexpr int kAxisPauseMs = 70;

enum Axis { PlusX = 0, MinusX = 1, PlusY = 2, MinusY = 3 };

bool beyond(GuideError e, int limit) { return std::abs(e.dx) > limit || std::abs(e.dy) > limit; }

bool outsideDeadBand(int error, std::optional<int> ignoreDriftBelow, int deadBand) {
    return std::abs(error) > ignoreDriftBelow.value_or(deadBand);
}

struct AxisResult {
    int durationMs = 0;
    std::optional<AxisPulse> pulse;
};

// One axis of a mount correction. A reversal adds the backlash to the size of
// the error before it is divided by the rate, so that the first move after a
// reversal is longer whichever way it goes.
AxisResult mountAxis(int magnitude, GuideDirection direction, GuideDirection& last, int backlashPixels, int rate,
                     int hysteresis) {
    if (direction != last) magnitude += backlashPixels * 1000;
    last = direction;
    AxisResult r;
    r.durationMs = magnitude / rate - hysteresis * 100;
    if (r.durationMs >= 1) r.pulse = AxisPulse{direction, r.durationMs};
    return r;
}

}  // namespace

GuideError guideError(const StarCentre& reference, const StarCentre& measured) {
    return {(reference.x - measured.x) * 1000 + (reference.xTenths - measured.xTenths) * 100,
            (reference.y - measured.y) * 1000 + (reference.yTenths - measured.yTenths) * 100};
}

Correction correctMainTelescope(GuideError e, const MountGuideParameters& p, const DriftOptions& drift,
                                const DirectionMap& axisMap, GuideMemory& memory) {
    Correction c;
    if (beyond(e, kMainLimit)) {
        c.beyondLimit = true;
        return c;
    }
    if (outsideDeadBand(e.dx, drift.ignoreDriftBelow, kMainDeadBandX)) {
        const GuideDirection direction = axisMap[e.dx > 0 ? PlusX : MinusX];
        const AxisResult r = mountAxis(std::abs(e.dx), direction, memory.lastX, p.raBacklash, p.raRate, p.raHysteresis);
        c.xDurationMs = r.durationMs;
        c.x = r.pulse;
    }
    if (outsideDeadBand(e.dy, drift.ignoreDriftBelow, kDeadBand)) {
        const bool north = e.dy > 0;
        // A suppressed direction is not moved at all, nor remembered.
        if (!(north ? drift.noNorth : drift.noSouth)) {
            const GuideDirection direction = axisMap[north ? PlusY : MinusY];
            const AxisResult r =
                mountAxis(std::abs(e.dy), direction, memory.lastY, p.decBacklash, p.decRate, p.decHysteresis);
            c.yDurationMs = r.durationMs;
            c.y = r.pulse;
        }
    }
    return c;
}

Correction correctGuiderDefault(GuideError e, const MountGuideParameters& p, std::optional<int> ignoreDriftBelow,
                                const DirectionMap& axisMap, GuideMemory& memory) {
    Correction c;
    if (beyond(e, kGuiderLimit)) {
        c.beyondLimit = true;
        return c;
    }
    c.pauseBetweenMs = kAxisPauseMs;
    if (outsideDeadBand(e.dx, ignoreDriftBelow, kDeadBand)) {
        const AxisResult r = mountAxis(std::abs(e.dx), axisMap[e.dx > 0 ? PlusX : MinusX], memory.lastX, p.raBacklash,
                                       p.raRate, p.raHysteresis);
        c.xDurationMs = r.durationMs;
        c.x = r.pulse;
    }
    if (outsideDeadBand(e.dy, ignoreDriftBelow, kDeadBand)) {
        const AxisResult r = mountAxis(std::abs(e.dy), axisMap[e.dy > 0 ? PlusY : MinusY], memory.lastY, p.decBacklash,
                                       p.decRate, p.decHysteresis);
        c.yDurationMs = r.durationMs;
        c.y = r.pulse;
    }
    return c;
}

Correction correctGuiderTrained(GuideError e, const TrainedRecord& t, int raHysteresis, int decHysteresis,
                                const DirectionMap& axisMap, GuideMemory& memory) {
    Correction c;
    c.pauseBetweenMs = kAxisPauseMs;
    // The star has to move by the error. A West move shifts it along the
    // trained West vector, a North move along the trained North vector, so
    // the error is resolved onto those two: e = a * west + b * north, with a
    // and b in seconds of movement. Resolving onto both measured vectors
    // holds at any camera angle, mirrored or not (turning the error by the
    // folded angle |phi| - |Theta| sends a Dec error to RA whenever the two
    // lie in different quadrants).
    const bool measured = t.westX != 0 || t.westY != 0;
    const double wx = measured ? t.westX : t.rx, wy = measured ? t.westY : t.ry;
    const double nx = measured ? t.northX : t.dx, ny = measured ? t.northY : t.dy;
    const double det = wx * ny - wy * nx;
    const double west = std::hypot(wx, wy), north = std::hypot(nx, ny);
    // Parallel (or missing) axes cannot resolve an error: nothing moves.
    if (west == 0 || north == 0 || std::abs(det) < 0.05 * west * north) return c;
    const double a = (e.dx * ny - e.dy * nx) / det;  // thousandths of a second of West movement
    const double b = (wx * e.dy - wy * e.dx) / det;  // of North movement
    // The parts of the error along each axis, in thousandths of a pixel,
    // divided by the trained speeds as the corrections always have been.
    const int raPart = static_cast<int>(std::abs(a) * west);
    const int decPart = static_cast<int>(std::abs(b) * north);

    // With no dead band here, an axis with nothing of its own to move (the
    // other axis's error, or noise about zero) would flip its direction and
    // send the backlash alone every other pass; such an axis stays still and
    // keeps its direction.
    const auto moves = [](int part, int speed, int hysteresis) { return part / speed - hysteresis * 100 >= 1; };
    if (moves(raPart, t.raSpeed, raHysteresis)) {
        const AxisResult x =
            mountAxis(raPart, axisMap[a > 0 ? MinusX : PlusX], memory.lastX, t.raBacklash, t.raSpeed, raHysteresis);
        c.xDurationMs = x.durationMs;
        c.x = x.pulse;
    }
    if (moves(decPart, t.decSpeed, decHysteresis)) {
        const AxisResult y =
            mountAxis(decPart, axisMap[b > 0 ? PlusY : MinusY], memory.lastY, t.decBacklash, t.decSpeed, decHysteresis);
        c.yDurationMs = y.durationMs;
        c.y = y.pulse;
    }
    return c;
}

Correction correctAo(GuideError e, int gainX, int gainY, const DirectionMap& aoMap) {
    Correction c;
    if (beyond(e, kGuiderLimit)) {
        c.beyondLimit = true;
        return c;
    }
    if (std::abs(e.dx) > kDeadBand) {
        const int steps = std::abs(e.dx * gainX) / 1000;
        if (steps >= 1) c.x = AxisPulse{aoMap[e.dx > 0 ? 1 : 0], steps};
    }
    if (std::abs(e.dy) > kDeadBand) {
        const int steps = std::abs(e.dy * gainY) / 1000;
        if (steps >= 1) c.y = AxisPulse{aoMap[e.dy > 0 ? 2 : 3], steps};
    }
    return c;
}

}  // namespace vesperin
