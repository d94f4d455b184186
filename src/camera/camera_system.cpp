/*
 * Handles the backend swap, link shutdown and on-demand discovery for the shared CameraSystem;
 * openCameraLink is the entry every camera command takes.
 */
#include "camera/camera_system.h"

#include "camera/camera_operations.h"
#include "core/messages.h"

namespace vesperin {

CameraSystem::CameraSystem()
    : darkFrame(kFullPixels), guiderDark(kGuiderPixels), guiderScratch(kGuiderPixels) {}

void setUsbBackend(CameraSystem& cs, std::unique_ptr<UsbBackend> backend) {
    // The old backend closes the link before it is replaced, and clearing cameraFound makes the
    // next openCameraLink rediscover.
    if (cs.backend) closeLink(cs.link, *cs.backend);
    cs.link.cameraFound = false;
    cs.backend = std::move(backend);
}

void closeCameraLink(CameraSystem& cs) {
    if (cs.backend) closeLink(cs.link, *cs.backend);
}

CameraOpenResult openCameraLink(CoreWorkspace& ws, CameraSystem& cs, bool mainCamera) {
    if (cs.link.cameraFound && cs.backend) return CameraOpenResult::Open;
    if (cs.backend) discoverBox(cs.link, *cs.backend, ws.settings, ws.platform.messenger);
    if (!cs.backend || !cs.link.cameraFound) {
        showMessage(ws.platform.messenger, kCallerTextMessage, "Sorry, No camera found on USB");
        return CameraOpenResult::NotFound;
    }
    // The model query's result is not checked; discovery alone decides Open.
    if (mainCamera) queryCameraModel(ws, cs);
    return CameraOpenResult::Open;
}

}  // namespace vesperin
