#pragma once
// TValuesDialog: the modeless "Pixel Value" window of Show Values. Its rules
// are PixelValueModel's; this class binds the labels and buttons to it.

#include <QDialog>
#include <QLabel>
#include <functional>

#include "core/pixel_value_model.h"
#include "workspace/workspace.h"

namespace vesperin::ui {

class TValuesDialog : public QDialog {
    Q_OBJECT
public:
    TValuesDialog(Workspace& ws, QWidget* parent);
    // Shows the values at an image point (only 1 < x < 751 and 1 < y < 579 are taken).
    void showPoint(int x, int y);
    // Asked after a view button set the colour display mode: rebuild the display (command 899).
    std::function<void()> onRebuild;
    std::function<void()> onFinished;

    // "Finished": the normal view, rebuild, close.
    void finish();

private:
    PixelValueModel model_;
    QLabel* fields_[6];
};

}  // namespace vesperin::ui
