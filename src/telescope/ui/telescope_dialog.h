#pragma once
// TMTDialog, "ROOK_R7C Move Telescope": the modal dialog of Telescope
// Control for an LX200 mount. GoTo by Messier or CNGC number, planet or
// co-ordinates, the move arrows at four speeds, the focuser, and the mount's
// description of the object. Its controls carry their ids (object name
// "id<N>"); the rules behind them are TelescopeControlModel's.

#include <QDialog>
#include <map>

#include "telescope/telescope_control_model.h"

class QLineEdit;
class QRadioButton;

namespace vesperin::ui {

class HoldArrowBar;

class TMTDialog : public QDialog {
    Q_OBJECT
public:
    TMTDialog(TelescopeControlModel& model, QWidget* parent);

    // Closing by "Finished" or Escape: a held arrow's move and focus are stopped first.
    void done(int result) override;

private:
    void buildLibraryControls();
    void buildCoordinateControls();
    void buildMoveControls();
    void buildFocusControls();
    void buildClosingButtons();
    QLineEdit* edit(int id, QRect geometry);
    void radio(int id, const char* caption, QRect geometry);
    void arrowBar(int id, Qt::Orientation orientation, QRect geometry, const char* backTip, const char* forwardTip);

    void goToObject();
    void goToCoordinates();
    // The repaint: the object info and the checked radios, from the model.
    void showState();

    TelescopeControlModel& model_;
    std::map<int, QLineEdit*> edits_;
    std::map<int, QRadioButton*> radios_;
};

}  // namespace vesperin::ui
