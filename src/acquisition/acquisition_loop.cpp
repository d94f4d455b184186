// The acquisition loop: countdown, then runs of frames (exposure, readout,
// dark removal, combination, colour), each frame finished and saved, repeated
// in continuous mode with a pause between runs, until done or aborted.

#include <algorithm>
#include <optional>
#include <string>

#include "acquisition/acquisition_pump.h"
#include "acquisition/automatic_colour.h"
#include "acquisition/autosave.h"
#include "acquisition/camera_interface.h"
#include "acquisition/exposure_wait.h"
#include "acquisition/frame_readout.h"
#include "acquisition/guided_frame.h"
#include "camera/command_block.h"
#include "core/messages.h"
#include "processing/dark_file.h"
#include "processing/history.h"
#include "processing/multi_exposure.h"

namespace vesperin {

namespace {

inline constexpr const char* kDarkSubtractedLine = "Dark Frame Subtracted";
inline constexpr int kCountdownSeconds = 10;
inline constexpr int kCountdownStep = 25;
inline constexpr int kPauseSixteenths = 16;

std::string leftSuffix(int remaining) { return " (Left - " + std::to_string(remaining) + ")"; }

class Loop {
public:
    Loop(AcquisitionParts& parts, const AcquisitionRequest& request, AcquisitionView& view)
        : p_(parts),
          r_(request),
          view_(view),
          ws_(parts.ws),
          st_(parts.state),
          ms_(exposureMilliseconds(request.exposure.unit, request.exposure.count, true)) {}

    AcquisitionOutcome run() {
        st_.abort = false;
        ws_.runFlags.acquisitionRunning = true;
        if (r_.countdown) countdown();
        st_.continuous = r_.continuous;
        do {
            ++out_.runs;
            runFrames();
        } while (st_.continuous);
        if (p_.guiding != nullptr) {
            // The end of the command: the guide-star positions and flags as they were.
            p_.guiding->close();
            p_.guiding->restore();
        }
        ws_.runFlags.acquisitionRunning = false;
        out_.aborted = st_.abort;
        return out_;
    }

private:
    void countdown() {
        view_.openProgress("EXPOSURE DELAY");
        st_.progressPosition = 0;
        for (int left = kCountdownSeconds; left >= 1; --left) {
            view_.setProgressCaption("EXPOSURE DELAY" + leftSuffix(left));
            st_.progressPosition += kCountdownStep;
            view_.setProgressPosition(st_.progressPosition);
            timedPause(ws_, 1);  // a press shortens only this second
            ws_.platform.beeper.beep();
        }
    }

    // One run: "No of Exposures" frames, or fewer when a press or a failed
    // combination ends it.
    void runFrames() {
        p_.files.exposureStart = p_.wallClock();
        st_.remainingFrames = std::max(1, r_.frames);
        st_.multiExposureRun = r_.frames >= 2;
        st_.starAlign = StarAlignState{};
        st_.profileAlign = ProfileAlignState{};
        frameInRun_ = 0;
        bool finishedByPause = false;
        // A press in the pause between runs leaves one frame "remaining" as a
        // press in a wait does; no exposure is started for it.
        while (st_.remainingFrames >= 1 && !st_.abort) {
            ++frameInRun_;
            finishedByPause = false;
            const bool fresh = exposeAndRead();
            if (fresh) postProcess();
            --st_.remainingFrames;
            if (fresh && r_.autoColour) convertToColour();
            endContinuousAfterLastRun();
            if (st_.continuous) {
                if (fresh) finishFrame();
                finishedByPause = true;
                pauseBetweenRuns();
            } else if (st_.remainingFrames > 0 && fresh) {
                finishFrame();
            }
            lastFresh_ = fresh;
        }
        if (!st_.abort && !finishedByPause && lastFresh_) finishFrame();
    }

