/*
 * Builds the self-deleting Stretch Display dialog around its own copy of a MaxPaletteModel. The
 * scroll bar hands each action to that model and returns its shown strength as the thumb position.
 * The Activate box sends the toggle command 1906. Each repaintDialog resets every control from the
 * model and, for a grey image, sends the refresh command 1907.
 */
#include "processing/ui/max_dialog.h"

#include "processing/ui/dialog_support.h"

namespace vesperin::ui {

TMaxDialog::TMaxDialog(MaxPaletteModel model, std::function<void(int)> sendCommand, std::function<bool()> colourImage,
                       QWidget* parent)
    : QDialog(parent), model_(model), sendCommand_(std::move(sendCommand)), colourImage_(std::move(colourImage)) {
    setObjectName("StretchDisplay");
    setWindowTitle("Stretch Display");
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(260, 150);
    activate_ = makeCheck(this, 21002, "Activate", QRect(10, 10, 120, 20));
    makeStatic(this, "Stretch Display Power ", QRect(10, 38, 150, 20));
    edit_ = makeEdit(this, 21006, "", QRect(170, 36, 50, 22));
    // Read-only: the strength changes only through the bar.
    edit_->setReadOnly(true);
    bar_ = makeScrollBar(this, 21005, Qt::Horizontal, 2, 50, model_.shownStrength(), QRect(10, 64, 240, 18),
                         [this](ScrollAction a) {
                             model_.scroll(a);
                             repaintDialog();
                             return model_.shownStrength();
                         });
    makeStatic(this, "** nb - only for mono images", QRect(10, 88, 240, 20));
    connect(activate_, &QCheckBox::clicked, this, [this] {
        sendCommand_(1906);
        repaintDialog();
    });
    connect(makeButton(this, 1, "Close", QRect(90, 114, 80, 28)), &QPushButton::clicked, this, &QDialog::close);
    repaintDialog();
}

void TMaxDialog::repaintDialog() {
    edit_->setText(QString::number(model_.shownStrength()));
    bar_->setRange(2, 50);
    bar_->setValue(model_.shownStrength());
    // The box shows model_.active(), so after a click it reflects what the model reports, not the
    // click itself.
    activate_->setChecked(model_.active());
    if (!colourImage_()) sendCommand_(1907);
}

}  // namespace vesperin::ui
