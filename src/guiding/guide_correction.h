#pragma once
// The correction step of guiding as plain arithmetic: the star's offset from
// its reference goes in, the moves to make come out. The loops around it
// measure the star, beep, drive the mount or AO unit and wait.

#include <optional>

#include "core/guide_direction.h"
#include "guiding/trained_record.h"
#include "stars/centroid_state.h"

namespace vesperin {

// Reference minus measured, in thousandths of a pixel.
struct GuideError {
    int dx = 0, dy = 0;
};
GuideError guideError(const StarCentre& reference, const StarCentre& measured);

// Which way each axis moved last, so that a reversal can take up backlash.
// Kept across guiding runs.
struct GuideMemory {
    GuideDirection lastX = GuideDirection::East;
    GuideDirection lastY = GuideDirection::North;
};

// Rates in pixels per second, backlash in pixels, hysteresis in 100 ms units.
struct MountGuideParameters {
    int raRate = 6, decRate = 6;
    int raBacklash = 0, decBacklash = 0;
    int raHysteresis = 0, decHysteresis = 0;
};

struct DriftOptions {
    std::optional<int> ignoreDriftBelow;  // thousandths of a pixel; none: the plain dead band
    bool noNorth = false, noSouth = false;
};

struct AxisPulse {
    GuideDirection direction = GuideDirection::East;
    int amount = 0;  // milliseconds for the mount, steps for the AO unit
    bool operator==(const AxisPulse&) const = default;
};

struct Correction {
    bool beyondLimit = false;        // the star jumped too far: nothing moves
    std::optional<int> xDurationMs;  // computed, shown as the slew time, even when not moved
    std::optional<int> yDurationMs;
    std::optional<AxisPulse> x, y;  // the moves to make, each with a beep before and after
    int pauseBetweenMs = 0;         // between the x and the y move
};

// The main camera's guiding frame: 5-pixel limit, 50 and 30 thousandths dead
// bands, north and south suppression. The map holds +x, -x, +y, -y.
Correction correctMainTelescope(GuideError error, const MountGuideParameters& parameters, const DriftOptions& drift,
                                const DirectionMap& axisMap, GuideMemory& memory);

// The guider camera with the Default column (or the RA angle ignored):
// 8-pixel limit, 30 thousandths dead bands, 70 ms between the axes.
Correction correctGuiderDefault(GuideError error, const MountGuideParameters& parameters,
                                std::optional<int> ignoreDriftBelow, const DirectionMap& axisMap, GuideMemory& memory);

// The guider camera with the trained record: the error is turned onto the RA
// axis by the trained angle; no limit and no dead band.
Correction correctGuiderTrained(GuideError error, const TrainedRecord& trained, int raHysteresis, int decHysteresis,
                                const DirectionMap& axisMap, GuideMemory& memory);

// The AO unit: steps per pixel for x and y; the AO map holds its four
// directions (index 0 for x ≤ 0, 1 for x > 0, 2 for y > 0, 3 for y ≤ 0).
Correction correctAo(GuideError error, int gainX, int gainY, const DirectionMap& aoMap);

}  // namespace vesperin
