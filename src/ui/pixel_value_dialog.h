#pragma once
// TValuesDialog: the modeless "Pixel Value" window of Show Values.

#include <QDialog>
#include <QLabel>
#include <functional>

#include "workspace/workspace.h"

namespace vesperin::ui {

class TValuesDialog : public QDialog {
    Q_OBJECT
public:
    TValuesDialog(Workspace& ws, QWidget* parent);
    // Shows the values at an image point (only 1 < x < 751 and 1 < y < 579 are taken).
    void showPoint(int x, int y);
    // Sets the colour display mode ('R', 'G', 'B', 'N', 'L') and asks for the rebuild (command 899).
    std::function<void(char mode)> onMode;
    std::function<void()> onFinished;

    // "Finished": mode back to 'N', rebuild, close.
    void finish();

private:
    Workspace& ws_;
    QLabel* fields_[6];
};

}  // namespace vesperin::ui
