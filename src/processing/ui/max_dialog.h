#pragma once
// "Stretch Display" (resource 21, Max Palette Stretch): the display stretch
// strength and switch; modeless.

#include <QDialog>
#include <functional>

#include "processing/stretch_dialog_models.h"

class QCheckBox;
class QLineEdit;
class QScrollBar;

namespace vesperin::ui {

class TMaxDialog : public QDialog {
    Q_OBJECT
public:
    // `sendCommand` reaches the main window (1906 toggle, 1907 refresh);
    // `colourImage` says whether the image is a colour one.
    TMaxDialog(MaxPaletteModel model, std::function<void(int)> sendCommand, std::function<bool()> colourImage,
               QWidget* parent);
    // Painting the dialog: the controls from the settings, and for a grey image a display refresh.
    void repaintDialog();

private:
    MaxPaletteModel model_;
    std::function<void(int)> sendCommand_;
    std::function<bool()> colourImage_;
    QCheckBox* activate_;
    QLineEdit* edit_;
    QScrollBar* bar_;
};

}  // namespace vesperin::ui
