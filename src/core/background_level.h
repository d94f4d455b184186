#pragma once
// The background level of the image: the mean of the three most frequent
// high bytes of the raw frame (rows 0 to 9 left out).

#include "core/core_workspace.h"

namespace vesperin {

int backgroundLevel(const CoreWorkspace& ws);

// The background of a colour image: the most frequent high byte (the first
// such) of raw pixels 10,240 to 25,599, which lie below the label band.
int colourBackgroundLevel(const CoreWorkspace& ws);

}  // namespace vesperin
