#pragma once
// Guiding during one frame's exposure: the guiding window and the start of
// guiding after the frame's clears, a guiding pass in every pass of the
// exposure wait and, for self-guiding, the read of the image's field at half
// time and the change of the guiding frame over to it.

#include <cstdint>

#include "acquisition/acquisition_request.h"
#include "acquisition/acquisition_view.h"
#include "acquisition/exposure_wait.h"
#include "camera/camera_operations.h"

namespace vesperin {

inline constexpr const char* kDarkframeCaption = "Guiding Info - Darkframe in Progress";
inline constexpr const char* kCheckingTelescopeCaption = "Guiding Info - Checking Telescope";
inline constexpr const char* kDownloadingImageCaption = "Guiding Info - Downloading Image";

enum class GuidedStart {
    Started,
    Failed,          // guiding could not start: the command ends
    TransferFailed,  // the exposure's fresh clear failed (the link's message was shown)
};

class GuidedFrame : public ExposureWaitPass {
public:
    GuidedFrame(AcquisitionParts& parts, AcquisitionView& view, const AcquisitionRequest& request, std::int64_t ms);

    // After the frame's clears and synchronisation: self-guiding shows its
    // window and, unless the frame is dark, starts on its star; guider guiding
    // starts when it is not running yet. Then the sensor is cleared again, so
    // that the exposure starts with guiding ready.
    GuidedStart begin();
    // One guiding pass, or the half-time read and change of field.
    bool duringWait() override;
    // An exposure wait that ended before the half-time read takes it now and
    // goes on for the second half.
    bool atEnd() override;
    // The frame is over: a light frame's pass count is what the next dark
    // frame's passes are measured against.
    void finish();

    bool selfGuiding() const { return kind_ == ExposureGuidingKind::SelfGuiding; }
    // Self-guiding stopped during the wait: the readout is skipped.
    bool stopped() const { return stopped_; }
    // The guider lost its star: the exposure ended there and is read out.
    bool starLost() const { return lost_; }
    // The first half's field was read (self-guiding): the readout reads the second.
    bool firstHalfRead() const { return halfDone_; }
    // The first failed transfer of the guiding's own reads and clears.
    CameraResult transfers() const { return transfers_; }

private:
    bool halfTime();
    bool passOnce();

    AcquisitionParts& parts_;
    AcquisitionView& view_;
    const AcquisitionRequest& request_;
    ExposureGuiding& guiding_;
    const ExposureGuidingKind kind_;
    const std::int64_t ms_;
    int passes_ = 0;
    bool halfDone_ = false;
    bool stopped_ = false;
    bool lost_ = false;
    CameraResult transfers_ = CameraResult::Ok;
};

}  // namespace vesperin
