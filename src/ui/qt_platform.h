#pragma once
// The platform interfaces on Qt: the event loop, the beep and message boxes.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "core/platform.h"

namespace vesperin::ui {

// Pumps pending window events; a key press or mouse click seen while pumping
// asks the running operation to stop.
class QtEventPump : public QObject, public EventPump {
public:
    QtEventPump();
    void processPending() override;
    bool abortRequested() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool abort_ = false;
    int pumping_ = 0;
};

class QtBeeper : public Beeper {
public:
    void beep() override;
};

class QtMessenger : public Messenger {
public:
    void setOwner(QWidget* owner) { owner_ = owner; }
    int show(const MessageBoxRequest& box) override;

private:
    QPointer<QWidget> owner_;
};

}  // namespace vesperin::ui
