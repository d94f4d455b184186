/*
 * Simulates an LX200 mount: it keeps a target (a library object or set co-ordinates), the
 * hand-controller rates and the focus rate, and hands motion to the box's mount model and focuser
 * when a box is attached. Time is the box's clock or, without a box, the 32-bit millisecond clock
 * widened past its wrap. A slew is first checked against the horizon using sidereal time advanced
 * since construction, then given as constant-velocity motion over a computed duration.
 */
#include "sim/simulated_mount.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sim/simulated_box.h"

namespace vesperin::sim {

namespace {

inline constexpr double kPi = 3.14159265358979323846;
// Sidereal and slew rates are turned into pixels per second by dividing arcseconds by
// arcsecPerPixel, the unit the mount model takes.
inline constexpr double kSiderealArcsecPerSecond = 15.041;
inline constexpr double kSiderealPerSolar = 1.00273791;
// Even the smallest slew lasts half a second, so it always shows as motion.
inline constexpr double kShortestSlewS = 0.5;

double radians(double degrees) { return degrees * kPi / 180.0; }

}  // namespace

SimulatedMount::SimulatedMount(const ScopeConfig& config, Clock& clock, SimulatedBox* box)
    : config_(config),
      clock_(clock),
      box_(box),
      lastTick_(clock.milliseconds()),
      raHours_(config.startRaHours),
      decDegrees_(config.startDecDegrees),
      targetRa_(config.startRaHours),
      targetDec_(config.startDecDegrees) {
    start_ = now();
}

std::int64_t SimulatedMount::now() {
    if (box_) return box_->time();
    const std::uint32_t tick = clock_.milliseconds();
    // A tick below the last one means the counter wrapped, so 2^32 ms is added to the high part.
    if (tick < lastTick_) tickHigh_ += std::int64_t{1} << 32;
    lastTick_ = tick;
    return tickHigh_ + tick;
}

double SimulatedMount::speed(Lx200Rate rate) const {
    const double pixelsPerArcsec = 1.0 / config_.arcsecPerPixel;
    switch (rate) {
        case Lx200Rate::Guide:
            // With a box the guide rate comes from the box's mount model settings;
            // config_.guideRate is used only without one.
            return box_ ? box_->mount().config().guideRateRa : config_.guideRate;
        case Lx200Rate::Centre:
            // For example centreTimesSidereal 8 at 2 arcsec per pixel gives 8 × 15.041 / 2 ≈ 60.2
            // pixels per second.
            return config_.centreTimesSidereal * kSiderealArcsecPerSecond * pixelsPerArcsec;
        case Lx200Rate::Find:
            return config_.findTimesSidereal * kSiderealArcsecPerSecond * pixelsPerArcsec;
        case Lx200Rate::Slew:
            break;
    }
    return config_.slewDegreesPerSecond * 3600.0 * pixelsPerArcsec;
}

void SimulatedMount::applyMotion(std::int64_t t) {
    // A manual move or stop cancels the recorded slew end, and the mount model takes the new rates
    // from time t.
    slewEnds_.reset();
    if (box_) box_->mount().setMotion(raRate_, decRate_, t);
}

double SimulatedMount::altitude(double raHours, double decDegrees) {
    const double hours = static_cast<double>(now() - start_) / 3.6e6;
    // Solar hours since construction become sidereal hours at the faster sidereal rate; the clamp
    // keeps rounding inside asin's range.
    const double sidereal = config_.startSiderealHours + hours * kSiderealPerSolar;
    const double hourAngle = radians((sidereal - raHours) * 15.0);
    const double lat = radians(config_.latitudeDeg), dec = radians(decDegrees);
    const double s = std::sin(lat) * std::sin(dec) + std::cos(lat) * std::cos(dec) * std::cos(hourAngle);
    return std::asin(std::clamp(s, -1.0, 1.0)) * 180.0 / kPi;
}

std::string SimulatedMount::slew() {
    if (altitude(targetRa_, targetDec_) < 0) return "1Object Below Horizon#";
    // The way there in camera pixels: east and north positive, R.A. the short way round.
    const double dRa = std::remainder((targetRa_ - raHours_) * 15.0, 360.0);
    // The R.A. step is scaled by the cosine of the mean Dec to give distance across the sky.
    const double dx = dRa * std::cos(radians((targetDec_ + decDegrees_) / 2)) * 3600.0 / config_.arcsecPerPixel;
    const double dy = (targetDec_ - decDegrees_) * 3600.0 / config_.arcsecPerPixel;
    // The longer axis sets the duration; both axes move at constant rates and arrive together.
    const double seconds = std::max(kShortestSlewS, std::max(std::abs(dx), std::abs(dy)) / speed(Lx200Rate::Slew));
    const std::int64_t t = now();
    const auto ends = t + static_cast<std::int64_t>(seconds * 1000.0);
    raRate_ = decRate_ = 0;
    if (box_) {
        // Two motion changes are queued, moving from t and stopped at ends, while the position
        // fields jump to the target at once.
        box_->mount().setMotion(dx / seconds, dy / seconds, t);
        box_->mount().setMotion(0, 0, ends);
    }
    slewEnds_ = ends;
    raHours_ = targetRa_;
    decDegrees_ = targetDec_;
    return "0";
}

std::string SimulatedMount::info() const {
    // Set co-ordinates are formatted: RA 5.5 h and Dec -12.25° give "RA 05:30.0 DEC -12*15".
    if (selected_) return selected_->description;
    const double minutes = (targetRa_ - std::floor(targetRa_)) * 60.0;
    const double dec = std::abs(targetDec_);
    char text[48];
    std::snprintf(text, sizeof text, "RA %02d:%04.1f DEC %c%02d*%02d", static_cast<int>(targetRa_), minutes,
                  targetDec_ < 0 ? '-' : '+', static_cast<int>(dec),
                  static_cast<int>(std::lround((dec - std::floor(dec)) * 60.0)) % 60);
    return text;
}

std::string SimulatedMount::command(const Lx200Command& c) {
    using Kind = Lx200Command::Kind;
    const std::int64_t t = now();
    switch (c.kind) {
        case Kind::Rate:
            rate_ = c.rate;
            return "";
        case Kind::Move: {
            const double v = speed(rate_);
            switch (c.direction) {
                case GuideDirection::East:
                    raRate_ = v;
                    break;
                case GuideDirection::West:
                    raRate_ = -v;
                    break;
                case GuideDirection::North:
                    decRate_ = v;
                    break;
                case GuideDirection::South:
                    decRate_ = -v;
                    break;
            }
            applyMotion(t);
            return "";
        }
        case Kind::Stop:
            // A stop in one direction clears only that axis; allAxes clears both.
            if (c.allAxes || c.direction == GuideDirection::East || c.direction == GuideDirection::West) raRate_ = 0;
            if (c.allAxes || c.direction == GuideDirection::North || c.direction == GuideDirection::South) decRate_ = 0;
            // Any stop also ends a slew under way, where it has got to.
            applyMotion(t);
            return "";
        case Kind::FocusSpeed:
            focusSpeed_ = c.focusSpeed;
            return "";
        case Kind::Focus:
        case Kind::FocusStop: {
            const double v = focusSpeed_ == FocusSpeed::Fast ? config_.focusFastRate : config_.focusSlowRate;
            focusRate_ = c.kind == Kind::FocusStop ? 0.0 : c.focusDirection == FocusDirection::In ? v : -v;
            if (box_) box_->focuser().setRate(focusRate_, t);
            return "";
        }
        case Kind::SelectObject: {
            selected_ = c.library == LibraryKind::Messier ? messierObject(c.number)
                        : c.library == LibraryKind::Cngc  ? cngcObject(c.number)
                                                          : libraryStar(c.number);
            if (selected_) {
                targetRa_ = selected_->raHours;
                targetDec_ = selected_->decDegrees;
            }
            return "";
        }
        case Kind::ObjectInfo:
            return info() + "#";
        case Kind::SetRa:
            // Out-of-range fields answer "0" and keep the old target; valid ones clear the library
            // selection so info() formats the co-ordinates.
            if (c.first >= 24 || c.second >= 60 || c.tenths >= 10) return "0";
            selected_.reset();
            targetRa_ = c.first + (c.second + c.tenths / 10.0) / 60.0;
            return "1";
        case Kind::SetDec:
            if (c.first > 90 || c.second >= 60 || (c.first == 90 && c.second > 0)) return "0";
            selected_.reset();
            targetDec_ = (c.negative ? -1.0 : 1.0) * (c.first + c.second / 60.0);
            return "1";
        case Kind::Slew:
            return slew();
        case Kind::Unknown:
            break;
    }
    return "";
}

}  // namespace vesperin::sim
