#pragma once
// The two undo commands: one level for the image, one for the colour planes.

#include "core/core_workspace.h"

namespace vesperin {

// Undo Last Filter without the display refresh: the undo buffer back into the
// raw frame (and the colour undo planes when valid), then the last history line goes.
void undoLastFilter(CoreWorkspace& ws);

// Undo Last Colour Filter without the display refresh; the history stays.
void undoLastColourFilter(CoreWorkspace& ws);

// The colour planes into the colour filter undo planes (before a colour filter).
void takeColourFilterUndoCopy(CoreWorkspace& ws);

}  // namespace vesperin
