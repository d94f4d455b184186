#pragma once
// What the acquisition loop shows: the progress window with its caption and
// position, the "Saving Image" window, the cursor, the redraw of each finished
// frame and a report of it. The window implements it with Qt; the
// command-line tool prints the reports; a test records the calls.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/image_model.h"
#include "processing/progress.h"
#include "stars/star_measurement.h"

namespace vesperin {

inline constexpr int kProgressFull = 256;

// One frame that the loop finished (redrawn, and saved when asked).
struct FrameReport {
    int run = 1;                                // 1 for the first run; continuous mode counts on
    int frame = 1;                              // frame of the run, from 1
    ReadoutMode mode = ReadoutMode::Binned2x1;  // the mode it was read in
    std::int64_t exposureMs = 0;
    double exposureSeconds = 0;            // what the saved file's header carries
    StarMeasurement star;                  // the brightest star of the finished image
    std::optional<std::string> savedFile;  // the autosave name ("c:\AUTOSAVE\IMG12.FIT")
    std::filesystem::path savedPath;       // the same on this machine
    bool saveFailed = false;
};

class AcquisitionView {
public:
    virtual ~AcquisitionView() = default;
    // The progress window opens at position 0 with a caption (or, open already, restarts).
    virtual void openProgress(const std::string& caption) { (void)caption; }
    virtual void setProgressCaption(const std::string& caption) { (void)caption; }
    virtual void setProgressPosition(int position) { (void)position; }  // 0..256
    virtual void closeProgress() {}
    // The modeless "Saving Image" window of an automatic save.
    virtual void openSaving(const std::string& text) { (void)text; }
    virtual void closeSaving() {}
    virtual void setWaitCursor(bool wait) { (void)wait; }
    // A finished frame: rebuild the display from the raw frame and repaint.
    virtual void redraw() {}
    virtual void frameFinished(const FrameReport& report) { (void)report; }
    // The progress of the automatic colour synthesis.
    virtual Progress& colourProgress() { return noProgress_; }

private:
    NoProgress noProgress_;
};

// Shows nothing.
class NoAcquisitionView : public AcquisitionView {};

}  // namespace vesperin
