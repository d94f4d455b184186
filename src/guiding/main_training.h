#pragma once
// The main window's training on the guiding frame as a state machine: four
// Dec moves, then four RA moves, each measured where the star was before it;
// the rates and backlash come out as whole pixels per second.

#include <array>
#include <optional>
#include <string>

#include "guiding/axis_move.h"
#include "guiding/pixel_point.h"

namespace vesperin {

// The guide port is woken by four 1 ms moves before its first training.
inline constexpr std::array<AxisMove, 4> kGuidePortWakeUp{AxisMove::PlusY, AxisMove::MinusY, AxisMove::PlusX,
                                                          AxisMove::MinusX};
inline constexpr int kWakeUpPulseMs = 1;

struct MainTrainingMove {
    AxisMove move = AxisMove::PlusY;
    int durationMs = 0;
    PixelPoint searchStart;
};

struct MainTrainingResult {
    int raRate = 1, decRate = 1;  // pixels per second, never 0
    int raBacklash = 0, decBacklash = 0;
    std::string message;  // shows the rates as measured, before 0 becomes 1
};

class MainTraining {
public:
    // Hysteresis in units of 100 ms, shortening every move of its axis.
    MainTraining(int trainingSeconds, int raHysteresis, int decHysteresis, PixelPoint star);

    bool running() const { return !failed_ && moves_ < 8; }
    bool failed() const { return failed_; }
    MainTrainingMove next() const;
    void measured(PixelPoint position);
    void findCentreFailed() { failed_ = true; }
    std::optional<MainTrainingResult> result() const;

private:
    int seconds_, raMs_, decMs_;
    int moves_ = 0;
    bool failed_ = false;
    std::array<PixelPoint, 9> p_{};  // p_[k]: the star after the k-th move
};

}  // namespace vesperin
