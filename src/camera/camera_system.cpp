#include "camera/camera_system.h"

#include <cstdlib>
#include <string_view>

#include "camera/camera_operations.h"
#include "camera/usb_factory.h"
#include "core/messages.h"

namespace vesperin {

CameraSystem::CameraSystem()
    : darkFrame(kFullPixels, 0), guiderDark(kGuiderPixels, 0), guiderScratch(kGuiderPixels, 0) {}

bool simulatorRequestedByEnvironment() {
    const char* v = std::getenv("VESPERIN_SIMULATOR");
    return v && *v && std::string_view(v) != "0";
}

CameraSystem& cameraSystem(Workspace& ws) {
    if (!ws.camera) ws.camera = std::make_shared<CameraSystem>();
    if (!ws.camera->backend)
        ws.camera->backend = makeUsbBackend(simulatorRequestedByEnvironment(), sim::SimulatorConfig{}, ws.platform.clock);
    return *ws.camera;
}

void setUsbBackend(Workspace& ws, std::unique_ptr<UsbBackend> backend) {
    if (!ws.camera) ws.camera = std::make_shared<CameraSystem>();
    CameraSystem& cs = *ws.camera;
    if (cs.backend) closeLink(cs.link, *cs.backend);
    cs.link.cameraFound = false;
    cs.backend = std::move(backend);
}

void closeCameraLink(Workspace& ws) {
    if (ws.camera && ws.camera->backend) closeLink(ws.camera->link, *ws.camera->backend);
}

}  // namespace vesperin

namespace vesperin {

CameraOpenResult openCameraLink(Workspace& ws, bool mainCamera) {
    CameraSystem& cs = cameraSystem(ws);
    if (cs.link.cameraFound) return CameraOpenResult::Open;
    discoverBox(cs.link, *cs.backend, ws.settings, ws.platform.messenger);
    if (!cs.link.cameraFound) {
        showMessage(ws.platform.messenger, kCallerTextMessage, "Sorry, No camera found on USB");
        return CameraOpenResult::NotFound;
    }
    if (mainCamera) queryCameraModel(ws);
    return CameraOpenResult::Open;
}

}  // namespace vesperin
