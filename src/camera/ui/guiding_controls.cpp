#include "camera/ui/guiding_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "camera/camera_dialog_ids.h"

namespace vesperin::ui {

namespace {

using K = GuidingControlKind;

// The controls by role; their ids are the dialog resource's, named here once
// (the two the dialog writes itself are named with the dialog's ids).
constexpr GuidingControl kControls[] = {
    {0, K::Group, "Guiding", 0, 0, 350, 262},
    {zb_id::kGuidingMethod, K::Text, "Telescope Drives", 12, 22, 130, 24},
    {762, K::Button, "Guiding Mode", 150, 20, 110, 28},
    {726, K::Button, "Train", 12, 54, 80, 28},
    {727, K::Button, "Use Default", 100, 54, 100, 28},
    {729, K::Check, "Ignore Backlash", 210, 56, 134, 24},
    {0, K::Text, "Default", 120, 84, 80, 18},
    {0, K::Text, "Latest", 220, 84, 80, 18},
    {0, K::Text, "R.A.", 12, 104, 100, 22},
    {744, K::Edit, "", 120, 104, 80, 22},
    {730, K::Number, "", 220, 104, 80, 22},
    {0, K::Text, "Dec", 12, 128, 100, 22},
    {745, K::Edit, "", 120, 128, 80, 22},
    {731, K::Number, "", 220, 128, 80, 22},
    {0, K::Text, "RA Backlash", 12, 152, 100, 22},
    {746, K::Edit, "", 120, 152, 80, 22},
    {732, K::Number, "", 220, 152, 80, 22},
    {0, K::Text, "Dec Backlash", 12, 176, 100, 22},
    {747, K::Edit, "", 120, 176, 80, 22},
    {733, K::Number, "", 220, 176, 80, 22},
    {0, K::Text, "RA Angle", 12, 200, 100, 22},
    {748, K::Edit, "", 120, 200, 80, 22},
    {734, K::Number, "", 220, 200, 80, 22},
    {742, K::Button, "Change Defaults", 12, 228, 130, 28},
    {743, K::Button, "Save Latest", 150, 228, 110, 28},

    {0, K::Group, "AO Unit", 0, 268, 350, 190},
    {767, K::Radio, "Ser 1", 12, 290, 70, 22},
    {768, K::Radio, "Ser 2", 86, 290, 70, 22},
    {769, K::Radio, "PC ", 160, 290, 60, 22},
    {0, K::Text, "Default", 120, 314, 80, 18},
    {0, K::Text, "Latest", 220, 314, 80, 18},
    {0, K::Text, "Gain x", 12, 334, 100, 22},
    {735, K::Edit, "", 120, 334, 80, 22},
    {737, K::Number, "", 220, 334, 80, 22},
    {0, K::Text, "Gain y", 12, 358, 100, 22},
    {736, K::Edit, "", 120, 358, 80, 22},
    {738, K::Number, "", 220, 358, 80, 22},
    {763, K::Button, "Change Defaults", 12, 388, 120, 28},
    {764, K::Button, "Save Latest", 136, 388, 100, 28},
    {765, K::Button, "Use Default", 240, 388, 100, 28},
    {772, K::Button, "AO Mode", 12, 420, 80, 28},
    {773, K::Button, "Train", 96, 420, 70, 28},
    {774, K::Button, "Centralise AO", 170, 420, 110, 28},

    {0, K::Group, "Telescope", 0, 464, 350, 132},
    {0, K::Text, "Move Telescope", 12, 488, 110, 20},
    {721, K::HorizontalArrows, "", 124, 490, 120, 18},
    {722, K::VerticalArrows, "", 254, 482, 18, 36},
    {739, K::Button, "First", 12, 524, 60, 28},
    {740, K::Button, "Next", 76, 524, 60, 28},
    {741, K::Button, "Previous", 140, 524, 72, 28},
    {zb_id::kGuidingFilterName, K::Text, "", 218, 526, 120, 24},
    {770, K::Button, "Swap Up/Down", 12, 558, 102, 28},
    {771, K::Button, "Swap Left/Right", 118, 558, 112, 28},
    {766, K::Button, "Swap Mount N/S", 234, 558, 112, 28},
};

QWidget* make(const GuidingControl& c, QWidget* parent) {
    switch (c.kind) {
        case K::Group:
            return new QGroupBox(c.caption, parent);
        case K::Button:
            return new QPushButton(c.caption, parent);
        case K::Check:
            return new QCheckBox(c.caption, parent);
        case K::Radio: {
            auto* r = new QRadioButton(c.caption, parent);
            r->setAutoExclusive(false);
            return r;
        }
        case K::Edit:
            return new QLineEdit(c.caption, parent);
        case K::HorizontalArrows:
            return new QScrollBar(Qt::Horizontal, parent);
        case K::VerticalArrows:
            return new QScrollBar(Qt::Vertical, parent);
        case K::Number:
        case K::Text: {
            auto* l = new QLabel(c.caption, parent);
            if (c.id != 0) {
                // A field the dialog writes: framed like the other readouts.
                l->setFrameShape(QFrame::Panel);
                l->setFrameShadow(QFrame::Sunken);
                l->setAlignment(Qt::AlignCenter);
            }
            return l;
        }
    }
    return nullptr;
}

}  // namespace

std::span<const GuidingControl> guidingControls() { return kControls; }

void placeGuidingControls(QWidget* dialog, QPoint origin) {
    for (const GuidingControl& c : kControls) {
        QWidget* w = make(c, dialog);
        w->setGeometry(origin.x() + c.x, origin.y() + c.y, c.width, c.height);
        if (c.kind == K::Group) w->lower();  // behind the controls drawn over it
        if (c.id == 0) continue;
        w->setObjectName(QStringLiteral("id%1").arg(c.id));
        const bool field = c.kind == K::Number || c.kind == K::Text;
        if (!field) w->setEnabled(false);
    }
}

}  // namespace vesperin::ui
