#pragma once
// What the window tests share: controls found by their id, a modal dialog
// driven once it opens, and pictures saved when VESPERIN_SCREENSHOT_DIR is set.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>

namespace vesperin::testing {

template <typename T>
T* byId(QWidget* w, int id) {
    return w ? w->findChild<T*>(QStringLiteral("id%1").arg(id)) : nullptr;
}

// Runs `drive` on the modal dialog that the next command opens.
inline void whenModal(std::function<void(QWidget*)> drive) {
    QTimer::singleShot(0, [drive] {
        QWidget* w = QApplication::activeModalWidget();
        QVERIFY(w);
        drive(w);
    });
}

inline void screenshot(QWidget* w, const char* name) {
    if (QByteArray dir = qgetenv("VESPERIN_SCREENSHOT_DIR"); !dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

}  // namespace vesperin::testing