    // Exposure and readout of one frame. False when the frame is not new: a
    // press skipped its readout, or a transfer failed (it was reported) and the
    // frame buffer was put back as it was.
    bool exposeAndRead() {
        CameraSystem& cs = p_.camera;
        cs.state.exposureTimeMs = ms_;
        const double seconds = static_cast<double>(ms_) / 1000.0;
        if (st_.continuous || frameInRun_ == 1)
            p_.files.fits.exposureSeconds = seconds;
        else
            p_.files.fits.exposureSeconds += seconds;
        std::string caption = "EXPOSURE UNDERWAY";
        if (st_.remainingFrames >= 2) caption += leftSuffix(st_.remainingFrames);
        view_.openProgress(caption);
        st_.progressPosition = 0;

        pollAcquisitionPump(p_);
        // The frame's sequence stops at its first failed transfer, which was
        // reported: a box that has gone away is reported once a frame.
        CameraResult r = clearCamera(ws_, cs, kClearKeep, kMainCamera);
        if (r == CameraResult::Ok) r = clearCamera(ws_, cs, kClearFull, kMainCamera);
        if (r == CameraResult::Ok) r = synchroniseCamera(ws_, cs);
        frameSaved_ = false;
        std::optional<GuidedFrame> guided;
        if (r == CameraResult::Ok && !st_.abort && guidedExposure()) {
            // The main camera's guide frames land in the raw frame during the exposure.
            saveFrame();
            guided.emplace(p_, view_, r_, ms_);
            const GuidedStart start = guided->begin();
            if (start == GuidedStart::Failed) {
                p_.guiding->abandon();
                return notNew(endCommand());
            }
            r = guided->transfers();
        }
        // A press before the exposure began leaves nothing to wait for.
        if (r == CameraResult::Ok && !st_.abort)
            r = waitExposure(p_, view_, r_.exposure, ms_, r_.mode == ReadoutMode::HighResProgressive,
                             guided ? &*guided : nullptr);
        if (r == CameraResult::Ok && guided) r = guided->transfers();
        if (r != CameraResult::Ok) return notNew(dropFrame(seconds));
        if (st_.abort) return notNew(false);
        if (guided && guided->stopped()) {
            // Self-guiding lost its star or was stopped: the frame is not read.
            p_.guiding->close();
            showMessage(ws_.platform.messenger, msg::kSelfGuidingFailed);
            return notNew(endCommand());
        }

        if (!frameSaved_) saveFrame();
        const ReadoutResult read = guided && guided->firstHalfRead()
                                       ? readOutSelfGuidedFrame(p_, view_, r_, ms_, st_.firstHalfField)
                                       : readOutFrame(p_, view_, r_, ms_);
        if (guided) {
            guided->finish();
            if (guided->starLost()) {
                // The guider lost its star: the shortened frame is kept, and no more are taken.
                out_.guideStarLost = true;
                st_.remainingFrames = 1;
                st_.continuous = false;
            }
        }
        if (!read.complete()) {
            // Half a frame, or stale bytes of a failed transfer, is no image.
            return notNew(read.aborted ? false : dropFrame(seconds));
        }
        ws_.image.binnedFrame = r_.mode == ReadoutMode::Binned2x1 || r_.mode == ReadoutMode::Binned2x2;
        ws_.image.colourImage = false;
        ws_.image.focusMode = false;
        ws_.image.displayNeedsRebuild = true;
        return true;
    }

    // Guiding runs during the exposure when it is armed and the host times
    // the exposure with its pumped wait (seconds and minutes).
    bool guidedExposure() const {
        return p_.guiding != nullptr && exposureTiming(r_.exposure.unit, ms_) == ExposureTiming::HostPumped;
    }

    // The frame as it was, to put back when the new one does not come.
    void saveFrame() {
        copyFrame(ws_.images.rawFrameBuffer, st_.frameBeforeReadout);
        frameSaved_ = true;
    }

    // A frame that is not new: the raw frame is put back as it was.
    bool notNew(bool fresh) {
        if (frameSaved_) copyFrame(st_.frameBeforeReadout, ws_.images.rawFrameBuffer);
        return fresh;
    }

    // Guiding failed: no frame is read and no more are taken.
    bool endCommand() {
        out_.guidingFailed = true;
        st_.remainingFrames = 1;
        st_.continuous = false;
        return false;
    }

    bool dropFrame(double seconds) {
        ++out_.framesDropped;
        if (!st_.continuous && frameInRun_ > 1) p_.files.fits.exposureSeconds -= seconds;
        return false;
    }

    void postProcess() {
        darkSubtracted_ = false;
        if (r_.autoDark) subtractDark();
        if (st_.multiExposureRun && !st_.continuous) combine();
    }

    void subtractDark() {
        const DarkFileResult result = subtractDarkFile(ws_, st_.darkLoaded, r_.darkFileName, st_.darkFileFrame);
        if (result == DarkFileResult::CannotOpen) showMessage(ws_.platform.messenger, msg::kRawFileNotOpened);
        if (result == DarkFileResult::NotKvFile) showMessage(ws_.platform.messenger, msg::kNotAValidRawFile);
        darkSubtracted_ = result == DarkFileResult::Ok;
    }

