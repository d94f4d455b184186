#pragma once
// Mirror the image left to right; the label band stays, colour planes follow.

#include "core/core_workspace.h"

namespace vesperin {

void mirrorImage(CoreWorkspace& ws);

}  // namespace vesperin
