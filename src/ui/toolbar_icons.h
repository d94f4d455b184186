#pragma once
#include <QIcon>

namespace vesperin::ui {

// The picture of a control-bar button, drawn for this program, by its bitmap number.
QIcon controlBarIcon(int bitmap);

}  // namespace vesperin::ui
