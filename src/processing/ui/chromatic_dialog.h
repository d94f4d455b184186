#pragma once
// "CHROMATIC ADJUSTMENT" (resource 15): the red and blue planes' shifts
// against the green, on two horizontal and two vertical scroll bars.

#include <QDialog>
#include <array>

#include "core/platform.h"
#include "processing/colour_dialog_models.h"

class QLineEdit;
class QScrollBar;

namespace vesperin::ui {

namespace chromatic_ids {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kHelp = 9;
inline constexpr int kRedHorizontalBar = 151;
inline constexpr int kBlueHorizontalBar = 152;
inline constexpr int kRedVerticalBar = 119;
inline constexpr int kBlueVerticalBar = 102;
inline constexpr int kRedHorizontalEdit = 156;
inline constexpr int kBlueHorizontalEdit = 157;
inline constexpr int kRedVerticalEdit = 158;
inline constexpr int kBlueVerticalEdit = 159;
}  // namespace chromatic_ids

class TChromaticDialog : public QDialog {
    Q_OBJECT
public:
    TChromaticDialog(ChromaticModel& model, Messenger& messenger, QWidget* parent);

private:
    void show();
    ChromaticModel& model_;
    std::array<QLineEdit*, 4> edits_{};  // in the order of ChromaticBar
};

}  // namespace vesperin::ui
