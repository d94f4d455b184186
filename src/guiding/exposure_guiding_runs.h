#pragma once
// Guiding during a main-camera exposure with the guide runs: the exposure
// driver's steps carried out by self-guiding on the main camera's guiding
// frame or by guider guiding, shown in a guide view (the "Guiding Info" or
// "AutoGuider Camera Guiding" window, or nothing for the command-line tool).

#include <memory>
#include <optional>

#include "acquisition/exposure_guiding.h"
#include "camera/camera_system.h"
#include "guiding/guide_camera.h"
#include "guiding/guide_runs.h"

namespace vesperin {

// Which guiding an armed exposure runs ("Selfguide Next Image" in the camera
// dialog arms it): the guider camera when a guide star has been picked in the
// guider dialog (the guider then sees the sky next to the image and is the
// better guide), else self-guiding on the main camera's picked star. None
// when guiding during the exposure is not armed.
std::optional<ExposureGuidingKind> exposureGuidingChoice(const ExposureOptions& options, const GuideStarState& stars);

class ExposureGuideRuns : public ExposureGuiding {
public:
    // The arming itself (the camera dialog's) is left alone until guiding
    // fails or the user aborts; guider guiding marks the guiding state while
    // it runs during the exposures, so that nothing else starts guiding.
    ExposureGuideRuns(GuidingParts parts, GuideView& view, ExposureGuidingKind kind);

    ExposureGuidingKind kind() const override { return kind_; }
    void showCaption(const std::string& caption) override;
    GuidingStep start() override;
    GuidingStep pass(bool darkFrame) override;
    void switchGuidingFrame(bool darkFrame) override;
    void close() override;
    void abandon() override;
    void restore() override;

private:
    void open();

    GuidingParts parts_;
    GuideView& view_;
    const ExposureGuidingKind kind_;
    std::unique_ptr<GuideCamera> guider_;
    bool windowOpen_ = false;
    bool guiderRunning_ = false;
    bool selfGuidingStarted_ = false;  // the measured centre to put back was kept
};

}  // namespace vesperin
