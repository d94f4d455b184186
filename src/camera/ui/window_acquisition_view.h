#pragma once
// The acquisition loop as the main window shows it: the progress window with
// its caption and bar, the "Saving Image" window of automatic saves, the wait
// cursor, and the display rebuilt for each finished frame.

#include <QPointer>
#include <memory>

#include "acquisition/acquisition_view.h"
#include "files/ui/quick_save_window.h"
#include "processing/ui/filter_progress_dialog.h"
#include "ui/app_context.h"

namespace vesperin::ui {

inline constexpr const char* kSavingImageCaption = "Saving Image";

class WindowAcquisitionView : public AcquisitionView {
public:
    explicit WindowAcquisitionView(AppContext& app);
    ~WindowAcquisitionView() override;

    void openProgress(const std::string& caption) override;
    void setProgressCaption(const std::string& caption) override;
    void setProgressPosition(int position) override;
    void closeProgress() override;
    void openSaving(const std::string& text) override;
    void closeSaving() override;
    void setWaitCursor(bool wait) override;
    void redraw() override;
    Progress& colourProgress() override;

    // For tests: the progress window while it is open, and every caption it showed.
    TProgressDialog* progressWindow() const { return progress_; }
    std::vector<std::string> captions;

private:
    AppContext& app_;
    QPointer<TProgressDialog> progress_;
    QPointer<QuickSaveWindow> saving_;
    std::unique_ptr<DialogProgress> colour_;
    bool waitCursor_ = false;
};

}  // namespace vesperin::ui
