#pragma once
// Vertical smoothing (alternating direction) and gradient removal.

#include <array>

#include "core/core_workspace.h"

namespace vesperin {

// The direction flag lives as long as the process; 0 at start, flipped at
// every run: the first run averages with the row below, the next with the row above.
struct VerticalSmoothingState {
    bool direction = false;
};

// Takes the undo copy (the source of the filter), appends the history line.
void verticalSmoothing(CoreWorkspace& ws, VerticalSmoothingState& state);

// The modes (pixel / 16) of the four 40 x 40 corner patches: top left, top
// right, bottom left, bottom right.
std::array<int, 4> gradientCornerModes(const CoreWorkspace& ws);

// Removes the plane through the four corner levels; appends the history line.
void gradientRemoval(CoreWorkspace& ws);

}  // namespace vesperin
