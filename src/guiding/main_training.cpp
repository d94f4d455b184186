/*
 * Drives the main-window training: next() gives the move, its length and where to search,
 * measured() stores the star after it, and result() turns the nine positions into rates and
 * backlash once all eight moves succeeded. A failed centre search stops it with no result.
 */
#include "guiding/main_training.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vesperin {

namespace {

// Moves 1-2 go +Y, 3-4 go -Y, 5-6 go +X, 7-8 go -X.
constexpr std::array<AxisMove, 8> kMoves{AxisMove::PlusY, AxisMove::PlusY, AxisMove::MinusY, AxisMove::MinusY,
                                         AxisMove::PlusX, AxisMove::PlusX, AxisMove::MinusX, AxisMove::MinusX};

bool isRa(AxisMove move) { return move == AxisMove::PlusX || move == AxisMove::MinusX; }

}  // namespace

MainTraining::MainTraining(int trainingSeconds, int raHysteresis, int decHysteresis, PixelPoint star)
    : seconds_(trainingSeconds),
      raMs_(trainingSeconds * 1000 - raHysteresis * 100),
      decMs_(trainingSeconds * 1000 - decHysteresis * 100) {
    p_[0] = star;
}

MainTrainingMove MainTraining::next() const {
    // Clamped so that next() stays in range after the eighth move.
    const AxisMove move = kMoves[std::min(moves_, 7)];
    return {move, isRa(move) ? raMs_ : decMs_, p_[std::min(moves_, 7)]};
}

void MainTraining::measured(PixelPoint position) {
    if (!running()) return;
    // Positions fill p_[1] to p_[8]; calls after a failure or the eighth move are ignored.
    p_[++moves_] = position;
}

std::optional<MainTrainingResult> MainTraining::result() const {
    if (failed_ || moves_ < 8) return std::nullopt;
    const int t = seconds_;
    const int ya = p_[0].y, yb = p_[1].y, yc = p_[2].y, yd = p_[3].y, ye = p_[4].y;
    const int x0 = p_[4].x, xa = p_[5].x, xb = p_[6].x, xc = p_[7].x, xd = p_[8].x;
    MainTrainingResult r;
    // The second +X move and the second -X move, averaged per second: with t = 5 and moves of 50
    // and 40 pixels, (50 + 40) / 10 = 9.
    r.raRate = (std::abs(xc - xd) + std::abs(xa - xb)) / (2 * t);
    r.raBacklash = (std::abs(x0 - xd) + std::abs(xa - xc)) / (2 * t);
    // Of the two moves that did not reverse, the longer one gives the rate.
    r.decRate = std::abs(yb - yc) > std::abs(yd - ye) ? std::abs(yb - yc) / t : std::abs(yd - ye) / t;
    r.decBacklash = std::abs(yb - yd) > std::abs(ya - ye) ? std::abs(yb - yd) / t : std::abs(ya - ye) / t;
    char text[128];
    std::snprintf(text, sizeof text, "slewx = %5d, slewy = %5d\nbacklashx = %5d, backlashy = %5d", r.raRate, r.decRate,
                  r.raBacklash, r.decBacklash);
    r.message = text;
    // The corrections divide by the rates.
    if (r.raRate == 0) r.raRate = 1;
    if (r.decRate == 0) r.decRate = 1;
    return r;
}

}  // namespace vesperin
