#pragma once
// Everything the camera link owns for the life of the process: the USB access
// layer, the link state, the camera state and the dark frames. The workspace
// holds it; cameraSystem() makes it on first use.

#include <memory>

#include "camera/camera_state.h"
#include "camera/usb_backend.h"
#include "camera/usb_link.h"
#include "core/image_model.h"
#include "core/workspace.h"

namespace vesperin {

struct CameraSystem {
    CameraSystem();
    std::unique_ptr<UsbBackend> backend;
    UsbLink link;
    CameraState state;
    ExposureOptions options;
    Plane16 darkFrame;       // "Take Dark Frame" of the camera dialog, 752 x 580
    Plane16 guiderDark;      // the guider dark frame, 500 x 290
    Plane16 guiderScratch;   // the noise filter's result before it is copied back
};

// The camera system of the workspace. Made on first use with the USB layer the
// environment chooses (the simulated box when VESPERIN_SIMULATOR=1, else real hardware).
CameraSystem& cameraSystem(Workspace& ws);

// Chooses the USB layer before the link opens (a test's scripted backend, the
// simulator of --simulator). Any open link is closed first.
void setUsbBackend(Workspace& ws, std::unique_ptr<UsbBackend> backend);

// True when VESPERIN_SIMULATOR is set to anything but "" or "0".
bool simulatorRequestedByEnvironment();

// The exit command: closes the link if it is open.
void closeCameraLink(Workspace& ws);

}  // namespace vesperin

namespace vesperin {

enum class CameraOpenResult { Open, NotFound };

// What the camera commands do first: when no box is open yet, run discovery
// and report "Sorry, No camera found on USB" when there is none; after a
// discovery made for the main camera, ask the camera model.
CameraOpenResult openCameraLink(Workspace& ws, bool mainCamera);

}  // namespace vesperin
