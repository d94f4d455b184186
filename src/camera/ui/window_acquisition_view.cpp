/*
 * Shows acquisition progress with application windows: a progress dialog and a saving window, each
 * made on demand over the main window and released with deleteLater. It also sets the busy state
 * and keeps a colour progress for as long as the view lives.
 */
#include "camera/ui/window_acquisition_view.h"

#include <QWidget>

namespace vesperin::ui {

WindowAcquisitionView::WindowAcquisitionView(AppContext& app) : app_(app) {}

WindowAcquisitionView::~WindowAcquisitionView() {
    // Nothing outlives the view: any open window is closed and a set busy state is cleared.
    closeProgress();
    closeSaving();
    setWaitCursor(false);
}

void WindowAcquisitionView::openProgress(const std::string& caption) {
    if (!progress_) progress_ = new TProgressDialog(app_.window());
    setProgressCaption(caption);
    // An existing dialog is reused and starts again at position 0.
    progress_->setPosition(0);
    progress_->show();
}

void WindowAcquisitionView::setProgressCaption(const std::string& caption) {
    // Every caption is recorded in `captions`, even when no dialog is open.
    captions.push_back(caption);
    if (progress_) progress_->setWindowTitle(QString::fromStdString(caption));
}

void WindowAcquisitionView::setProgressPosition(int position) {
    if (progress_) progress_->setPosition(position);
}

void WindowAcquisitionView::closeProgress() {
    if (!progress_) return;
    progress_->hide();
    progress_->deleteLater();
    progress_.clear();
}

void WindowAcquisitionView::openSaving(const std::string& text) {
    // Closing first means only one saving window exists at a time.
    closeSaving();
    saving_ = new QuickSaveWindow(QString::fromStdString(text), app_.window());
    saving_->setWindowTitle(kSavingImageCaption);
    saving_->show();
}

void WindowAcquisitionView::closeSaving() {
    if (!saving_) return;
    saving_->hide();
    saving_->deleteLater();
    saving_.clear();
}

void WindowAcquisitionView::setWaitCursor(bool wait) {
    // The loop may ask twice; the cursor is pushed once and restored once.
    if (wait == waitCursor_) return;
    waitCursor_ = wait;
    app_.setBusy(wait);
}

void WindowAcquisitionView::redraw() { app_.refreshDisplay(); }

Progress& WindowAcquisitionView::colourProgress() {
    if (!colour_) colour_ = std::make_unique<DialogProgress>(app_.window(), app_.workspace().platform.events);
    return *colour_;
}

}  // namespace vesperin::ui
