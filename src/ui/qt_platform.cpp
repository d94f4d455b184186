/*
 * Adapts the program's platform interfaces to Qt: an event pump that turns user input seen while
 * pumping into an abort request, the system beep, and message boxes.
 */
#include "ui/qt_platform.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>

namespace vesperin::ui {

QtEventPump::QtEventPump() { qApp->installEventFilter(this); }

void QtEventPump::processPending() {
    // This is a counter rather than a flag, so a nested processPending call does not end the watch
    // early.
    ++pumping_;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    --pumping_;
}

bool QtEventPump::abortRequested() {
    processPending();
    bool a = abort_;
    // Reading clears the request, so one key press stops one operation.
    abort_ = false;
    return a;
}

bool QtEventPump::eventFilter(QObject* watched, QEvent* event) {
    if (pumping_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress))
        abort_ = true;
    // The event is not consumed; it still reaches its widget.
    return QObject::eventFilter(watched, event);
}

void QtBeeper::beep() { QApplication::beep(); }

int QtMessenger::show(const MessageBoxRequest& box) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (box.icon) {
        case BoxIcon::Stop: icon = QMessageBox::Critical; break;
        case BoxIcon::Information: icon = QMessageBox::Information; break;
        case BoxIcon::Warning: icon = QMessageBox::Warning; break;
        case BoxIcon::None: break;
    }
    QMessageBox mb(icon, QString::fromStdString(box.caption), QString::fromStdString(box.text),
                   box.okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, owner_);
    // The result is 2 for Cancel and 1 for any other answer.
    return mb.exec() == QMessageBox::Cancel ? 2 : 1;
}

}  // namespace vesperin::ui
