#pragma once
// TINIDialog: "Set Program Defaults". The controls and their rules live in the
// engine's control table (ProgramDefaults); this class lays the table out and
// binds each control by its id.

#include <QDialog>
#include <map>

#include "core/program_defaults.h"

class QAbstractButton;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace vesperin::ui {

class TINIDialog : public QDialog {
    Q_OBJECT
public:
    TINIDialog(SettingsRecord& record, const Platform& platform, QWidget* parent);

    // Reads the typed numbers back into the record (as the click handlers do first).
    void readBackNumbers();
    // Shows the record in every control.
    void redraw();
    // A click on a check box or radio button.
    void clickControl(int id);

private:
    void addControl(QGridLayout* grid, const DefaultsControl& control);
    QPushButton* addButton(QGridLayout* grid, int row, int id, const char* caption);

    ProgramDefaults model_;
    std::map<int, QAbstractButton*> buttons_;
    std::map<int, QLineEdit*> numbers_;
    QLineEdit* autosaveEdit_ = nullptr;
};

}  // namespace vesperin::ui
