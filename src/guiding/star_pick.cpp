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

Centring centreThreeTimes(CoreWorkspace& ws, GuideStarState& state, FrameView frame, int& x, int& y, int r, bool useView) {
    Centring c;
    for (int pass = 0; pass < kCentringPasses; ++pass) {
        const CentreResult result = useView ? mainFindCentreIn(ws, state, x, y, frame, r)
                                            : mainFindCentre(ws, state, x, y, frame.data, r);
        if (centreCode(result) == 1) {
            c.failed = true;
            return c;
        }
        if (result != CentreResult::Measured) continue;
        c.measured = true;
        x = state.mainCentre.x;
        y = state.mainCentre.y;
    }
    return c;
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
    const Centring centring = centreThreeTimes(ws, state, frame, cx, cy, r, false);
    if (!centring.measured) {
        result.outcome = PickOutcome::NotCentred;
        return result;
    }
    if (!centring.failed) state.starPicked = true;
    result.cursorDx = cx - x;
    result.cursorDy = cy - y;
    state.guideStarX = state.mainCentre.x;
    state.guideStarY = state.mainCentre.y;
    showText(ws, positionText(state.guideStarX, state.guideStarY));
    result.outcome = PickOutcome::Picked;
    return result;
}

PickResult pickInCameraPreview(CoreWorkspace& ws, GuideStarState& state, const std::uint16_t* preview, int x, int y) {
    PickResult result;
    const int r = state.workingSearchRadius;
    if (x < r + 14 || x > 390 - r || y < r + 90 || y > 380 - r) {
        showMessage(ws.platform.messenger, msg::kOutsideImageArea);
        result.outcome = PickOutcome::Refused;
        return result;
    }
    int cx = x - 14, cy = y - 90;
    const FrameView frame{preview, kBinnedWidth, kBinnedHeight};
    const Centring centring = centreThreeTimes(ws, state, frame, cx, cy, r, true);
    if (!centring.measured) {
        result.outcome = PickOutcome::NotCentred;
        return result;
    }
    if (!centring.failed) state.starPicked = true;
    state.guideStarX = state.mainCentre.x * 2;
    state.guideStarY = state.mainCentre.y * 2;
    showText(ws, positionText(state.guideStarX, state.guideStarY));
    result.outcome = PickOutcome::Picked;
    return result;
}

PickResult pickInGuiderDialog(CoreWorkspace& ws, GuideStarState& state, const std::uint16_t* guiderFrame, int x, int y) {
    PickResult result;
    const int r = state.workingSearchRadius;
    if (x < r + 10 || x > 510 - r || y < r + 45 || y > 335 - r) {
        showMessage(ws.platform.messenger, msg::kOutsideImageArea);
        result.outcome = PickOutcome::Refused;
        return result;
    }
    int cx = x - 10, cy = y - 45;
    for (int pass = 0; pass < kCentringPasses; ++pass) {
        guiderFindCentre(ws, state, cx, cy, guiderFrame, r);
        cx = state.guiderCentre.x;
        cy = state.guiderCentre.y;
    }
    state.guiderStarX = state.guiderCentre.x;
    state.guiderStarY = state.guiderCentre.y;
    showText(ws, positionText(state.guiderStarX, state.guiderStarY));
    state.pickingOnGuider = false;
    state.starPicked = true;
    result.outcome = PickOutcome::Picked;
    return result;
}

}  // namespace vesperin
