#include "guiding/exposure_guiding_runs.h"

#include "guiding/guide_star_state.h"
#include "guiding/star_pick.h"

namespace vesperin {

std::optional<ExposureGuidingKind> exposureGuidingChoice(const ExposureOptions& options, const GuideStarState& stars) {
    if (!options.guidingDuringExposure) return std::nullopt;
    return stars.guiderStarPicked ? ExposureGuidingKind::GuiderCamera : ExposureGuidingKind::SelfGuiding;
}

ExposureGuideRuns::ExposureGuideRuns(GuidingParts parts, GuideView& view, ExposureGuidingKind kind)
    : parts_(parts), view_(view), kind_(kind) {}

void ExposureGuideRuns::open() {
    if (windowOpen_) return;
    windowOpen_ = true;
    view_.openGuidingInfo();
}

void ExposureGuideRuns::showCaption(const std::string& caption) {
    open();
    parts_.guiding.caption = caption;
    view_.setCaption(caption);
}

GuidingStep ExposureGuideRuns::start() {
    open();
    if (kind_ == ExposureGuidingKind::SelfGuiding) {
        // The first half's guide frames come from the second field: the
        // first integrates the image until it is read at half time.
        parts_.guiding.selfGuidingOddField = false;
        selfGuidingStarted_ = true;
        return startSelfGuiding(parts_, view_) ? GuidingStep::Going : GuidingStep::Stopped;
    }
    // The guider keeps its star from frame to frame: it starts once.
    if (guiderRunning_) return GuidingStep::Going;
    guider_ = makeGuiderCamera(parts_);
    guiderRunning_ = startGuiderGuiding(parts_, view_, *guider_);
    parts_.guiding.guiderGuidingActive = guiderRunning_;
    parts_.guiding.guiderDuringExposure = guiderRunning_;
    return guiderRunning_ ? GuidingStep::Going : GuidingStep::Stopped;
}

GuidingStep ExposureGuideRuns::pass(bool darkFrame) {
    bool going = false;
    if (kind_ == ExposureGuidingKind::SelfGuiding) {
        // The pass reads its guide frame in any case and corrects only a light frame.
        ExposureOptions& options = parts_.camera.options;
        const bool wasDark = options.takingDarkFrame;
        options.takingDarkFrame = darkFrame;
        going = selfGuidingPass(parts_, view_);
        options.takingDarkFrame = wasDark;
    } else {
        // The "Stop Guiding" button of the guider's window ends guiding as a lost star does.
        going = guiderRunning_ && guiderGuidingPass(parts_, view_, *guider_) && !view_.stopRequested();
        guiderRunning_ = going;
        parts_.guiding.guiderGuidingActive = going;
        parts_.guiding.guiderDuringExposure = going;
    }
    return going ? GuidingStep::Going : GuidingStep::Stopped;
}

void ExposureGuideRuns::switchGuidingFrame(bool darkFrame) {
    if (kind_ != ExposureGuidingKind::SelfGuiding) return;
    ExposureOptions& options = parts_.camera.options;
    const bool wasDark = options.takingDarkFrame;
    options.takingDarkFrame = darkFrame;
    vesperin::switchGuidingFrame(parts_, view_);
    options.takingDarkFrame = wasDark;
}

void ExposureGuideRuns::close() {
    if (!windowOpen_) return;
    windowOpen_ = false;
    view_.closeGuidingInfo();
}

void ExposureGuideRuns::abandon() {
    close();
    parts_.camera.options.guidingDuringExposure = false;
    GuidingState& g = parts_.guiding;
    g.selfGuidingArmed = false;
    g.guiderDuringExposure = false;
    g.guidingActive = false;
    g.guiderGuidingActive = false;
    guiderRunning_ = false;
}

void ExposureGuideRuns::restore() {
    close();
    GuidingState& g = parts_.guiding;
    g.firstPass = true;
    g.lost = false;
    g.guidingActive = false;
    g.guiderGuidingActive = false;
    g.guiderDuringExposure = false;
    g.run = GuideRunKind::None;
    if (selfGuidingStarted_) {
        // The guiding frame was placed around the star: the main camera's
        // input and its measured centre go back to what they were.
        parts_.stars.mainCentre = g.keptCentre;
        parts_.stars.guidingFrameActive = false;
        defaultFocusFrameCentre(parts_.camera.state);
    }
}

}  // namespace vesperin
