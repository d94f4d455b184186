#pragma once
// What a dialog scroll bar reports: a line or page step either way, or the
// thumb dragged or released at a position.

namespace vesperin {

enum class ScrollKind { LineLeft, LineRight, PageLeft, PageRight, Thumb, Other };

struct ScrollAction {
    ScrollKind kind;
    int position = 0;  // for Thumb
};

}  // namespace vesperin
