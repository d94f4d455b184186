#include "ui/pixel_value_dialog.h"

#include <QGridLayout>
#include <QPushButton>

#include <cstdio>

namespace vesperin::ui {

TValuesDialog::TValuesDialog(Workspace& ws, QWidget* parent) : QDialog(parent), ws_(ws) {
    setObjectName("TValuesDialog");
    setWindowTitle("Pixel Value");
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* grid = new QGridLayout(this);
    const char* names[6] = {"X", "Y", "Red", "Green", "Blue", "Lum"};
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(new QLabel(names[i], this), i, 0);
        fields_[i] = new QLabel("0", this);
        fields_[i]->setObjectName(QString("id%1").arg(1801 + i));
        fields_[i]->setMinimumWidth(70);
        fields_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        fields_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(fields_[i], i, 1);
    }
    struct Button { int id; const char* caption; char mode; };
    const Button buttons[] = {{1808, "Red", 'R'}, {1809, "Green", 'G'}, {1810, "Blue", 'B'},
                              {1811, "Normal", 'N'}, {1812, "Lumens", 'L'}};
    int row = 0;
    for (const Button& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        button->setObjectName(QString("id%1").arg(b.id));
        button->setAutoDefault(false);
        const char mode = b.mode;
        connect(button, &QPushButton::clicked, this, [this, mode] {
            if (onMode) onMode(mode);
        });
        grid->addWidget(button, row++, 2);
    }
    auto* finished = new QPushButton("Finished", this);
    finished->setObjectName("id1807");
    connect(finished, &QPushButton::clicked, this, &TValuesDialog::finish);
    grid->addWidget(finished, 6, 0, 1, 3);
}

void TValuesDialog::showPoint(int x, int y) {
    if (!(x > 1 && x < 751 && y > 1 && y < 579)) return;
    const std::size_t i = static_cast<std::size_t>(x) + 752u * static_cast<std::size_t>(y);
    const auto& planes = ws_.images.colourPlanes;
    const bool colour = ws_.image.colourImage;
    fields_[0]->setText(QString::number(x));
    fields_[1]->setText(QString::number(y));
    fields_[2]->setText(QString::number(colour ? planes[kRed][i] : 0));
    fields_[3]->setText(QString::number(colour ? planes[kGreen][i] : 0));
    fields_[4]->setText(QString::number(colour ? planes[kBlue][i] : 0));
    char lum[16];
    std::snprintf(lum, sizeof lum, "%6u", static_cast<unsigned>(ws_.images.rawFrameBuffer[i]));
    fields_[5]->setText(lum);
}

void TValuesDialog::finish() {
    if (onMode) onMode('N');
    if (onFinished) onFinished();
    close();
}

}  // namespace vesperin::ui
