#pragma once
// The program's whole state, assembled above the subsystems: the state every
// layer shares (CoreWorkspace) and each subsystem's own. The application (or
// a test, or a command of the command-line tool) makes one and passes it, or
// the parts an operation needs, by reference.

#include "camera/camera_system.h"
#include "core/core_workspace.h"
#include "files/files_state.h"
#include "guiding/guide_star_state.h"
#include "telescope/telescope_link.h"

namespace vesperin {

struct Workspace : CoreWorkspace {
    explicit Workspace(Platform platform) : CoreWorkspace(platform) {}

    FilesState files;          // FITS fields, hot pixel map settings, what the file dialogs remember
    GuideStarState guideStar;  // picked stars, centres, pick modes
    CameraSystem camera;       // the USB link, the camera state and dark frames; no USB layer until one is installed
    TelescopeLink telescope{*this, camera};  // the serial link to mount, AO unit and accessory; the guide port
};

}  // namespace vesperin
