/*
 * Lays out the guiding side of the camera dialog from one table, where each row gives a control's
 * id, kind, caption and place relative to the half's corner. placeGuidingControls walks the table
 * in order and makes each widget on the dialog, offset by the origin. It names every control that
 * has an id "id<N>", which is how the wiring code finds it again with findChild. Buttons, check
 * boxes, radios, edits and arrows start disabled. Radios are made non-exclusive, so whatever state
 * is written to them alone decides which one is checked.
 */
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

using namespace zb_id;

// The controls by role, under the dialog's names for their ids.
constexpr GuidingControl kControls[] = {
    {0, K::Group, "Guiding", 0, 0, 350, 262},
    {kGuidingMethod, K::Text, "Telescope Drives", 12, 22, 130, 24},
    {kGuidingMode, K::Button, "Guiding Mode", 150, 20, 110, 28},
    {kTrain, K::Button, "Train", 12, 54, 80, 28},
    {kUseDefault, K::Button, "Use Default", 100, 54, 100, 28},
    {kIgnoreBacklash, K::Check, "Ignore Backlash", 210, 56, 134, 24},
    {0, K::Text, "Default", 120, 84, 80, 18},
    {0, K::Text, "Latest", 220, 84, 80, 18},
    {0, K::Text, "R.A.", 12, 104, 100, 22},
    {kDefaultRa, K::Edit, "", 120, 104, 80, 22},
    {kLatestRa, K::Number, "", 220, 104, 80, 22},
    {0, K::Text, "Dec", 12, 128, 100, 22},
    {kDefaultDec, K::Edit, "", 120, 128, 80, 22},
    {kLatestDec, K::Number, "", 220, 128, 80, 22},
    {0, K::Text, "RA Backlash", 12, 152, 100, 22},
    {kDefaultRaBacklash, K::Edit, "", 120, 152, 80, 22},
    {kLatestRaBacklash, K::Number, "", 220, 152, 80, 22},
    {0, K::Text, "Dec Backlash", 12, 176, 100, 22},
    {kDefaultDecBacklash, K::Edit, "", 120, 176, 80, 22},
    {kLatestDecBacklash, K::Number, "", 220, 176, 80, 22},
    {0, K::Text, "RA Angle", 12, 200, 100, 22},
    {kDefaultRaAngle, K::Edit, "", 120, 200, 80, 22},
    {kLatestRaAngle, K::Number, "", 220, 200, 80, 22},
    {kChangeDefaults, K::Button, "Change Defaults", 12, 228, 130, 28},
    {kSaveLatest, K::Button, "Save Latest", 150, 228, 110, 28},

    {0, K::Group, "AO Unit", 0, 268, 350, 190},
    {kAoSer1, K::Radio, "Ser 1", 12, 290, 70, 22},
    {kAoSer2, K::Radio, "Ser 2", 86, 290, 70, 22},
    {kAoPc, K::Radio, "PC ", 160, 290, 60, 22},
    {0, K::Text, "Default", 120, 314, 80, 18},
    {0, K::Text, "Latest", 220, 314, 80, 18},
    {0, K::Text, "Gain x", 12, 334, 100, 22},
    {kAoDefaultGainX, K::Edit, "", 120, 334, 80, 22},
    {kAoLatestGainX, K::Number, "", 220, 334, 80, 22},
    {0, K::Text, "Gain y", 12, 358, 100, 22},
    {kAoDefaultGainY, K::Edit, "", 120, 358, 80, 22},
    {kAoLatestGainY, K::Number, "", 220, 358, 80, 22},
    {kAoChangeDefaults, K::Button, "Change Defaults", 12, 388, 120, 28},
    {kAoSaveLatest, K::Button, "Save Latest", 136, 388, 100, 28},
    {kAoUseDefault, K::Button, "Use Default", 240, 388, 100, 28},
    {kAoMode, K::Button, "AO Mode", 12, 420, 80, 28},
    {kAoTrain, K::Button, "Train", 96, 420, 70, 28},
    {kCentraliseAo, K::Button, "Centralise AO", 170, 420, 110, 28},

    {0, K::Group, "Telescope", 0, 464, 350, 132},
    {0, K::Text, "Move Telescope", 12, 488, 110, 20},
    {kMoveTelescopeHorizontal, K::HorizontalArrows, "", 124, 490, 120, 18},
    {kMoveTelescopeVertical, K::VerticalArrows, "", 254, 482, 18, 36},
    {kAccessoryFirst, K::Button, "First", 12, 524, 60, 28},
    {kAccessoryNext, K::Button, "Next", 76, 524, 60, 28},
    {kAccessoryPrevious, K::Button, "Previous", 140, 524, 72, 28},
    {kGuidingFilterName, K::Text, "", 218, 526, 120, 24},
    {kSwapUpDown, K::Button, "Swap Up/Down", 12, 558, 102, 28},
    {kSwapLeftRight, K::Button, "Swap Left/Right", 118, 558, 112, 28},
    {kSwapMountNorthSouth, K::Button, "Swap Mount N/S", 234, 558, 112, 28},

    // The guiding options of "Set Program Defaults", at hand while guiding is
    // set up, and the arming of guiding for the next exposure.
    {0, K::Group, "Guiding Options", 358, 0, 206, 300},
    {0, K::Text, "Training time", 370, 22, 180, 20},
    {kTrainingTime1, K::Radio, "1 Sec", 370, 44, 86, 22},
    {kTrainingTime2, K::Radio, "2 Sec", 460, 44, 86, 22},
    {kTrainingTime4, K::Radio, "4 Sec", 370, 68, 86, 22},
    {kTrainingTime8, K::Radio, "8 Sec", 460, 68, 86, 22},
    {kIgnoreDrift, K::Check, "Ignore drift less than:-", 370, 100, 190, 22},
    {kDrift10, K::Radio, "1.0 pixel", 370, 124, 86, 22},
    {kDrift08, K::Radio, "0.8 pixel", 460, 124, 86, 22},
    {kDrift05, K::Radio, "0.5 pixel", 370, 148, 86, 22},
    {kDrift02, K::Radio, "0.2 pixel", 460, 148, 86, 22},
    {kNoNorthCorrections, K::Check, "Turn off North Corrections", 370, 182, 190, 22},
    {kNoSouthCorrections, K::Check, "Turn off South Corrections", 370, 206, 190, 22},
    {kSelfguideNextImage, K::Check, "Selfguide Next Image", 370, 244, 190, 22},
};

