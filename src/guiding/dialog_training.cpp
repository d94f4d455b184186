#include "guiding/dialog_training.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vesperin {

namespace {

constexpr int kSettleMs = 200;
constexpr int kPauseMs = 500;
constexpr int kPauseIndex = 5;
constexpr int kLastIndex = 8;
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

PixelPoint plus(PixelPoint a, PixelPoint b) { return {a.x + b.x, a.y + b.y}; }

// The first search offsets: the expected shift of the next full move, judged
// from the short first move, one pixel wide of it.
PixelPoint lead(double fromX, double fromY, double toX, double toY, int factor) {
    return {static_cast<int>(std::lround(factor * (toX - fromX))) + 1,
            static_cast<int>(std::lround(factor * (toY - fromY))) + 1};
}

int magnitude(int x, int y) { return static_cast<int>(std::sqrt(double(x) * x + double(y) * y)); }

// The angle of a motion from the sensor's y axis, in degrees, from the real
// quotient |x| / |y|; 0 when the motion has no y part, as Theta always was.
float angleFromY(double x, double y) {
    if (y == 0) return 0.0F;
    return static_cast<float>(std::atan(std::abs(x) / std::abs(y)) * kDegreesPerRadian);
}

}  // namespace

DialogTraining::DialogTraining(int trainingSeconds, PixelPoint guideStar)
    : DialogTraining(trainingSeconds, guideStar, guideStar.x, guideStar.y) {}

DialogTraining::DialogTraining(int trainingSeconds, PixelPoint guideStar, double x, double y)
    : seconds_(trainingSeconds) {
    p_[0] = guideStar;
    qx_[0] = x;
    qy_[0] = y;
    prepare(0);
}

void DialogTraining::prepare(int index) {
    const int t = seconds_;
    const PixelPoint none{};
    // Positions are numbered by move: p_[k] is the star after the k-th move.
    switch (index) {
        case 0:
            step_ = {"slewing West", AxisMove::MinusX, t * 100, kSettleMs, true, p_[0], none};
            break;
        case 1:
            step_ = {"slewing West again", AxisMove::MinusX, t * 1000, kSettleMs, true, plus(p_[1], d_), none};
            break;
        case 2:
            step_ = {"slewing West third time", AxisMove::MinusX, t * 1000, kSettleMs, true, plus(p_[2], d_), none};
            break;
        case 3:
            step_ = {"slewing East", AxisMove::PlusX, t * 1000, kSettleMs, true, p_[3], {-d_.x, -d_.y}};
            break;
        case 4:
            step_ = {"slewing West to stabilise", AxisMove::MinusX, t * 1000, kSettleMs, true, plus(p_[4], d_), none};
            break;
        case kPauseIndex:
            step_ = {"pausing for 1/2 second", std::nullopt, kPauseMs, 0, false, none, none};
            break;
        case 6:
            step_ = {"slewing North", AxisMove::PlusY, t * 200, kSettleMs, true, p_[5], none};
            break;
        case 7:
            step_ = {"slewing North again", AxisMove::PlusY, t * 1000, kSettleMs, true, plus(p_[6], e_), none};
            break;
        default:
            step_ = {"slewing South", AxisMove::MinusY, t * 1000, kSettleMs, true, p_[7], none};
            break;
    }
    index_ = index;
}

void DialogTraining::measured(PixelPoint position) { measured(position, position.x, position.y); }

void DialogTraining::measured(PixelPoint position, double x, double y) {
    if (status_ != TrainingStatus::Running || !step_.measures) return;
    const int move = index_ < kPauseIndex ? index_ + 1 : index_;  // 1-8
    p_[move] = position;
    qx_[move] = x;
    qy_[move] = y;
    trainingStep_ = move - 1;
    if (move == 1) d_ = lead(qx_[0], qy_[0], qx_[1], qy_[1], 9);
    if (move == 6) e_ = lead(qx_[5], qy_[5], qx_[6], qy_[6], 5);
    if (index_ == kLastIndex) {
        finish();
        return;
    }
    prepare(index_ + 1);
}

void DialogTraining::waited() {
    if (status_ == TrainingStatus::Running && index_ == kPauseIndex) prepare(kPauseIndex + 1);
}

void DialogTraining::finish() {
    const int t = seconds_;
    TrainedRecord r;
    // Rates are divided by the time the mount actually moved: the three West
    // moves from P0 to P3 last 2.1 T, the two North moves from P5 to P7 1.2 T.
    const double raX = qx_[3] - qx_[0], raY = qy_[3] - qy_[0];
    r.westX = raX / (2.1 * t);
    r.westY = raY / (2.1 * t);
    r.rx = static_cast<int>(r.westX);
    r.ry = static_cast<int>(r.westY);
    // The angle comes from the displacement itself, before any truncation.
    r.theta = angleFromY(raX, raY);
    r.quadrant = (r.rx >= 0 && r.ry >= 0) ? 1 : (r.rx < 0 && r.ry < 0) ? 3 : 2;
    r.raSpeed = std::max(1, magnitude(r.rx, r.ry));

    r.northX = (qx_[7] - qx_[5]) / (1.2 * t);
    r.northY = (qy_[7] - qy_[5]) / (1.2 * t);
    r.dx = static_cast<int>(r.northX);
    r.dy = static_cast<int>(r.northY);
    r.decSpeed = std::max(1, magnitude(r.dx, r.dy));

    // Backlash: how far the reversing move fell short of a full move at the
    // measured rate (truncating the rate first would count up to T pixels of
    // truncation as backlash).
    r.raBacklashX = static_cast<int>(std::abs((qx_[3] - qx_[4]) - r.westX * t));
    r.raBacklashY = static_cast<int>(std::abs((qy_[3] - qy_[4]) - r.westY * t));
    r.raBacklash = magnitude(r.raBacklashX, r.raBacklashY);
    r.decBacklashX = static_cast<int>(std::abs((qx_[7] - qx_[8]) - r.northX * t));
    r.decBacklashY = static_cast<int>(std::abs((qy_[7] - qy_[8]) - r.northY * t));
    r.decBacklash = magnitude(r.decBacklashX, r.decBacklashY);

    result_ = r;
    status_ = TrainingStatus::Done;
}

std::string trainingMessage(const TrainedRecord& r) {
    char text[320];
    std::snprintf(text, sizeof text,
                  "slew RA = %5d,%5d, %5d\nslew Dec = %5d, %5d, %5d\nbacklash RA = %5d, %5d, %5d\n"
                  "backlash Dec = %5d, %5d, %5d\nTheta = %5d",
                  r.rx, r.ry, r.raSpeed, r.dx, r.dy, r.decSpeed, r.raBacklashX, r.raBacklashY, r.raBacklash,
                  r.decBacklashX, r.decBacklashY, r.decBacklash, static_cast<int>(std::lround(r.theta)));
    return text;
}

}  // namespace vesperin
