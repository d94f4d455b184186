#pragma once
// The eight-move training of a camera dialog as a state machine: it names the
// move to make and where to look for the star, takes the measured position
// back, and once the last move is measured hands out the trained record. The
// loop around it moves the mount, exposes and runs find centre.

#include <optional>
#include <string>

#include "guiding/axis_move.h"
#include "guiding/pixel_point.h"
#include "guiding/trained_record.h"

namespace vesperin {

// One step for the loop: move (or just wait), settle, then measure.
struct TrainingStep {
    std::string caption;            // after the dialog's "... - Training / " prefix
    std::optional<AxisMove> move;   // none: only wait
    int durationMs = 0;             // of the move, or of the wait
    int settleMs = 0;               // after the move, before the frame
    bool measures = true;           // take a frame and find the star twice
    PixelPoint searchStart;         // first find centre
    PixelPoint secondSearchOffset;  // the second call looks at the first result plus this
};

enum class TrainingStatus { Running, Done, Failed };

class DialogTraining {
public:
    DialogTraining(int trainingSeconds, PixelPoint guideStar);
    DialogTraining(int trainingSeconds, PixelPoint guideStar, double x, double y);

    const TrainingStep& step() const { return step_; }
    TrainingStatus status() const { return status_; }
    // The number of the last completed move (0 after the first, 7 after the last).
    int trainingStep() const { return trainingStep_; }

    // The star was found at this position after the current step.
    void measured(PixelPoint position);
    // The same with the centre's tenths: the leads, rates, angle and backlash
    // are worked out from these before anything is truncated, so that the
    // short first moves (under a pixel) lead the searches where the star goes.
    void measured(PixelPoint position, double x, double y);
    // The wait-only step has passed.
    void waited();
    // Find centre failed: the run ends with no result.
    void failed() { status_ = TrainingStatus::Failed; }

    // Set once the last move is measured.
    const std::optional<TrainedRecord>& result() const { return result_; }

private:
    void prepare(int index);
    void finish();

    int seconds_;
    int index_ = 0;  // 0-8: the eight moves with the pause after the fifth
    int trainingStep_ = 0;
    PixelPoint p_[9];
    double qx_[9] = {}, qy_[9] = {};  // the same positions with their tenths
    PixelPoint d_, e_;
    TrainingStep step_;
    TrainingStatus status_ = TrainingStatus::Running;
    std::optional<TrainedRecord> result_;
};

// The text the dialog shows at the end of a training.
std::string trainingMessage(const TrainedRecord& record);

}  // namespace vesperin
