#pragma once
// Combining the frames of a multi-exposure run: each new frame (the raw frame
// buffer) is aligned on the running result (the filter scratch buffer) and
// added to it, either on a star centroid or on brightness profiles.

#include <array>
#include <cstdint>

#include "core/core_workspace.h"
#include "stars/centroid_state.h"

namespace vesperin {

enum class CombineResult { Added = 0, NotAdded = 1, NothingFound = 2 };

struct RunOptions {
    bool averaging = false;
    int frameCount = 1;  // N of the run
};

// The standard method: the star is centred three times with main find centre.
struct StarAlignState {
    int x0 = 0, y0 = 0;          // reference star position; x0 = 0 before the first frame
    int referenceBrightness = 0;
};

// `startX`, `startY`: where the star is looked for on the first frame.
CombineResult combineOnStar(CoreWorkspace& ws, StarAlignState& align, CentroidState& stars, const RunOptions& run,
                            int startX, int startY);

// The alternative method: row and column profiles of a 100 x 100 window.
struct ProfileAlignState {
    int referenceLevel = 0;  // A; 0 before the first frame
    int windowOffset = 0;    // j
    int ax = 0, ay = 0;      // accumulated shifts
    std::array<std::int32_t, 100> rowProfile{};
    std::array<std::int32_t, 100> columnProfile{};
};

CombineResult combineOnProfiles(CoreWorkspace& ws, ProfileAlignState& align, const RunOptions& run);

// The best shift (-10..10, odd shifts made even towards zero) of `next`
// against `reference`, and the costs of every trial d = 0..20.
struct ShiftSearch {
    int shift;
    std::array<std::int64_t, 21> costs;
};
ShiftSearch searchShift(const std::array<std::int32_t, 100>& reference, const std::array<std::int32_t, 100>& next);

}  // namespace vesperin
