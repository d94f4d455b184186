#pragma once
// TINIDialog: "Set Program Defaults". The rules live in ProgramDefaults; this
// class lays out the controls and binds them by id.

#include <QDialog>
#include <map>

#include "core/program_defaults.h"

class QAbstractButton;
class QGridLayout;
class QLineEdit;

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
    QAbstractButton* addCheck(QGridLayout* grid, int row, int col, int id, const char* caption, bool radio);
    QLineEdit* addNumber(QGridLayout* grid, int row, int col, int id, const char* caption);

    ProgramDefaults model_;
    std::map<int, QAbstractButton*> buttons_;
    std::map<int, QLineEdit*> numbers_;
    QLineEdit* autosaveEdit_ = nullptr;
};

}  // namespace vesperin::ui
