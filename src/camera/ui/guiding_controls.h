#pragma once
// The guiding, training, AO and telescope controls of the camera control
// dialog, placed by role. They are made greyed; whoever wires a control to
// its rule enables it, so that a control nothing answers is never clickable.

#include <QPoint>
#include <span>

class QWidget;

namespace vesperin::ui {

enum class GuidingControlKind { Button, Check, Radio, Number, Text, Edit, HorizontalArrows, VerticalArrows, Group };

struct GuidingControl {
    int id;  // 0 for a caption or group box of no control of its own
    GuidingControlKind kind;
    const char* caption;
    int x, y, width, height;  // from the half's top left corner
};

std::span<const GuidingControl> guidingControls();

// Makes the controls on `dialog`, the half's corner at `origin`.
void placeGuidingControls(QWidget* dialog, QPoint origin);

}  // namespace vesperin::ui
