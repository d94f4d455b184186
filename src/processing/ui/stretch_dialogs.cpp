/*
 * Builds the three contrast-stretch dialogs as fixed-size QDialogs whose controls read and scroll
 * a model held by reference. The model keeps the values, and the dialog only mirrors them. Each
 * scroll-bar callback passes the scroll action to the model, refreshes the text, and returns the
 * model's value to makeScrollBar. OK and Cancel end the dialog with accept or reject, and Help
 * shows the model's help caption and text through the messenger. The normal stretch dialog also
 * paints its histogram copy with black and white markers whose x positions come from the model.
 */
#include "processing/ui/stretch_dialogs.h"

#include <QPainter>

#include "processing/ui/dialog_support.h"
#include "processing/ui/histogram_painter.h"

namespace vesperin::ui {

// The edits start with placeholder text; the show() call at the end of the constructor replaces it
// with the model's black and white values.
TStretchDialog::TStretchDialog(NormalStretchModel& model, const ImageHistogram& histogram, Messenger& messenger,
                               QWidget* parent)
    : QDialog(parent), model_(model), histogram_(histogram) {
    setObjectName("NormalStretch");
    setWindowTitle("Normal Stretch");
    setFixedSize(280, 380);
    makeStatic(this, "Black", QRect(10, 244, 50, 20));
    blackEdit_ = makeEdit(this, 101, "0", QRect(60, 244, 50, 22));
    blackEdit_->setReadOnly(true);
    // The black bar spans 0..255 and the white bar spans 1..300; how far a scroll action moves a
    // value is up to the model.
    blackBar_ = makeScrollBar(this, 102, Qt::Horizontal, 0, 255, model_.black(), QRect(120, 246, 150, 18),
                              [this](ScrollAction a) {
                                  model_.scrollBlack(a);
                                  // Refreshes both edits and calls update(), so the markers are
                                  // repainted at the model's new positions.
                                  show();
                                  return model_.black();
                              });
    makeStatic(this, "White", QRect(10, 276, 50, 20));
    whiteEdit_ = makeEdit(this, 104, "255", QRect(60, 276, 50, 22));
    whiteEdit_->setReadOnly(true);
    whiteBar_ = makeScrollBar(this, 103, Qt::Horizontal, 1, 300, model_.white(), QRect(120, 278, 150, 18),
                              [this](ScrollAction a) {
                                  model_.scrollWhite(a);
                                  show();
                                  return model_.white();
                              });
    connect(makeButton(this, 1, "OK", QRect(10, 340, 80, 28)), &QPushButton::clicked, this, &QDialog::accept);
    connect(makeButton(this, 2, "Cancel", QRect(100, 340, 80, 28)), &QPushButton::clicked, this, &QDialog::reject);
    // The messenger is captured by reference, so it must outlive the dialog.
    connect(makeButton(this, 9, "Help", QRect(190, 340, 80, 28)), &QPushButton::clicked, this,
            [&messenger] { showHelpBox(messenger, NormalStretchModel::kHelpCaption, NormalStretchModel::kHelpText); });
    show();
}

// Inside this class, show() names this method and not QWidget::show, so it makes nothing visible;
// it only writes the model's values and schedules a repaint.
void TStretchDialog::show() {
    blackEdit_->setText(QString::number(model_.black()));
    whiteEdit_->setText(QString::number(model_.white()));
    update();
}

// The histogram is drawn first, so the black and white markers lie over it.
void TStretchDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setBackground(palette().window());
    paintHistogram(p, histogram_);
    paintStretchMarkers(p, model_.blackMarkerX(), model_.whiteMarkerX());
}

// There is no show() here: the callback writes the model's text straight into the read-only edit,
// and the bar (1..30) is not kept.
TPowerDialog::TPowerDialog(PowerLawModel& model, Messenger& messenger, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName("PowerLawStretch");
    setWindowTitle("Power Law Stretch");
    setFixedSize(260, 110);
    edit_ = makeEdit(this, 102, QString::fromStdString(model_.text()), QRect(10, 14, 50, 22));
    edit_->setReadOnly(true);
    makeScrollBar(this, 101, Qt::Horizontal, 1, 30, model_.thumb(), QRect(70, 16, 180, 18), [this](ScrollAction a) {
        model_.scroll(a);
        edit_->setText(QString::fromStdString(model_.text()));
        return model_.thumb();
    });
    connect(makeButton(this, 1, "OK", QRect(10, 70, 70, 28)), &QPushButton::clicked, this, &QDialog::accept);
    connect(makeButton(this, 2, "Cancel", QRect(90, 70, 70, 28)), &QPushButton::clicked, this, &QDialog::reject);
    connect(makeButton(this, 9, "Help", QRect(170, 70, 70, 28)), &QPushButton::clicked, this,
            [&messenger] { showHelpBox(messenger, PowerLawModel::kHelpCaption, PowerLawModel::kHelpText); });
}

// Unlike the other dialogs, the edit here is writable, and OK hands its typed text to the model.
TNonLiniarDialog::TNonLiniarDialog(NonLinearModel& model, Messenger& messenger, QWidget* parent)
    : QDialog(parent), model_(model) {
    setObjectName("NonLinearStretch");
    setWindowTitle("Non-Linear Stretch");
    setFixedSize(300, 170);
    makeStatic(this, "Non-Linear Power", QRect(10, 10, 120, 20));
    // The "25" is overwritten with the model's power by show() at the end of the constructor.
    edit_ = makeEdit(this, 201, "25", QRect(130, 8, 50, 22));
    bar_ = makeScrollBar(this, 202, Qt::Horizontal, 2, 50, model_.power(), QRect(10, 40, 280, 18), [this](ScrollAction a) {
        model_.scroll(a);
        show();
        return model_.power();
    });
    makeStatic(this,
               "This stretch works well for images of nebulae. First use the stretch that removes the background",
               QRect(10, 64, 280, 50));
    // The dialog closes only when model_.accept takes the typed text; otherwise the edit and bar
    // are reloaded from the model.
    connect(makeButton(this, 1, "OK", QRect(10, 130, 80, 28)), &QPushButton::clicked, this, [this] {
        if (model_.accept(edit_->text().toStdString())) {
            accept();
            return;
        }
        show();  // the power is 25 again and the dialog stays
    });
    connect(makeButton(this, 2, "Cancel", QRect(100, 130, 80, 28)), &QPushButton::clicked, this, &QDialog::reject);
    connect(makeButton(this, 9, "Help", QRect(190, 130, 80, 28)), &QPushButton::clicked, this,
            [&messenger] { showHelpBox(messenger, NonLinearModel::kHelpCaption, NonLinearModel::kHelpText); });
    show();
}

// Sets the range before the value, so setValue is clamped to the same 2..50 the bar was built
// with; for example, power 25 gives the text "25" and the thumb at 25.
void TNonLiniarDialog::show() {
    edit_->setText(QString::number(model_.power()));
    bar_->setRange(2, 50);
    bar_->setValue(model_.power());
}

}  // namespace vesperin::ui
