#include "ui/program_defaults_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vesperin::ui {

namespace {
QGroupBox* group(const char* title, QWidget* parent, QGridLayout*& grid) {
    auto* box = new QGroupBox(title, parent);
    grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    return box;
}
}  // namespace

QAbstractButton* TINIDialog::addCheck(QGridLayout* grid, int row, int col, int id, const char* caption, bool radio) {
    QAbstractButton* b = radio ? static_cast<QAbstractButton*>(new QRadioButton(caption))
                               : static_cast<QAbstractButton*>(new QCheckBox(caption));
    b->setObjectName(QString("id%1").arg(id));
    b->setAutoExclusive(false);
    connect(b, &QAbstractButton::clicked, this, [this, id] { clickControl(id); });
    grid->addWidget(b, row, col);
    buttons_[id] = b;
    return b;
}

QLineEdit* TINIDialog::addNumber(QGridLayout* grid, int row, int col, int id, const char* caption) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString("id%1").arg(id));
    edit->setMaximumWidth(48);
    grid->addWidget(new QLabel(caption), row, col);
    grid->addWidget(edit, row, col + 1);
    numbers_[id] = edit;
    return edit;
}

TINIDialog::TINIDialog(SettingsRecord& record, const Platform& platform, QWidget* parent)
    : QDialog(parent), model_(record, platform) {
    setObjectName("TINIDialog");
    setWindowTitle("Set Program Defaults");
    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);
    auto* left = new QVBoxLayout;
    auto* middle = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);
    QGridLayout* g = nullptr;

    // Camera and images.
    left->addWidget(group("Camera", this, g));
    addCheck(g, 0, 0, 17102, "Pixel Offset", false);
    addCheck(g, 1, 0, 17103, "Line Offset", false);
    addCheck(g, 2, 0, 17113, "1 sec delay when focussing", false);
    addCheck(g, 3, 0, 17117, "Disable Interrupts during download", false);
    addCheck(g, 4, 0, 17108, "Beep after Exposure ends", false);
    addCheck(g, 5, 0, 17148, "Interlaced Images Smoothing", false);
    addCheck(g, 6, 0, 17900, "Show USB Debug Info", false);
    addCheck(g, 7, 0, 17194, "Ignore VID/PID", false);

    left->addWidget(group("Files", this, g));
    addCheck(g, 0, 0, 17901, "Binned Format File Import Default ", false);
    addCheck(g, 1, 0, 17109, "Unsigned Integer Format", false);
    addCheck(g, 2, 0, 17290, "Save as 16 bit Tiff format", false);
    autosaveEdit_ = new QLineEdit;
    autosaveEdit_->setObjectName("id17146");
    autosaveEdit_->setMaxLength(79);
    g->addWidget(new QLabel("Autosave Directory"), 3, 0);
    g->addWidget(autosaveEdit_, 4, 0);
    auto* setDir = new QPushButton("Set AutoSave Dir");
    setDir->setObjectName("id17147");
    setDir->setAutoDefault(false);
    connect(setDir, &QPushButton::clicked, this, [this] {
        model_.setAutosaveDirectory(autosaveEdit_->text().toStdString());
        redraw();
    });
    g->addWidget(setDir, 5, 0);
    auto* lastNumRow = new QHBoxLayout;
    auto* lastNum = new QLineEdit;
    lastNum->setObjectName("id17122");
    lastNum->setReadOnly(true);
    lastNum->setMaximumWidth(60);
    numbers_[17122] = lastNum;
    lastNumRow->addWidget(new QLabel("Last Num"));
    lastNumRow->addWidget(lastNum);
    lastNumRow->addStretch();
    g->addLayout(lastNumRow, 6, 0);

    // Star mask and background.
    middle->addWidget(group("Star Mask Size", this, g));
    const char* masks[] = {"7 Pixels", "8  Pixels", "9  Pixels", "11 Pixels", "13 Pixels", "15 Pixels"};
    for (int i = 0; i < 6; ++i) addCheck(g, i / 2, i % 2, 17123 + i, masks[i], true);
    middle->addWidget(group("Background", this, g));
    addCheck(g, 0, 0, 17114, "Red", true);
    addCheck(g, 0, 1, 17115, "Lt Gray", true);
    addCheck(g, 0, 2, 17116, "Gray", true);

    middle->addWidget(group("Telescope Drive", this, g));
    addCheck(g, 0, 0, 17151, "None", true);
    addCheck(g, 1, 0, 17152, "Meade LX200 (Tm)", true);
    addCheck(g, 2, 0, 17153, "Via Control Box", true);
    addCheck(g, 0, 1, 17129, "Com 1", true);
    addCheck(g, 1, 1, 17130, "Com 2", true);
    addCheck(g, 3, 0, 17143, "70ms delay between direction changes", false);
    addCheck(g, 4, 0, 17144, "Swap n/s direction", false);
    addCheck(g, 4, 1, 17145, "Swap e/w direction", false);

    middle->addWidget(group("AO Unit", this, g));
    addCheck(g, 0, 0, 17168, "AO Unit Available", false);
    addCheck(g, 0, 1, 17170, "Select half rate", false);
    addNumber(g, 1, 0, 17169, "PC Com Port");

    // Guiding.
    const char* trainingTimes[] = {"1 Sec", "2 Sec", "4 Sec", "8 Sec"};
    const char* numberCaptions[] = {"RA pixels per sec", "Dec pixels per sec",      "RA Backlash",
                                    "Dec Backlash",      "Hysteresis in RA (0-10)", "Hysteresis in Dec (0-20)"};
    right->addWidget(group("Main Camera Training", this, g));
    for (int i = 0; i < 4; ++i) addCheck(g, 0, i, 17186 + i, trainingTimes[i], true);
    for (int i = 0; i < 6; ++i) addNumber(g, 1 + i, 0, 17135 + i, numberCaptions[i]);
    auto* manual = new QPushButton("Set Manually");
    manual->setObjectName("id17141");
    manual->setAutoDefault(false);
    g->addWidget(manual, 7, 0);
    right->addWidget(group("Guide Camera Training", this, g));
    for (int i = 0; i < 4; ++i) addCheck(g, 0, i, 17190 + i, trainingTimes[i], true);
    for (int i = 0; i < 6; ++i) addNumber(g, 1 + i, 0, 17180 + i, numberCaptions[i]);

    right->addWidget(group("Guiding", this, g));
    addCheck(g, 0, 0, 17142, "Ignore drift less than:-", false);
    const char* drifts[] = {"1.0 pixel", "0.8 pixel", "0.5 pixel", "0.2 pixel"};
    for (int i = 0; i < 4; ++i) addCheck(g, 1 + i / 2, i % 2, 17171 + i, drifts[i], true);
    addCheck(g, 3, 0, 17175, "Turn off North Corrections", false);
    addCheck(g, 3, 1, 17176, "Turn off South Corrections", false);

    left->addStretch();
    middle->addStretch();
    right->addStretch();
    auto* buttonRow = new QHBoxLayout;
    auto* save = new QPushButton("Save Changes");
    save->setObjectName("id1");
    auto* cancel = new QPushButton("Cancel");
    cancel->setObjectName("id2");
    cancel->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, [this] {
        // Numbers typed since the last click are kept too.
        readBackNumbers();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttonRow->addStretch();
    buttonRow->addWidget(save);
    buttonRow->addWidget(cancel);
    outer->addLayout(buttonRow);
    redraw();
}

void TINIDialog::readBackNumbers() {
    for (int id : ProgramDefaults::numberFieldIds()) model_.readBackNumber(id, numbers_[id]->text().trimmed().toStdString());
    model_.readBackNumber(17169, numbers_[17169]->text().trimmed().toStdString());
}

void TINIDialog::redraw() {
    model_.readBackNumber(17169, numbers_[17169]->text().trimmed().toStdString());
    for (auto& [id, button] : buttons_) {
        QSignalBlocker block(button);
        button->setChecked(model_.checked(id));
    }
    for (auto& [id, edit] : numbers_) edit->setText(QString::fromStdString(model_.numberText(id)));
    autosaveEdit_->setText(QString::fromStdString(model_.autosaveDirectoryText()));
}

void TINIDialog::clickControl(int id) {
    readBackNumbers();
    model_.click(id);
    redraw();
}

}  // namespace vesperin::ui
