#pragma once
// "Calculate Hot Pixel Map": the threshold scroll bar recounts the map on
// every scroll action. Its rules live in HotPixelDialogModel.

#include <QDialog>

#include "files/hot_pixel_dialog_model.h"

class QLabel;
class QLineEdit;
class QScrollBar;

namespace vesperin::ui {

class THPMDialog : public QDialog {
    Q_OBJECT
public:
    THPMDialog(HotPixelDialogModel& model, QWidget* parent = nullptr);

private:
    void redraw();
    HotPixelDialogModel& model_;
    QScrollBar* scroll_;
    QLabel *value_, *found_, *directory_, *fileName_;
    QLineEdit* name_;
};

}  // namespace vesperin::ui
