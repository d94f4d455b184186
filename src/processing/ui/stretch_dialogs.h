/*
 * Declares the three contrast dialogs. Each holds its model by reference, so the model must
 * outlive the dialog. The normal stretch dialog keeps its own copy of the histogram, so the
 * caller's histogram may change or go away while the dialog is open.
 */
#pragma once
// The parameter dialogs of the "&Contrast" menu: Normal Stretch (resource 3),
// Power Law Stretch (resource 2) and Non-Linear Stretch (resource 12).

#include <QDialog>

#include "core/platform.h"
#include "processing/histogram.h"
#include "processing/stretch_dialog_models.h"

class QLineEdit;
class QScrollBar;

namespace vesperin::ui {

class TStretchDialog : public QDialog {
    Q_OBJECT
public:
    TStretchDialog(NormalStretchModel& model, const ImageHistogram& histogram, Messenger& messenger, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Private, and it hides QWidget::show for calls made through this class.
    void show();
    NormalStretchModel& model_;
    // Held by value, so painting uses the histogram as it was when the dialog was built.
    ImageHistogram histogram_;
    QLineEdit* blackEdit_;
    QLineEdit* whiteEdit_;
    QScrollBar* blackBar_;
    QScrollBar* whiteBar_;
};

class TPowerDialog : public QDialog {
    Q_OBJECT
public:
    TPowerDialog(PowerLawModel& model, Messenger& messenger, QWidget* parent);

private:
    PowerLawModel& model_;
    QLineEdit* edit_;
};

class TNonLiniarDialog : public QDialog {
    Q_OBJECT
public:
    TNonLiniarDialog(NonLinearModel& model, Messenger& messenger, QWidget* parent);

private:
    void show();
    NonLinearModel& model_;
    QLineEdit* edit_;
    QScrollBar* bar_;
};

}  // namespace vesperin::ui
