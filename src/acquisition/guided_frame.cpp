#include "acquisition/guided_frame.h"

#include "camera/command_block.h"

namespace vesperin {

GuidedFrame::GuidedFrame(AcquisitionParts& parts, AcquisitionView& view, const AcquisitionRequest& request,
                         std::int64_t ms)
    : parts_(parts), view_(view), request_(request), guiding_(*parts.guiding), kind_(guiding_.kind()), ms_(ms) {}

GuidedStart GuidedFrame::begin() {
    if (selfGuiding()) {
        if (request_.darkFrame) {
            // Nothing to guide on under the cover: the guide frames are read as
            // in a light frame, so that the dark frame matches it.
            guiding_.showCaption(kDarkframeCaption);
        } else {
            guiding_.showCaption(kCheckingTelescopeCaption);
            if (guiding_.start() == GuidingStep::Stopped) return GuidedStart::Failed;
        }
    } else if (guiding_.start() == GuidingStep::Stopped) {
        return GuidedStart::Failed;
    }
    transfers_ = clearCamera(parts_.ws, parts_.camera, kClearFull, kMainCamera);
    return transfers_ == CameraResult::Ok ? GuidedStart::Started : GuidedStart::TransferFailed;
}

bool GuidedFrame::duringWait() {
    const AcquisitionState& st = parts_.state;
    const std::uint32_t now = parts_.ws.platform.clock.milliseconds();
    const std::uint32_t half = st.exposureStart + static_cast<std::uint32_t>(ms_ / 2);
    if (selfGuiding() && !halfDone_ && !tickBefore(now, half)) return halfTime();
    // A dark frame reads half as many guide frames as the light frame before it.
    if (selfGuiding() && request_.darkFrame && passes_ >= st.guidePassesLastFrame / 2) return true;
    return passOnce();
}

bool GuidedFrame::atEnd() { return selfGuiding() && !halfDone_ && !stopped_ && halfTime(); }

bool GuidedFrame::passOnce() {
    ++passes_;
    if (guiding_.pass(request_.darkFrame) == GuidingStep::Going) return true;
    if (selfGuiding()) {
        stopped_ = true;
    } else {
        lost_ = true;
        parts_.state.exposureEnd = parts_.ws.platform.clock.milliseconds();
    }
    return false;
}

bool GuidedFrame::halfTime() {
    CoreWorkspace& ws = parts_.ws;
    CameraSystem& cs = parts_.camera;
    AcquisitionState& st = parts_.state;
    halfDone_ = true;
    transfers_ = clearCamera(ws, cs, kClearKeep, kMainCamera);
    guiding_.showCaption(kDownloadingImageCaption);
    // The guide frames came from the second field so far: the first holds the
    // image of the first half.
    if (transfers_ == CameraResult::Ok) transfers_ = readField(ws, cs, FieldRead{kFieldFirst, false}, ms_);
    if (transfers_ == CameraResult::Ok) transfers_ = synchroniseCamera(ws, cs);
    if (transfers_ != CameraResult::Ok) return false;
    copyFrame(ws.images.rawFrameBuffer, st.firstHalfField);
    guiding_.switchGuidingFrame(request_.darkFrame);
    st.progressPosition = kProgressFull / 2;
    view_.setProgressPosition(st.progressPosition);
    // The second field gets a whole half of its own, however long the read
    // and the change of field took.
    const int steps = progressSteps(request_.exposure);
    const std::uint32_t now = ws.platform.clock.milliseconds();
    st.exposureEnd = now + static_cast<std::uint32_t>(ms_ - ms_ / 2);
    st.nextStep = now + static_cast<std::uint32_t>(ms_ / steps);
    st.nextClear = st.exposureEnd - kLastClearsMs;
    return true;
}

void GuidedFrame::finish() {
    if (selfGuiding() && !request_.darkFrame) parts_.state.guidePassesLastFrame = passes_;
}

}  // namespace vesperin
