#pragma once
// Everything the camera link owns for the life of the process: the USB access
// layer, the link state, the camera state and the dark frames. The program's
// composition root makes it with the USB layer it chose and hands it over;
// nothing here chooses or makes a device.

#include <memory>

#include "camera/camera_state.h"
#include "camera/usb_backend.h"
#include "camera/usb_link.h"
#include "core/core_workspace.h"
#include "core/image_model.h"

namespace vesperin {

struct CameraSystem {
    CameraSystem();
    // No backend: the program runs without USB access and finds no camera.
    std::unique_ptr<UsbBackend> backend;
    UsbLink link;
    CameraState state;
    ExposureOptions options;
    Plane16 darkFrame;       // "Take Dark Frame" of the camera dialog, 752 x 580
    Plane16 guiderDark;      // the guider dark frame, 500 x 290
    Plane16 guiderScratch;   // the noise filter's result before it is copied back
};

// Puts a USB layer behind the link (the composition root's choice, a test's
// scripted backend). Any open link is closed first.
void setUsbBackend(CameraSystem& cs, std::unique_ptr<UsbBackend> backend);

// The exit command: closes the link if it is open.
void closeCameraLink(CameraSystem& cs);

enum class CameraOpenResult { Open, NotFound };

// What the camera commands do first: when no box is open yet, run discovery
// and report "Sorry, No camera found on USB" when there is none; after a
// discovery made for the main camera, ask the camera model.
CameraOpenResult openCameraLink(CoreWorkspace& ws, CameraSystem& cs, bool mainCamera);

}  // namespace vesperin
