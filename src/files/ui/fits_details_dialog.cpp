/*
 * Builds the FITS DETAILS dialog over a FitsDetailsModel. The constructor creates each control
 * with its widget id, lays the controls out, wires their signals, fills the text controls from the
 * model and draws the rest. The UT offset bar and the unsigned box change the model at once and
 * then redraw from it. Text controls reach the model only through readBack, which Continue calls
 * before accepting, so Abort leaves the model's text unchanged.
 */
#include "files/ui/fits_details_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/widget_ids.h"

namespace vesperin::ui {

namespace {
// A maxChars of 0 or less leaves Qt's default length limit in place.
QLineEdit* line(int id, int maxChars) {
    auto* e = withId(new QLineEdit, id);
    if (maxChars > 0) e->setMaxLength(maxChars);
    return e;
}
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }
}  // namespace

TFITSDialog::TFITSDialog(FitsDetailsModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setWindowTitle("FITS DETAILS");
    object_ = line(101, 68);
    observer_ = line(102, 68);
    date_ = line(103, 12);
    time_ = line(110, 10);
    origin_ = line(109, 68);
    telescope_ = line(104, 68);
    instrument_ = line(105, 68);
    comment_ = withId(new QPlainTextEdit, 106);
    history_ = withId(new QPlainTextEdit, 107);
    filter_ = line(115, 68);
    focal_ = line(113, 0);
    aperture_ = line(114, 0);
    exposure_ = line(116, 0);
    unsigned_ = withId(new QCheckBox("Unsigned Integer Format"), 108);
    hours_ = withId(new QScrollBar(Qt::Horizontal), 111);
    // The bar spans -11 to 11 hours; the position it rests at comes from the model's hoursFromUt.
    hours_->setRange(-11, 11);
    hoursNumber_ = withId(new QLabel, 112);
    format_ = withId(new QLabel, 117);

    auto* form = new QFormLayout;
    form->addRow("Object:", object_);
    form->addRow("Observer:", observer_);
    form->addRow("Date:", date_);
    form->addRow("Time:", time_);
    form->addRow("Origin:", origin_);
    form->addRow("Telescope:", telescope_);
    form->addRow("Instrumentation:", instrument_);
    form->addRow("Comments:", comment_);
    form->addRow("History:", history_);
    form->addRow("Filter", filter_);
    form->addRow("Focal Len (ins):", focal_);
    form->addRow("Aperture (Sq.ins):", aperture_);
    form->addRow("Exposure (secs):", exposure_);
    auto* hoursRow = new QHBoxLayout;
    hoursRow->addWidget(hours_);
    hoursRow->addWidget(hoursNumber_);
    form->addRow("Time Difference to UT in Hrs:", hoursRow);
    form->addRow("Image Format", format_);
    form->addRow(unsigned_);

    auto* ok = withId(new QPushButton("Continue"), 1);
    auto* abort = withId(new QPushButton("Abort"), 2);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(abort);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] {
        readBack();
        accept();
    });
    connect(abort, &QPushButton::clicked, this, &QDialog::reject);
    // The model toggles the flag and redraw then sets the tick from it, so the box always shows
    // the model's value.
    connect(unsigned_, &QCheckBox::clicked, this, [this] {
        model_.toggleUnsigned();
        redraw();
    });
    // actionTriggered arrives before Qt moves the bar. The model takes the step (page steps count
    // as single steps here) or the dragged position, and the bar is then set to the model's value,
    // so the model decides where the bar rests.
    connect(hours_, &QScrollBar::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderSingleStepSub || action == QAbstractSlider::SliderPageStepSub)
            model_.lineUp();
        else if (action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderPageStepAdd)
            model_.lineDown();
        else if (action == QAbstractSlider::SliderMove)
            model_.setHours(hours_->sliderPosition());
        hours_->setSliderPosition(model_.hoursFromUt);
        redraw();
    });

    // Only the text controls are filled here; the bar, its number, the tick and the format label
    // come from redraw.
    object_->setText(q(model_.object));
    observer_->setText(q(model_.observer));
    date_->setText(q(model_.date));
    time_->setText(q(model_.time));
    origin_->setText(q(model_.origin));
    telescope_->setText(q(model_.telescope));
    instrument_->setText(q(model_.instrument));
    comment_->setPlainText(q(model_.comment));
    history_->setPlainText(q(model_.history));
    filter_->setText(q(model_.filter));
    focal_->setText(q(model_.focalLength));
    aperture_->setText(q(model_.aperture));
    exposure_->setText(q(model_.exposure));
    redraw();
}

void TFITSDialog::redraw() {
    // Signals from the bar are blocked while its value is set from the model.
    const QSignalBlocker block(hours_);
    hours_->setValue(model_.hoursFromUt);
    hoursNumber_->setText(QString::number(model_.hoursFromUt));
    unsigned_->setChecked(model_.unsignedFormat);
    format_->setText(q(model_.imageFormat));
}

void TFITSDialog::readBack() {
    // Copies every text control into the model as typed; no check is made here.
    model_.object = s(object_->text());
    model_.observer = s(observer_->text());
    model_.date = s(date_->text());
    model_.time = s(time_->text());
    model_.origin = s(origin_->text());
    model_.telescope = s(telescope_->text());
    model_.instrument = s(instrument_->text());
    model_.comment = s(comment_->toPlainText());
    model_.history = s(history_->toPlainText());
    model_.filter = s(filter_->text());
    model_.focalLength = s(focal_->text());
    model_.aperture = s(aperture_->text());
    model_.exposure = s(exposure_->text());
}

}  // namespace vesperin::ui
