/*
 * Builds the Unsharp Mask and Median Filter dialogs, each with two labelled edit fields and scroll
 * bars over a caller-owned model. A scroll action goes to the model, which settles the new value.
 * The lambda then copies that value into the edit field and returns it as the thumb position, so
 * bar, field and model agree. OK and Cancel only close the dialog, and the caller reads the model
 * afterwards.
 */
#include "processing/ui/filter_dialogs.h"

#include "processing/ui/dialog_support.h"

namespace vesperin::ui {

TUnsharpDialog::TUnsharpDialog(UnsharpModel& model, Messenger& messenger, QWidget* parent)
    : QDialog(parent), model_(model) {
    setObjectName("UnsharpMaskFilter");
    setWindowTitle("Unsharp Mask Filter");
    setFixedSize(280, 130);
    makeStatic(this, "Radius", QRect(10, 12, 50, 20));
    // Typing in this field does not reach the model; only the bar's rule changes the radius.
    radius_ = makeEdit(this, 103, QString::number(model_.radius()), QRect(60, 10, 40, 22));
    // The bar spans 1..7, but the thumb shows whatever radius the model reports after handling the
    // action.
    makeScrollBar(this, 101, Qt::Horizontal, 1, 7, model_.radius(), QRect(110, 12, 160, 18), [this](ScrollAction a) {
        model_.scrollRadius(a);
        radius_->setText(QString::number(model_.radius()));
        return model_.radius();
    });
    makeStatic(this, "Power", QRect(10, 46, 50, 20));
    power_ = makeEdit(this, 104, QString::number(model_.power()), QRect(60, 44, 40, 22));
    makeScrollBar(this, 102, Qt::Horizontal, 1, 7, model_.power(), QRect(110, 46, 160, 18), [this](ScrollAction a) {
        model_.scrollPower(a);
        power_->setText(QString::number(model_.power()));
        return model_.power();
    });
    connect(makeButton(this, 1, "OK", QRect(10, 90, 80, 28)), &QPushButton::clicked, this, &QDialog::accept);
    connect(makeButton(this, 2, "Cancel", QRect(100, 90, 80, 28)), &QPushButton::clicked, this, &QDialog::reject);
    connect(makeButton(this, 9, "Help", QRect(190, 90, 80, 28)), &QPushButton::clicked, this,
            [&messenger] { showHelpBox(messenger, UnsharpModel::kHelpCaption, UnsharpModel::kHelpText); });
}

TMedianDialog::TMedianDialog(MedianModel& model, Messenger& messenger, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName("MedianFilter");
    setWindowTitle("Median Filter");
    setFixedSize(280, 130);
    makeStatic(this, "Radius", QRect(10, 12, 50, 20));
    radius_ = makeEdit(this, 101, QString::number(model_.radius()), QRect(60, 10, 40, 22));
    makeScrollBar(this, 103, Qt::Horizontal, 1, 3, model_.radius(), QRect(110, 12, 160, 18), [this](ScrollAction a) {
        model_.scrollRadius(a);
        radius_->setText(QString::number(model_.radius()));
        return model_.radius();
    });
    makeStatic(this, "Power", QRect(10, 46, 50, 20));
    // The field shows powerText, the model's own rendering of the power, while the bar works on
    // powerTenths over 1..10. medianCommand passes that same tenths value on to the filter.
    power_ = makeEdit(this, 102, QString::fromStdString(model_.powerText()), QRect(60, 44, 40, 22));
    // The same rule pattern as above: the model moves first, then the field and thumb copy it.
    makeScrollBar(this, 104, Qt::Horizontal, 1, 10, model_.powerTenths(), QRect(110, 46, 160, 18), [this](ScrollAction a) {
        model_.scrollPower(a);
        power_->setText(QString::fromStdString(model_.powerText()));
        return model_.powerTenths();
    });
    connect(makeButton(this, 1, "OK", QRect(10, 90, 80, 28)), &QPushButton::clicked, this, &QDialog::accept);
    connect(makeButton(this, 2, "Cancel", QRect(100, 90, 80, 28)), &QPushButton::clicked, this, &QDialog::reject);
    connect(makeButton(this, 9, "Help", QRect(190, 90, 80, 28)), &QPushButton::clicked, this,
            [&messenger] { showHelpBox(messenger, MedianModel::kHelpCaption, MedianModel::kHelpText); });
}

}  // namespace vesperin::ui
