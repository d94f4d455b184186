#pragma once
// The program's whole state, assembled above the subsystems: the state every
// layer shares (CoreWorkspace) and each subsystem's own. The application (or
// a test, or a command of the command-line tool) makes one and passes it, or
// the parts an operation needs, by reference.

#include "acquisition/acquisition_request.h"
#include "acquisition/acquisition_state.h"
#include "camera/camera_system.h"
#include "core/core_workspace.h"
#include "files/files_state.h"
#include "guiding/guide_star_state.h"
#include "guiding/guiding_state.h"
#include "telescope/telescope_link.h"

namespace vesperin {

struct Workspace : CoreWorkspace {
    explicit Workspace(Platform platform) : CoreWorkspace(platform) {}

    FilesState files;          // FITS fields, hot pixel map settings, what the file dialogs remember
    GuideStarState guideStar;  // picked stars, centres, pick modes
    CameraSystem camera;       // the USB link, the camera state and dark frames; no USB layer until one is installed
    ColourSynthesisSession colourSynthesis;  // what Synthesize Colour remembers between runs (the daylight option)
    AcquisitionState acquisition;  // the acquisition loop's run state and its dark frame file buffer
    TelescopeLink telescope{*this, camera};  // the serial link to mount, AO unit and accessory; the guide port
    GuidingState guiding;      // trainings' Latest values, the guiding run in progress
};

// The parts of the workspace the acquisition loop works on.
inline AcquisitionParts acquisitionParts(Workspace& ws, WallClock wallClock = systemWallClock) {
    return AcquisitionParts{ws, ws.camera, ws.files, ws.guideStar, ws.acquisition, ws.colourSynthesis, std::move(wallClock)};
}

// The parts of the workspace that training and guiding work on.
inline GuidingParts guidingParts(Workspace& ws) {
    return GuidingParts{ws, ws.camera, ws.guideStar, ws.telescope, ws.guiding};
}

}  // namespace vesperin
