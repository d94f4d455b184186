/*
 * Builds the self-deleting MERGE IMAGES dialog over the session's MergeState. The radio buttons
 * and coordinate fields are read-only mirrors of that state, redrawn by repaintDialog, while
 * Average and Centre on Star flip flags in it directly. Merge and Cancel hand control to callbacks
 * the owner sets. closing_ stops onCancel from running a second time when a close follows Cancel,
 * or when the dialog closes after merging has ended.
 */
#include "processing/ui/merge_dialog.h"

#include <QCloseEvent>

#include "processing/ui/dialog_support.h"

namespace vesperin::ui {

TMergeDialog::TMergeDialog(MergeState& merge, Messenger& messenger, QWidget* parent) : QDialog(parent), merge_(merge) {
    setObjectName("MergeImages");
    setWindowTitle("MERGE IMAGES");
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(300, 190);
    original_ = makeRadio(this, 101, "Original  Image", QRect(10, 10, 130, 20));
    mergeImage_ = makeRadio(this, 102, "Merge Image", QRect(160, 10, 130, 20));
    // The target radios are display only; the merge commands set the target.
    original_->setEnabled(false);
    mergeImage_->setEnabled(false);
    makeStatic(this, "x", QRect(10, 40, 12, 20));
    x1_ = makeEdit(this, 104, "0", QRect(24, 38, 50, 22));
    makeStatic(this, "y", QRect(80, 40, 12, 20));
    y1_ = makeEdit(this, 106, "0", QRect(94, 38, 50, 22));
    makeStatic(this, "x", QRect(160, 40, 12, 20));
    x2_ = makeEdit(this, 105, "0", QRect(174, 38, 50, 22));
    makeStatic(this, "y", QRect(230, 40, 12, 20));
    y2_ = makeEdit(this, 107, "0", QRect(244, 38, 50, 22));
    // The coordinates come from the marks made on the images, so the fields cannot be typed in.
    for (QLineEdit* e : {x1_, y1_, x2_, y2_}) e->setReadOnly(true);
    average_ = makeCheck(this, 103, "Average", QRect(10, 76, 130, 20));
    centre_ = makeCheck(this, 108, "Centre on Star", QRect(160, 76, 130, 20));
    connect(average_, &QCheckBox::clicked, this, [this] {
        // The flag is flipped in the shared state, then both boxes are redrawn from it.
        merge_.average = !merge_.average;
        repaintDialog();
    });
    connect(centre_, &QCheckBox::clicked, this, [this] {
        merge_.centreOnStar = !merge_.centreOnStar;
        repaintDialog();
    });
    connect(makeButton(this, 1, "Merge", QRect(10, 150, 80, 28)), &QPushButton::clicked, this, [this] {
        // Only once the merge image is open; the session decides and closes the dialog.
        if (onMerge) onMerge();
    });
    connect(makeButton(this, 2, "Cancel", QRect(100, 150, 80, 28)), &QPushButton::clicked, this, [this] {
        // Set before onCancel because that callback closes the dialog, and closeEvent must then
        // not cancel again.
        closing_ = true;
        if (onCancel) onCancel();
    });
    connect(makeButton(this, 9, "Help", QRect(190, 150, 80, 28)), &QPushButton::clicked, this,
            [&messenger] { showHelpBox(messenger, kMergeHelpCaption, kMergeHelpText); });
    repaintDialog();
}

void TMergeDialog::repaintDialog() {
    original_->setChecked(merge_.target == MergeTarget::BaseImage);
    mergeImage_->setChecked(merge_.target == MergeTarget::MergeImage);
    x1_->setText(QString::number(merge_.x1));
    y1_->setText(QString::number(merge_.y1));
    x2_->setText(QString::number(merge_.x2));
    y2_->setText(QString::number(merge_.y2));
    average_->setChecked(merge_.average);
    centre_->setChecked(merge_.centreOnStar);
}

void TMergeDialog::closeEvent(QCloseEvent* event) {
    // Closing the window by its frame is a Cancel, unless merging has ended already.
    if (!closing_ && merge_.mergingMode) {
        closing_ = true;
        if (onCancel) onCancel();
    }
    // Set on every path, so any later close event never calls onCancel.
    closing_ = true;
    event->accept();
}

}  // namespace vesperin::ui