// Makes the widget for one row, with the caption as its text. An edit starts with the caption as
// its content, and that caption is empty in every Edit row.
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
            // With Qt's auto-exclusivity off, checking one radio never unchecks its neighbours. A
            // click toggles only that radio, and the code that owns the state must set the others.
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
            // Rows with id 0 are plain captions. Number rows and the two Text rows that have ids,
            // the guiding method and the filter name, are written at run time.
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

// Returns the whole table in layout order, including caption and group rows, so a caller must skip
// rows whose id is 0.
std::span<const GuidingControl> guidingControls() { return kControls; }

void placeGuidingControls(QWidget* dialog, QPoint origin) {
    for (const GuidingControl& c : kControls) {
        QWidget* w = make(c, dialog);
        // Table positions are relative. With origin (10, 20), the Train row at (12, 54) lands at
        // (22, 74), size 80 by 28.
        w->setGeometry(origin.x() + c.x, origin.y() + c.y, c.width, c.height);
        // A group box is made before the controls inside it, and lower() keeps its frame under
        // them in the stacking order.
        if (c.kind == K::Group) w->lower();  // behind the controls drawn over it
        // Id-0 rows get no object name and are never disabled, so no lookup by id can reach a
        // caption or a group box.
        if (c.id == 0) continue;
        w->setObjectName(QStringLiteral("id%1").arg(c.id));
        const bool field = c.kind == K::Number || c.kind == K::Text;
        // Labels stay enabled because they are only written to. Every other control with an id
        // stays greyed until something wires it; the Default edits, for example, need an explicit
        // enable.
        if (!field) w->setEnabled(false);
    }
}

}  // namespace vesperin::ui
