#pragma once
// "Filter Progress" (resource 6): the bar of a long pass, 0 to 256, and its
// title. Closing it asks the pass to stop.

#include <QDialog>
#include <QPointer>

#include "core/platform.h"
#include "processing/progress.h"

class QScrollBar;

namespace vesperin::ui {

class TProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit TProgressDialog(QWidget* parent);
    void setPosition(int position);  // 0..256
    int position() const;

private:
    QScrollBar* bar_;
};

// The pass's progress shown in a TProgressDialog that lives for one pass.
class DialogProgress : public Progress {
public:
    DialogProgress(QWidget* owner, EventPump& events) : owner_(owner), events_(events) {}
    ~DialogProgress() override;
    void begin(const std::string& title) override;
    void step(int done, int total) override;
    void end() override;
    bool cancelRequested() override { return cancelled_; }
    // The positions the bar was moved to, for tests.
    std::vector<int> positions;

private:
    QWidget* owner_;
    EventPump& events_;
    QPointer<TProgressDialog> dialog_;
    bool cancelled_ = false;
};

}  // namespace vesperin::ui
