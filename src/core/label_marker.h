#pragma once
// A labelled image carries a marker: pixels 4 and 5 of the raw frame add up to
// 34. The operations that leave the label band alone look for it.

#include "core/core_workspace.h"

namespace vesperin {

inline bool hasLabelMarker(const CoreWorkspace& ws) {
    return ws.images.rawFrameBuffer[4] + ws.images.rawFrameBuffer[5] == 34;
}

}  // namespace vesperin
