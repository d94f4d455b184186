#include "guiding/star_pick.h"

#include <cstdio>

#include "core/messages.h"

namespace vesperin {

namespace {

constexpr int kCentringPasses = 3;
constexpr int kGuideStarExtraMargin = 25;

void showText(CoreWorkspace& ws, const std::string& text) { showMessage(ws.platform.messenger, kCallerTextMessage, text); }

// Three passes of main find centre, each from the centre the last one found.
// A pass that finds nothing leaves the position where it is: the stored
// centre then still belongs to an earlier measurement (another star, or a
// focus or guiding frame) and must not be taken for this one.
struct Centring {
    bool failed = false;  // a pass returned 1; the passes stopped there
    bool measured = false;  // at least one pass stored a centre of this pick
};

// Three centring passes of one head's find centre, each from the centre the last one found.
Centring centreThreeTimes(CoreWorkspace& ws, GuideStarState& state, CameraHead head, FrameView frame, int& x, int& y,
                          int r, bool mainWindow) {
    Centring c;
    for (int pass = 0; pass < kCentringPasses; ++pass) {
        const CentreResult result = mainWindow ? mainFindCentre(ws, state, x, y, frame.data, r)
                                               : findCentreOn(head, ws, state, x, y, frame, r);
        if (centreCode(result) == 1) {
            c.failed = true;
            return c;
        }
        if (result != CentreResult::Measured) continue;
        c.measured = true;
        x = centreOf(state, head).x;
        y = centreOf(state, head).y;
    }
    return c;
}

// A camera dialog's image: whose frame it is and where its corner is drawn in the dialog.
struct DialogImage {
    CameraHead head;
    int left, top;
    FrameView frame;
};

// A click on a dialog's image: refused outside the image (less the search
// radius), else the star centred there; a pick whose passes all ran marks the
// star picked.
PickOutcome pickInDialogImage(CoreWorkspace& ws, GuideStarState& state, const DialogImage& image, int x, int y) {
    const int r = state.workingSearchRadius;
    if (x < r + image.left || x > image.left + image.frame.width - r || y < r + image.top ||
        y > image.top + image.frame.height - r) {
        showMessage(ws.platform.messenger, msg::kOutsideImageArea);
        return PickOutcome::Refused;
    }
    int cx = x - image.left, cy = y - image.top;
    const Centring centring = centreThreeTimes(ws, state, image.head, image.frame, cx, cy, r, false);
    if (!centring.measured) return PickOutcome::NotCentred;
    if (!centring.failed) state.starPicked = true;
    return PickOutcome::Picked;
}

// The picked star's place, and the message that shows it.
void storePick(CoreWorkspace& ws, int& starX, int& starY, int x, int y) {
    starX = x;
    starY = y;
    showText(ws, positionText(x, y));
}

}  // namespace

std::string positionText(int x, int y) {
    char text[64];
    std::snprintf(text, sizeof text, "x position = %5d\ny position = %5d", x, y);
    return text;
}

bool toggleGuideStarPicking(CoreWorkspace& ws, GuideStarState& state) {
    state.pickingGuideStar = !state.pickingGuideStar;
    if (state.pickingGuideStar) state.workingSearchRadius = ws.settings.starMaskRadius;
    return state.pickingGuideStar;
}

void startFocusCentrePicking(GuideStarState& state) { state.pickingFocusCentre = true; }

void defaultFocusFrameCentre(CameraState& camera) {
    camera.focusFrameX = kDefaultFocusFrameX;
    camera.focusFrameY = kDefaultFocusFrameY;
}

void setFocusFrameCentre(CoreWorkspace& ws, CameraState& camera, int x, int y) {
    const int column = x <= 66 ? 3 : x < 687 ? x - 64 : 686;
    int row = y / 2;
    row = row <= 64 ? 1 : row < 227 ? row - 64 : 226;
    camera.focusFrameX = column;
    camera.focusFrameY = row;
    showText(ws, positionText(column + 64, row * 2 + 128));
}

PickResult pickInMainWindow(CoreWorkspace& ws, GuideStarState& state, CameraState& camera, int x, int y) {
    PickResult result;
    if (!state.pickingGuideStar && !state.pickingFocusCentre) return result;
    if (state.pickingFocusCentre) {
        // Focus-centre picking is one click; it skips the margin test.
        state.pickingFocusCentre = false;
        setFocusFrameCentre(ws, camera, x, y);
        result.outcome = PickOutcome::FocusSet;
        return result;
    }
    const int r = state.workingSearchRadius;
    const int m = r + kGuideStarExtraMargin;
    if (x < m || x > 751 - m || y < m || y > 579 - m) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "Sorry, outside suitable area - try again\n\nx position = %5d\ny position = %5d,%7d,%7d,%7d", x,
                      y, r, kGuideStarExtraMargin, static_cast<int>(ws.settings.starMaskRadius));
        showText(ws, text);
        result.outcome = PickOutcome::Refused;
        return result;
    }
    int cx = x, cy = y;
    const FrameView frame{ws.images.rawFrameBuffer.data(), kFullWidth, kFullHeight};
    const Centring centring = centreThreeTimes(ws, state, CameraHead::Main, frame, cx, cy, r, true);
    if (!centring.measured) {
        result.outcome = PickOutcome::NotCentred;
        return result;
    }
    if (!centring.failed) state.starPicked = true;
    result.cursorDx = cx - x;
    result.cursorDy = cy - y;
    storePick(ws, state.guideStarX, state.guideStarY, state.mainCentre.x, state.mainCentre.y);
    result.outcome = PickOutcome::Picked;
    return result;
}

PickResult pickInCameraPreview(CoreWorkspace& ws, GuideStarState& state, const std::uint16_t* preview, int x, int y) {
    const DialogImage image{CameraHead::Main, 14, 90, {preview, kBinnedWidth, kBinnedHeight}};
    PickResult result{pickInDialogImage(ws, state, image, x, y)};
    // The preview is the frame at half size.
    if (result.outcome == PickOutcome::Picked)
        storePick(ws, state.guideStarX, state.guideStarY, state.mainCentre.x * 2, state.mainCentre.y * 2);
    return result;
}

PickResult pickInGuiderDialog(CoreWorkspace& ws, GuideStarState& state, const std::uint16_t* guiderFrame, int x, int y) {
    const DialogImage image{CameraHead::Guider, 10, 45, {guiderFrame, kGuiderWidth, kGuiderHeight}};
    PickResult result{pickInDialogImage(ws, state, image, x, y)};
    if (result.outcome == PickOutcome::Picked) {
        storePick(ws, state.guiderStarX, state.guiderStarY, state.guiderCentre.x, state.guiderCentre.y);
        state.pickingOnGuider = false;
        state.guiderStarPicked = true;
    }
    return result;
}

}  // namespace vesperin
