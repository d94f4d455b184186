#pragma once
// Picking the guide star (main window, camera dialog preview, guider dialog)
// and the focus frame centre.

#include <string>

#include "camera/camera_state.h"
#include "core/core_workspace.h"
#include "stars/find_centre.h"
#include "guiding/guide_star_state.h"

namespace vesperin {

enum class PickOutcome {
    Picked,      // the star was centred and stored (a message shows the position)
    Refused,     // the click was outside the pickable area; picking stays on
    NotPicking,  // no pick mode was active: the click means nothing
    FocusSet,    // the focus frame corner was set from the click
    NotCentred,  // no centring pass found a star (find centre said why); the guide star is unchanged
};

struct PickResult {
    PickOutcome outcome = PickOutcome::NotPicking;
    // How far the star moved from the click in the centring passes: the cursor follows it.
    int cursorDx = 0, cursorDy = 0;
};

// "x position = %5d\ny position = %5d"
std::string positionText(int x, int y);

// Command 16: toggles guide-star picking; turning it on takes the working
// radius from the mask radius. Returns the new state.
bool toggleGuideStarPicking(CoreWorkspace& ws, GuideStarState& state);
// Command 19: the next click in the main window sets the focus frame centre.
void startFocusCentrePicking(GuideStarState& state);
// Command 20.
void defaultFocusFrameCentre(CameraState& camera);

// A left click in the main window while guide-star or focus-centre picking is on.
PickResult pickInMainWindow(CoreWorkspace& ws, GuideStarState& state, CameraState& camera, int x, int y);

// Sets the focus frame corner (the camera's focus frame origin, where the
// sub-frame read takes it from) from a click and shows the centre it gives.
void setFocusFrameCentre(CoreWorkspace& ws, CameraState& camera, int x, int y);

// A click in the camera dialog's preview (the frame at half size, 376 x 290,
// drawn at client (14, 90)).
PickResult pickInCameraPreview(CoreWorkspace& ws, GuideStarState& state, const std::uint16_t* preview, int x, int y);

// A click in the guider dialog (the guider frame drawn at client (10, 45)).
PickResult pickInGuiderDialog(CoreWorkspace& ws, GuideStarState& state, const std::uint16_t* guiderFrame, int x, int y);

}  // namespace vesperin
