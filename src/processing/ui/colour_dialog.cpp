/*
 * Builds the Synthesize Colour Image dialog over a ColourSynthesisDialogModel that it references
 * but does not own. Check boxes and stretch radio buttons take their initial state from the model
 * and send each click back to it. The three edit fields reach the model only when Create Image is
 * pressed. The model judges those texts, the fields are rewritten from the model afterwards, and
 * the dialog then either accepts or beeps.
 */
#include "processing/ui/colour_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>

#include "processing/ui/dialog_support.h"

namespace vesperin::ui {

TColourDialog::TColourDialog(ColourSynthesisDialogModel& model, Messenger& messenger, Beeper& beeper,
                             QWidget* parent)
    : QDialog(parent), model_(model), beeper_(beeper) {
    using namespace colour_dialog;
    setObjectName("SynthesizeColourImage");
    setWindowTitle(ColourSynthesisDialogModel::kTitle);
    setFixedSize(470, 330);

    // The options of the calculation on the left, the enhancements on the right.
    const auto& checks = ColourSynthesisDialogModel::checks();
    // The first five entries of checks() go in the left column at these rects, and entries five to
    // seven go on the right under the stretch buttons, so checks() must hold at least eight
    // entries.
    const QRect left[] = {{15, 15, 210, 22}, {15, 40, 210, 22}, {15, 65, 210, 22}, {15, 90, 210, 22},
                          {15, 115, 210, 22}};
    for (int i = 0; i < 5; ++i) {
        const ColourDialogCheck c = checks[static_cast<std::size_t>(i)];
        QCheckBox* box = makeCheck(this, c.id, c.caption, left[i]);
        box->setChecked(model_.checked(c.id));
        // The entry is captured by value, so each box keeps its own id after the loop moves on.
        connect(box, &QCheckBox::clicked, this, [this, c] { model_.toggle(c.id); });
    }

    auto* stretchGroup = new QButtonGroup(this);
    int y = 15;
    for (const ColourDialogCheck& c : ColourSynthesisDialogModel::stretchButtons()) {
        QRadioButton* radio = makeRadio(this, c.id, c.caption, QRect(245, y, 170, 22));
        radio->setChecked(model_.checked(c.id));
        stretchGroup->addButton(radio, c.id);
        connect(radio, &QRadioButton::clicked, this, [this, c] { model_.chooseStretch(c.id); });
        // Radios stack 25 pixels apart from y = 15 (15, 40, 65, 90), so a fourth radio lands on
        // the row of the user power field at y = 90.
        y += 25;
    }
    userPower_ = makeEdit(this, kUserPower, QString::fromStdString(model_.editText(kUserPower)), QRect(420, 90, 35, 22));

    // The remaining checks continue at y = 125, 150 and 175 under the stretch column, and the
    // diameter and power fields follow at y = 200.
    y = 125;
    for (int i = 5; i < 8; ++i) {
        const ColourDialogCheck c = checks[static_cast<std::size_t>(i)];
        QCheckBox* box = makeCheck(this, c.id, c.caption, QRect(245, y, 170, 22));
        box->setChecked(model_.checked(c.id));
        connect(box, &QCheckBox::clicked, this, [this, c] { model_.toggle(c.id); });
        y += 25;
    }
    makeStatic(this, "dia.", QRect(265, 202, 30, 20));
    diameter_ = makeEdit(this, kUnsharpDiameter, QString::fromStdString(model_.editText(kUnsharpDiameter)),
                         QRect(295, 200, 35, 22));
    makeStatic(this, "power", QRect(345, 202, 40, 20));
    power_ = makeEdit(this, kUnsharpPower, QString::fromStdString(model_.editText(kUnsharpPower)),
                      QRect(385, 200, 35, 22));

    QLabel* note = makeStatic(this, ColourSynthesisDialogModel::kNote, QRect(15, 240, 440, 36));
    note->setWordWrap(true);

    connect(makeButton(this, kCreateImage, "Create Image", QRect(15, 290, 110, 28)), &QPushButton::clicked, this,
            &TColourDialog::createImage);
    connect(makeButton(this, kCancel, "Cancel", QRect(180, 290, 110, 28)), &QPushButton::clicked, this,
            &QDialog::reject);
    connect(makeButton(this, kHelp, "Help", QRect(345, 290, 110, 28)), &QPushButton::clicked, this, [&messenger] {
        showHelpBox(messenger, ColourSynthesisDialogModel::kHelpCaption, ColourSynthesisDialogModel::kHelpText);
    });
}

void TColourDialog::createImage() {
    using namespace colour_dialog;
    // create gets the raw texts of all three fields. Whatever it accepts or rejects, each field is
    // then rewritten from editText so that it shows the model's value.
    const bool accepted =
        model_.create(userPower_->text().toStdString(), diameter_->text().toStdString(), power_->text().toStdString());
    userPower_->setText(QString::fromStdString(model_.editText(kUserPower)));
    diameter_->setText(QString::fromStdString(model_.editText(kUnsharpDiameter)));
    power_->setText(QString::fromStdString(model_.editText(kUnsharpPower)));
    // A rejected input keeps the dialog open and only beeps.
    if (accepted)
        accept();
    else
        beeper_.beep();
}

}  // namespace vesperin::ui
