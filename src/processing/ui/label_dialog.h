/*
 * Declares the Label Current Image dialog. Its private show() hides QWidget's non-virtual show, so
 * calls made inside the class reach it and only refresh the two check boxes from the model.
 */
#pragma once
// "Label Current Image" (resource 8).

#include <QDialog>

#include "core/platform.h"
#include "processing/filter_dialog_models.h"

class QCheckBox;
class QLineEdit;

namespace vesperin::ui {

class TLabelDialog : public QDialog {
    Q_OBJECT
public:
    TLabelDialog(LabelModel& model, Messenger& messenger, QWidget* parent);
    std::string text() const;

private:
    void show();
    LabelModel& model_;
    QLineEdit* edit_;
    QCheckBox* autoDate_;
    QCheckBox* fitsDate_;
};

}  // namespace vesperin::ui
