/*
 * Puts the guider and the main camera's guiding frame behind one GuideCamera interface, so
 * training and guiding can expose, find the star and read its centre without knowing which head
 * they drive. Each camera reads its frame, centre and picked star through its GuidingParts, so the
 * centre a findCentre call leaves is what centre() returns next. centreStar uses only that
 * interface, calling findCentre over and over and reading centre() after each call.
 */
#include "guiding/guide_camera.h"

#include "camera/camera_system.h"
#include "camera/exposure_routines.h"
#include "core/messages.h"
#include "guiding/guide_star_state.h"
#include "guiding/guider_bitmap.h"
#include "guiding/guiding_frame.h"

namespace vesperin {

namespace {

class GuiderCamera : public GuideCamera {
public:
    explicit GuiderCamera(GuidingParts parts) : p_(parts) {}
    CameraHead head() const override { return CameraHead::Guider; }

    bool expose() override {
        // The guider exposes with its own unit and count from the camera state, not with the guide
        // exposure that the guiding frame uses.
        const CameraResult r =
            guiderExposure(p_.ws, p_.camera, ExposureSetting{p_.camera.state.guiderUnit, p_.camera.state.guiderCount});
        // Every guider frame is autosaved as the bitmap the guider dialogs paint.
        if (int message = bitmapFailureMessage(writeGuiderBitmap(p_.ws, p_.camera.options)))
            showMessage(p_.ws.platform.messenger, message);
        // A failed bitmap write shows its message but does not fail the exposure; only the
        // transfer result decides.
        return r == CameraResult::Ok;
    }
    CentreResult findCentre(PixelPoint at) override {
        return guiderFindCentre(p_.ws, p_.stars, at.x, at.y, frame().data, p_.stars.workingSearchRadius);
    }
    const StarCentre& centre() const override { return p_.stars.guiderCentre; }
    FrameView frame() const override {
        const Plane16& image = p_.ws.images.guideFrameBuffers[static_cast<std::size_t>(p_.camera.options.guiderImageIndex)];
        return {image.data(), kGuiderWidth, kGuiderHeight};
    }
    PixelPoint pickedStar() const override { return {p_.stars.guiderStarX, p_.stars.guiderStarY}; }
    bool starPicked() const override { return p_.stars.guiderStarPicked; }

private:
    GuidingParts p_;
};

// The main camera's guiding frame: a 128 x 128 focus sub-frame whose corner
// is placed around the picked star when the camera is made.
class GuidingFrameCamera : public GuideCamera {
public:
    explicit GuidingFrameCamera(GuidingParts parts) : p_(parts) {
        // The frame is placed only here: its origin goes into the focus frame position that focus
        // exposures read. The camera must therefore be made before expose is called.
        placement_ = placeGuidingFrame({p_.stars.guideStarX, p_.stars.guideStarY});
        p_.camera.state.focusFrameX = placement_.origin.x;
        p_.camera.state.focusFrameY = placement_.origin.y;
        p_.guiding.guidingFrameOrigin = placement_.origin;
        p_.stars.guidingFrameActive = true;
    }
    CameraHead head() const override { return CameraHead::Main; }

    bool expose() override {
        return focusExposure(p_.ws, p_.camera, exposureSettingFor(p_.guiding.guideExposureMs)) == CameraResult::Ok;
    }
    CentreResult findCentre(PixelPoint at) override {
        return mainFindCentreIn(p_.ws, p_.stars, at.x, at.y, frame(), p_.stars.workingSearchRadius, true);
    }
    const StarCentre& centre() const override { return p_.stars.mainCentre; }
    FrameView frame() const override { return {p_.ws.images.rawFrameBuffer.data(), kFocusSize, kFocusSize}; }
    PixelPoint pickedStar() const override { return placement_.star; }
    bool starPicked() const override { return p_.stars.starPicked; }

private:
    GuidingParts p_;
    GuidingFramePlacement placement_;
};

}  // namespace

bool centreStar(GuideCamera& camera, PixelPoint start, PixelPoint secondOffset, PixelPoint& found) {
    constexpr int kMoreCentrings = 4;
    // This first call's result is not checked, because it only brings the search onto the star;
    // its centre seeds the second call.
    camera.findCentre(start);
    const StarCentre first = camera.centre();
    if (centreCode(camera.findCentre({first.x + secondOffset.x, first.y + secondOffset.y})) != 0) return false;
    found = {camera.centre().x, camera.centre().y};
    // Example: a first centre at (103, 51) with no offset, and a second call finding (104, 51).
    // The next call finds (104, 51) again, so the loop stops on its first turn. A star still
    // moving after four more calls still returns true.
    for (int more = 0; more < kMoreCentrings; ++more) {
        const PixelPoint at = found;
        if (centreCode(camera.findCentre(at)) != 0) return false;
        found = {camera.centre().x, camera.centre().y};
        // Only whole pixels are compared, so the tenths may still differ when the loop stops.
        if (found.x == at.x && found.y == at.y) break;
    }
    return true;
}

std::unique_ptr<GuideCamera> makeGuiderCamera(GuidingParts parts) { return std::make_unique<GuiderCamera>(parts); }

std::unique_ptr<GuideCamera> makeGuidingFrameCamera(GuidingParts parts) {
    return std::make_unique<GuidingFrameCamera>(parts);
}

}  // namespace vesperin
