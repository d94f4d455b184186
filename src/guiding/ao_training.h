#pragma once
// The AO unit's training as a state machine: four moves of 25 steps, each
// measured from the guide star's position, give the steps per pixel on x and y.

#include <array>
#include <optional>
#include <string>

#include "guiding/pixel_point.h"

namespace vesperin {

inline constexpr int kAoTrainingSteps = 25;

struct AoTrainingMove {
    const char* caption;  // after the dialog's "... - Training / " prefix
    int aoMapIndex;       // which of the AO unit's four directions
    int settleMs;
    PixelPoint searchStart;
};

struct AoTrainingResult {
    int gainX = 1, gainY = 1;  // AO steps per pixel, never 0
    std::string message;
};

class AoTraining {
public:
    explicit AoTraining(PixelPoint guideStar) { p_[0] = guideStar; }

    bool running() const { return !failed_ && moves_ < 4; }
    AoTrainingMove next() const;
    void measured(PixelPoint position);
    void findCentreFailed() { failed_ = true; }
    std::optional<AoTrainingResult> result() const;

private:
    int moves_ = 0;
    bool failed_ = false;
    std::array<PixelPoint, 5> p_{};
};

}  // namespace vesperin
