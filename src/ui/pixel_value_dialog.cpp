/*
 * Builds the modeless Pixel Value window and keeps it in step with a PixelValueModel made from the
 * workspace. The constructor lays out six value labels, a column of colour-view buttons taken from
 * kColourViewButtons, and a Finished button. showPoint fills the labels from the model, while the
 * view buttons and finish leave the display rebuild to onRebuild, which the owner sets.
 */
#include "ui/pixel_value_dialog.h"

#include <QGridLayout>
#include <QPushButton>

#include "ui/widget_ids.h"

namespace vesperin::ui {

TValuesDialog::TValuesDialog(Workspace& ws, QWidget* parent) : QDialog(parent), model_(ws) {
    setObjectName("TValuesDialog");
    setWindowTitle("Pixel Value");
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout(this);
    // Row i shows names[i], and its value label gets id pixel_value_id::kX + i, so the six label
    // ids run from kX in the order X, Y, Red, Green, Blue, Lum.
    const char* names[6] = {"X", "Y", "Red", "Green", "Blue", "Lum"};
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(new QLabel(names[i], this), i, 0);
        fields_[i] = withId(new QLabel("0", this), pixel_value_id::kX + i);
        fields_[i]->setMinimumWidth(70);
        fields_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        fields_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(fields_[i], i, 1);
    }
    int row = 0;
    for (const ColourViewButton& b : kColourViewButtons) {
        auto* button = withId(new QPushButton(b.caption, this), b.id);
        button->setAutoDefault(false);
        const char mode = b.mode;
        connect(button, &QPushButton::clicked, this, [this, mode] {
            model_.chooseView(mode);
            if (onRebuild) onRebuild();
        });
        grid->addWidget(button, row++, 2);
    }
    auto* finished = withId(new QPushButton("Finished", this), pixel_value_id::kFinished);
    connect(finished, &QPushButton::clicked, this, &TValuesDialog::finish);
    // Finished spans all three columns of row 6, below the six value rows.
    grid->addWidget(finished, 6, 0, 1, 3);
}

void TValuesDialog::showPoint(int x, int y) {
    // When the model rejects the point, every label keeps the value it showed last.
    if (!model_.point(x, y)) return;
    const PixelValues& v = model_.values();
    fields_[0]->setText(QString::number(v.x));
    fields_[1]->setText(QString::number(v.y));
    fields_[2]->setText(QString::number(v.red));
    fields_[3]->setText(QString::number(v.green));
    fields_[4]->setText(QString::number(v.blue));
    fields_[5]->setText(QString::fromStdString(v.lumText()));
}

void TValuesDialog::finish() {
    model_.finish();
    if (onRebuild) onRebuild();
    if (onFinished) onFinished();
    close();
}

}  // namespace vesperin::ui