    void combine() {
        const RunOptions run{r_.average, r_.frames};
        int x = r_.starX, y = r_.starY;
        if (x == 0 && y == 0) {
            const StarMeasurement star =
                measureStar(ws_.images.rawFrameBuffer.data(), ws_.geometry.width, ws_.geometry.height);
            x = star.peakX;
            y = star.peakY;
        }
        const CombineResult result = r_.alternativeCombination ? combineOnProfiles(ws_, st_.profileAlign, run)
                                                               : combineOnStar(ws_, st_.starAlign, p_.stars, run, x, y);
        if (result == CombineResult::Added) return;
        showMessage(ws_.platform.messenger, result == CombineResult::NotAdded ? msg::kEmpty : msg::kNothingToCentreOn);
        st_.remainingFrames = 1;  // the run ends after this frame
    }

    void resetHistoryForFrame() {
        resetHistory(ws_);
        if (darkSubtracted_) appendHistory(ws_, kDarkSubtractedLine);
    }

    void convertToColour() {
        st_.historyResetForFrame = true;
        resetHistoryForFrame();
        convertFrameToColour(p_, r_, view_.colourProgress());
    }

    // The command-line tool's continuous mode ends after a set number of runs:
    // the last frame of the last run is finished as a run without continuous mode.
    void endContinuousAfterLastRun() {
        if (st_.multiExposureRun && st_.continuous && st_.remainingFrames == 0) st_.continuous = false;
        if (st_.continuous && r_.continuousRuns > 0 && out_.runs >= r_.continuousRuns && st_.remainingFrames == 0)
            st_.continuous = false;
    }

    void pauseBetweenRuns() {
        if (timedPause(ws_, 1) == PauseResult::CutShort) {
            st_.continuous = false;
            st_.remainingFrames = 0;
            return;
        }
        if (r_.pauseMinutes < 1) return;
        view_.openProgress("Pause between exposures");
        st_.progressPosition = 0;
        Clock& clock = ws_.platform.clock;
        const std::uint32_t total = static_cast<std::uint32_t>(r_.pauseMinutes) * 60000u;
        const std::uint32_t start = clock.milliseconds();
        st_.exposureEnd = start + total;
        std::uint32_t nextStep = start + total / kPauseSixteenths;
        for (;;) {
            pollAcquisitionPump(p_);  // a press moves the end mark to now
            const std::uint32_t now = clock.milliseconds();
            if (!tickBefore(now, st_.exposureEnd)) break;
            if (!tickBefore(now, nextStep)) {
                nextStep += total / kPauseSixteenths;
                st_.progressPosition += kProgressFull / kPauseSixteenths;
                view_.setProgressPosition(st_.progressPosition);
            }
            std::uint32_t sleep = std::min<std::uint32_t>(st_.exposureEnd - now, 50);
            if (tickBefore(now, nextStep)) sleep = std::min(sleep, nextStep - now);
            clock.sleepMs(std::max<std::uint32_t>(sleep, 1));
        }
    }

    void finishFrame() {
        p_.files.exposureEnd = p_.wallClock();
        if (!st_.historyResetForFrame) resetHistoryForFrame();
        st_.historyResetForFrame = false;
        view_.setWaitCursor(false);
        view_.redraw();
        FrameReport report;
        report.run = out_.runs;
        report.frame = frameInRun_;
        report.mode = r_.mode;
        report.exposureMs = ms_;
        report.exposureSeconds = p_.files.fits.exposureSeconds;
        report.star = measureStar(ws_.images.rawFrameBuffer.data(), ws_.geometry.width, ws_.geometry.height);
        if (r_.autoSave) {
            const AutosaveOutcome saved = autosaveFrame(p_, view_);
            report.savedFile = saved.fileText;
            report.savedPath = saved.path;
            report.saveFailed = saved.result != AutosaveResult::Saved;
        }
        ++out_.framesFinished;
        view_.frameFinished(report);
    }

    AcquisitionParts& p_;
    const AcquisitionRequest& r_;
    AcquisitionView& view_;
    CoreWorkspace& ws_;
    AcquisitionState& st_;
    const std::int64_t ms_;
    AcquisitionOutcome out_;
    int frameInRun_ = 0;
    bool darkSubtracted_ = false;
    bool lastFresh_ = false;
    bool frameSaved_ = false;
};

}  // namespace

AcquisitionOutcome runAcquisition(AcquisitionParts& parts, const AcquisitionRequest& request, AcquisitionView& view) {
    return Loop(parts, request, view).run();
}

}  // namespace vesperin
