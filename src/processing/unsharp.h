#pragma once
// The unsharp mask: each pixel pushed away from the mean of its square by a
// power, with a running box sum so the cost does not grow with the radius.

#include "core/core_workspace.h"
#include "core/instruction_set.h"

namespace vesperin {

inline constexpr int kUnsharpDefaultRadius = 3;
inline constexpr int kUnsharpDefaultPower = 1;

// Radius and power 1..7. Takes the undo copy (and, for a colour image, the
// colour filter undo copy), filters, appends the history line.
void unsharpMask(CoreWorkspace& ws, int radius, int power);
// The same on a given instruction set (the tests compare every set).
void unsharpMask(CoreWorkspace& ws, int radius, int power, InstructionSet set);

}  // namespace vesperin
