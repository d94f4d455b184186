#include "guiding/ao_training.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vesperin {

namespace {

constexpr std::array<AoTrainingMove, 4> kMoves{{
    {"slewing West", 1, 250, {}},
    {"slewing East", 0, 250, {}},
    {"slewing North", 2, 250, {}},
    {"slewing South", 3, 50, {}},
}};

// Steps per pixel from the star's shift over 25 steps. A star that did not
// move at all would divide by zero; it is taken as one pixel, the smallest
// shift a whole-pixel measurement can show.
int gain(int vx, int vy) {
    const double pixels = std::max(1.0, std::sqrt(double(vx) * vx + double(vy) * vy));
    return std::max(1, static_cast<int>(kAoTrainingSteps / pixels));
}

}  // namespace

AoTrainingMove AoTraining::next() const {
    AoTrainingMove m = kMoves[std::min(moves_, 3)];
    m.searchStart = p_[0];
    return m;
}

void AoTraining::measured(PixelPoint position) {
    if (running()) p_[++moves_] = position;
}

std::optional<AoTrainingResult> AoTraining::result() const {
    if (failed_ || moves_ < 4) return std::nullopt;
    // The West position against the mean of where it started and where the
    // East move brought it back; likewise North between East and South.
    const int vx = (2 * p_[1].x - p_[0].x - p_[2].x) / 2, vy = (2 * p_[1].y - p_[0].y - p_[2].y) / 2;
    const int wx = (2 * p_[3].x - p_[2].x - p_[4].x) / 2, wy = (2 * p_[3].y - p_[2].y - p_[4].y) / 2;
    AoTrainingResult r;
    r.gainX = gain(vx, vy);
    r.gainY = gain(wx, wy);
    char text[320];
    std::snprintf(text, sizeof text,
                  "slew RA = %5d,%5d, %5d\nslew Dec = %5d, %5d, %5d\npos 1 = %5d, %5d\npos 2 = %5d, %5d\n"
                  "pos 3 = %5d, %5d\npos 4 = %5d, %5d\npos 5 = %5d, %5d\n",
                  vx, vy, r.gainX, wx, wy, r.gainY, p_[0].x, p_[0].y, p_[1].x, p_[1].y, p_[2].x, p_[2].y, p_[3].x,
                  p_[3].y, p_[4].x, p_[4].y);
    r.message = text;
    return r;
}

}  // namespace vesperin
