/*
 * Builds the Calculate Hot Pixel Map dialog over a HotPixelDialogModel, which holds the threshold,
 * the count of hot pixels found and the map's name. Each scroll action and each Change click goes
 * to the model, and redraw then copies every shown value back from it. Save Pixel Map accepts and
 * Finished rejects, and the dialog itself writes nothing.
 */
#include "files/ui/hot_pixel_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/widget_ids.h"

namespace vesperin::ui {

THPMDialog::THPMDialog(HotPixelDialogModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setWindowTitle("Calculate Hot Pixel Map");
    scroll_ = withId(new QScrollBar(Qt::Horizontal), 32007);
    // The bar spans the threshold limits kHotPixelThresholdMin to kHotPixelThresholdMax.
    scroll_->setRange(kHotPixelThresholdMin, kHotPixelThresholdMax);
    scroll_->setSingleStep(1);
    scroll_->setPageStep(100);
    value_ = withId(new QLabel, 32005);
    found_ = withId(new QLabel, 32003);
    directory_ = withId(new QLabel, 32001);
    name_ = withId(new QLineEdit, 32002);
    name_->setMaxLength(static_cast<int>(kHotPixelNameChars));
    fileName_ = withId(new QLabel, 32004);
    auto* change = withId(new QPushButton("Change"), 32006);
    auto* save = withId(new QPushButton("Save Pixel Map"), 1);
    auto* finished = withId(new QPushButton("Finished"), 2);

    auto* form = new QFormLayout;
    form->addRow(new QLabel("Adjust the scroller until you have picked up all the hot pixels"));
    form->addRow("Hot Pixel Value", scroll_);
    form->addRow("", value_);
    form->addRow("Hot Pixels Found", found_);
    form->addRow("Current Directory", directory_);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(name_);
    nameRow->addWidget(change);
    form->addRow("New Hot Pixel Map File Name", nameRow);
    form->addRow("", fileName_);
    form->addRow(new QLabel("NB:\nEnsure you have loaded a valid Darkframe before creating a Hot Pixel Map."));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(finished);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addLayout(buttons);

    connect(scroll_, &QScrollBar::actionTriggered, this, [this](int action) {
        // Each scroll action becomes the model's own step before Qt moves the bar. Other actions,
        // such as jumps to either end, return without touching the model or the display.
        switch (action) {
            case QAbstractSlider::SliderSingleStepSub: model_.lineUp(); break;
            case QAbstractSlider::SliderSingleStepAdd: model_.lineDown(); break;
            case QAbstractSlider::SliderPageStepSub: model_.pageUp(); break;
            case QAbstractSlider::SliderPageStepAdd: model_.pageDown(); break;
            case QAbstractSlider::SliderMove: model_.thumb(scroll_->sliderPosition()); break;
            default: return;
        }
        // The model decides the threshold; the bar shows it.
        scroll_->setSliderPosition(model_.threshold());
        redraw();
    });
    connect(change, &QPushButton::clicked, this, [this] {
        // The typed name goes to the model, and redraw then shows the name and file name the model
        // holds.
        model_.change(name_->text().toStdString());
        redraw();
    });
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(finished, &QPushButton::clicked, this, &QDialog::reject);
    name_->setText(QString::fromStdString(model_.mapName()));
    redraw();
}

void THPMDialog::redraw() {
    // setValue runs with the bar's signals blocked.
    const QSignalBlocker block(scroll_);
    scroll_->setValue(model_.threshold());
    value_->setText(QString::number(model_.threshold()));
    found_->setText(QString::number(model_.found()));
    directory_->setText(QString::fromStdString(model_.directoryText()));
    name_->setText(QString::fromStdString(model_.mapName()));
    fileName_->setText(QString::fromStdString(model_.fileNameText()));
}

}  // namespace vesperin::ui
