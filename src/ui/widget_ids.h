#pragma once
// Dialog controls carry their control id as the object name "id<N>", so that
// tests and handlers find them by the id the dialog's table gives.

#include <QString>

namespace vesperin::ui {

template <typename T>
T* withId(T* widget, int id) {
    widget->setObjectName(QStringLiteral("id%1").arg(id));
    return widget;
}

}  // namespace vesperin::ui
