#pragma once
// The background level of the image: the mean of the three most frequent
// high bytes of the raw frame (rows 0 to 9 left out).

#include "core/core_workspace.h"

namespace vesperin {

int backgroundLevel(const CoreWorkspace& ws);

}  // namespace vesperin
