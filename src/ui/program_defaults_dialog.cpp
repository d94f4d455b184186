/*
 * Lays out the Set Program Defaults dialog from the engine's tables and keeps every widget a view
 * of the ProgramDefaults model. The constructor makes one group box per title in kDefaultsColumns
 * and places each entry of defaultsControls() in its group's grid. It records check and radio
 * buttons in buttons_ and number fields in numbers_, keyed by control id. Every click first reads
 * the typed numbers back into the model, then lets the model apply the click, then redraws all
 * controls from the model, so the widgets hold no state of their own. Save Changes reads the
 * numbers back once more before accepting.
 */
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
#include <string>

namespace vesperin::ui {

void TINIDialog::addControl(QGridLayout* grid, const DefaultsControl& c) {
    // Every control is named in the same id<N> form that withId uses, built from its table id, so
    // tests can find it.
    const QString name = QString("id%1").arg(c.id);
    switch (c.kind) {
        case DefaultsControlKind::Check:
        case DefaultsControlKind::Radio: {
            QAbstractButton* b = c.kind == DefaultsControlKind::Radio
                                     ? static_cast<QAbstractButton*>(new QRadioButton(c.caption))
                                     : static_cast<QAbstractButton*>(new QCheckBox(c.caption));
            b->setObjectName(name);
            // Qt does not group the radio buttons: the model decides which ones are checked, and
            // redraw shows that after each click.
            b->setAutoExclusive(false);
            const int id = c.id;
            connect(b, &QAbstractButton::clicked, this, [this, id] { clickControl(id); });
            grid->addWidget(b, c.row, c.column);
            buttons_[c.id] = b;
            break;
        }
        case DefaultsControlKind::Number:
        case DefaultsControlKind::ReadOnlyNumber: {
            auto* edit = new QLineEdit;
            edit->setObjectName(name);
            edit->setMaximumWidth(c.kind == DefaultsControlKind::Number ? 48 : 60);
            edit->setReadOnly(c.kind == DefaultsControlKind::ReadOnlyNumber);
            if (c.kind == DefaultsControlKind::Number) {  // caption and field side by side
                grid->addWidget(new QLabel(c.caption), c.row, c.column);
                grid->addWidget(edit, c.row, c.column + 1);
            } else {
                // A read-only number keeps its caption and field together in one grid cell, and
                // the stretch pushes them to the left.
                auto* row = new QHBoxLayout;
                row->addWidget(new QLabel(c.caption));
                row->addWidget(edit);
                row->addStretch();
                grid->addLayout(row, c.row, c.column);
            }
            numbers_[c.id] = edit;
            break;
        }
    }
}

QPushButton* TINIDialog::addButton(QGridLayout* grid, int row, int id, const char* caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QString("id%1").arg(id));
    button->setAutoDefault(false);
    grid->addWidget(button, row, 0);
    return button;
}

TINIDialog::TINIDialog(SettingsRecord& record, const Platform& platform, QWidget* parent)
    : QDialog(parent), model_(record, platform) {
    setObjectName("TINIDialog");
    setWindowTitle("Set Program Defaults");
    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);

    // The group boxes in their columns, each filled with its controls from the table.
    std::map<std::string, QGridLayout*> grids;
    for (const auto& column : kDefaultsColumns) {
        auto* layout = new QVBoxLayout;
        columns->addLayout(layout);
        for (const char* title : column) {
            // A null title ends the column; no title after it in that column is read.
            if (!title) break;
            auto* box = new QGroupBox(title, this);
            auto* grid = new QGridLayout(box);
            grid->setVerticalSpacing(2);
            grids[title] = grid;
            layout->addWidget(box);
        }
        layout->addStretch();
    }
    // grids.at throws std::out_of_range when a control names a group that no column holds.
    for (const DefaultsControl& c : defaultsControls()) addControl(grids.at(c.group), c);

    // The autosave folder and its button sit in "Files" above "Last Num".
    QGridLayout* files = grids.at("Files");
    autosaveEdit_ = new QLineEdit;
    autosaveEdit_->setObjectName(QString("id%1").arg(defaults_id::kAutosaveDirectory));
    autosaveEdit_->setMaxLength(79);
    files->addWidget(new QLabel("Autosave Directory"), 3, 0);
    files->addWidget(autosaveEdit_, 4, 0);
    connect(addButton(files, 5, defaults_id::kSetAutosaveDirectory, "Set AutoSave Dir"), &QPushButton::clicked, this,
            [this] {
                model_.setAutosaveDirectory(autosaveEdit_->text().toStdString());
                redraw();
            });
    addButton(grids.at("Main Camera Training"), 7, defaults_id::kSetManually, "Set Manually");

    auto* buttonRow = new QHBoxLayout;
    auto* save = new QPushButton("Save Changes");
    save->setObjectName(QString("id%1").arg(defaults_id::kSaveChanges));
    auto* cancel = new QPushButton("Cancel");
    cancel->setObjectName(QString("id%1").arg(defaults_id::kCancel));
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
    // numbers_.at throws for any id the model asks about that has no field here; the text is
    // trimmed of surrounding spaces before it is handed over.
    model_.readBackNumbers([this](int id) { return numbers_.at(id)->text().trimmed().toStdString(); });
}

void TINIDialog::redraw() {
    for (auto& [id, button] : buttons_) {
        // The blocker stops setChecked from emitting signals such as toggled while the model's
        // state is pushed back into the button.
        QSignalBlocker block(button);
        button->setChecked(model_.checked(id));
    }
    for (auto& [id, edit] : numbers_) edit->setText(QString::fromStdString(model_.numberText(id)));
    autosaveEdit_->setText(QString::fromStdString(model_.autosaveDirectoryText()));
}

void TINIDialog::clickControl(int id) {
    // The numbers are read back first so that values typed but not yet taken survive the redraw,
    // which would otherwise overwrite the fields with the record's old values.
    readBackNumbers();
    model_.click(id);
    redraw();
}

}  // namespace vesperin::ui
