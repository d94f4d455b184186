#pragma once
// "FITS DETAILS": shows the image text fields and takes them back on
// "Continue". Its rules live in FitsDetailsModel.

#include <QDialog>

#include "files/fits_commands.h"

class QLineEdit;
class QPlainTextEdit;
class QScrollBar;
class QLabel;
class QCheckBox;

namespace vesperin::ui {

class TFITSDialog : public QDialog {
    Q_OBJECT
public:
    TFITSDialog(FitsDetailsModel& model, QWidget* parent = nullptr);
    // Every control's text back into the model (called by "Continue").
    void readBack();

private:
    void redraw();
    FitsDetailsModel& model_;
    QLineEdit *object_, *observer_, *date_, *time_, *origin_, *telescope_, *instrument_, *filter_;
    QLineEdit *focal_, *aperture_, *exposure_;
    QPlainTextEdit *comment_, *history_;
    QCheckBox* unsigned_;
    QScrollBar* hours_;
    QLabel* hoursNumber_;
    QLabel* format_;
};

}  // namespace vesperin::ui
