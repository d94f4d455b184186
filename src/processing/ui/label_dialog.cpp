/*
 * Builds the Label Current Image dialog: a label text field and two date check boxes backed by a
 * LabelModel. Each click toggles the model, and the private show() then resets both boxes from it.
 * The model can therefore overrule a box: when Use FITs Date is refused, a message appears and the
 * box takes the model's state.
 */
#include "processing/ui/label_dialog.h"

#include "core/messages.h"
#include "processing/ui/dialog_support.h"

namespace vesperin::ui {

TLabelDialog::TLabelDialog(LabelModel& model, Messenger& messenger, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName("LabelCurrentImage");
    setWindowTitle("Label Current Image");
    setFixedSize(420, 130);
    makeStatic(this, "Enter the Label text", QRect(10, 8, 200, 20));
    edit_ = makeEdit(this, 4090, "", QRect(10, 30, 400, 22));
    edit_->setMaxLength(94);  // 752 / 8 character cells
    autoDate_ = makeCheck(this, 102, "Auto Date", QRect(10, 60, 120, 20));
    fitsDate_ = makeCheck(this, 118, "Use FITs Date", QRect(140, 60, 140, 20));
    connect(autoDate_, &QCheckBox::clicked, this, [this] {
        model_.toggleAutoDate();
        show();
    });
    connect(fitsDate_, &QCheckBox::clicked, this, [this, &messenger] {
        // A false return from the toggle shows the no-FITS-date message before the boxes are
        // reset.
        if (!model_.toggleUseFitsDate()) showMessage(messenger, kCallerTextMessage, LabelModel::kNoFitsDateText);
        show();
    });
    connect(makeButton(this, 104, "OK", QRect(10, 92, 80, 28)), &QPushButton::clicked, this, &QDialog::accept);
    connect(makeButton(this, 2, "Cancel", QRect(100, 92, 80, 28)), &QPushButton::clicked, this, &QDialog::reject);
    show();
}

// Read after exec returns; the caller builds the label from this text.
std::string TLabelDialog::text() const { return edit_->text().toStdString(); }

void TLabelDialog::show() {
    autoDate_->setChecked(model_.autoDate());
    fitsDate_->setChecked(model_.useFitsDate());
}

}  // namespace vesperin::ui
