/*
 * A disabled scroll bar serves as a progress gauge from 0 to 256, and DialogProgress opens it for
 * one pass, moves it at each step and closes it. Every call pumps pending events, so the window
 * paints and its close can register as a cancel while the pass runs.
 */
#include "processing/ui/filter_progress_dialog.h"

#include <QLabel>
#include <QScrollBar>
#include <algorithm>

namespace vesperin::ui {

TProgressDialog::TProgressDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("FilterProgress");
    setWindowTitle("Filter Progress");
    setFixedSize(320, 70);
    bar_ = new QScrollBar(Qt::Horizontal, this);
    bar_->setObjectName("id101");
    bar_->setRange(0, 256);
    bar_->setEnabled(false);
    bar_->setGeometry(36, 20, 240, 18);
    auto* left = new QLabel("0%", this);
    left->setGeometry(6, 20, 28, 18);
    auto* right = new QLabel("100%", this);
    right->setGeometry(280, 20, 38, 18);
}

// Out-of-range positions are clamped, so 300 shows as 256 and -5 as 0.
void TProgressDialog::setPosition(int position) { bar_->setValue(std::clamp(position, 0, 256)); }
int TProgressDialog::position() const { return bar_->value(); }

DialogProgress::~DialogProgress() { end(); }

void DialogProgress::begin(const std::string& title) {
    cancelled_ = false;
    positions.clear();
    dialog_ = new TProgressDialog(owner_);
    dialog_->setWindowTitle(QString::fromStdString(title));
    // Rejecting the dialog, for example by closing its frame, sets the flag that the pass reads
    // through cancelRequested.
    QObject::connect(dialog_, &QDialog::rejected, [this] { cancelled_ = true; });
    dialog_->show();
    events_.processPending();
}

void DialogProgress::step(int done, int total) {
    // A total of 256 is taken as already on the bar's scale. Otherwise done is scaled: 50 of 200
    // gives 64. A zero or negative total gives 0.
    const int position = total == 256 ? done : (total > 0 ? done * 256 / total : 0);
    positions.push_back(position);
    if (dialog_) dialog_->setPosition(position);
    events_.processPending();
}

void DialogProgress::end() {
    if (!dialog_) return;
    dialog_->hide();
    // Deletion is deferred to the event loop. Clearing the pointer makes a second end, such as the
    // destructor's, return at once.
    dialog_->deleteLater();
    dialog_.clear();
    events_.processPending();
}

}  // namespace vesperin::ui
