#pragma once
// The parameter dialogs of the "Filter&s " menu: Unsharp Mask Filter
// (resource 1) and Median Filter (resource 4).

#include <QDialog>

#include "core/platform.h"
#include "processing/filter_dialog_models.h"

class QLineEdit;

namespace vesperin::ui {

class TUnsharpDialog : public QDialog {
    Q_OBJECT
public:
    TUnsharpDialog(UnsharpModel& model, Messenger& messenger, QWidget* parent);

private:
    UnsharpModel& model_;
    QLineEdit* radius_;
    QLineEdit* power_;
};

class TMedianDialog : public QDialog {
    Q_OBJECT
public:
    TMedianDialog(MedianModel& model, Messenger& messenger, QWidget* parent);

private:
    MedianModel& model_;
    QLineEdit* radius_;
    QLineEdit* power_;
};

}  // namespace vesperin::ui
