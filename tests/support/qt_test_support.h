#pragma once
// What the window tests share: controls found, read and clicked by their id,
// a modal dialog driven once it opens, and pictures saved when
// VESPERIN_SCREENSHOT_DIR is set.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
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

// What a field shows: a label's or an edit's text.
inline QString shown(QWidget* w, int id) {
    if (auto* l = byId<QLabel>(w, id)) return l->text();
    if (auto* e = byId<QLineEdit>(w, id)) return e->text();
    return "<no control>";
}

// Clicks the button (or check box, or radio button) with this id.
inline void click(QWidget* w, int id) {
    auto* b = byId<QAbstractButton>(w, id);
    QVERIFY2(b, qPrintable(QString::number(id)));
    b->click();
}

inline void screenshot(QWidget* w, const char* name) {
    if (QByteArray dir = qgetenv("VESPERIN_SCREENSHOT_DIR"); !dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

}  // namespace vesperin::testing
