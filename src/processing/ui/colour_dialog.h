#pragma once
// SYNTHESIZE COLOUR IMAGE (resource 9): the options of one colour synthesis.

#include <QDialog>

#include "core/platform.h"
#include "processing/colour_synthesis_dialog_model.h"

class QLineEdit;

namespace vesperin::ui {

class TColourDialog : public QDialog {
    Q_OBJECT
public:
    TColourDialog(ColourSynthesisDialogModel& model, Messenger& messenger, Beeper& beeper, QWidget* parent);

private:
    void createImage();

    ColourSynthesisDialogModel& model_;
    Beeper& beeper_;
    QLineEdit* userPower_;
    QLineEdit* diameter_;
    QLineEdit* power_;
};

}  // namespace vesperin::ui
