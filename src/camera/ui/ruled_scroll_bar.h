#pragma once
// A dialog's scroll bar whose every action goes through the dialog's rule:
// the rule is told the step and the thumb's position and says where the
// thumb goes (the bar's own stepping is not used); `after` then refreshes
// the dialog.
#include <QRect>
#include <functional>

#include "camera/camera_dialog_model.h"

class QScrollBar;
class QWidget;

namespace vesperin::ui {

QScrollBar* makeRuledScrollBar(QWidget* dialog, int id, QRect geometry, Qt::Orientation orientation,
                               std::function<int(DialogScroll)> rule, std::function<void()> after);

}  // namespace vesperin::ui
