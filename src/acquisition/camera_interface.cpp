/*
 * Handles the camera interface command around its dialog. The first step resets the run flags,
 * fills in the default calibration file names and opens the camera link if none is found. The
 * second step fixes the exposure time and readout mode before the run, setting the geometry and
 * title.
 */
#include "acquisition/camera_interface.h"

#include <filesystem>

#include "acquisition/exposure_wait.h"
#include "core/messages.h"
#include "core/settings_record.h"

namespace vesperin {

CameraInterfaceStart beginCameraInterface(AcquisitionParts& parts) {
    CoreWorkspace& ws = parts.ws;
    parts.state.abort = false;
    parts.state.continuous = false;
    // Names that are already set are kept; only empty ones take the defaults.
    if (parts.files.darkFrameFile.empty()) parts.files.darkFrameFile = kDefaultDarkFile;
    if (parts.state.flatFieldFile.empty()) parts.state.flatFieldFile = kDefaultFlatFile;
    if (!parts.camera.link.cameraFound) {
        std::error_code ec;
        // The error_code overload reports a missing or unreadable path by returning false instead
        // of throwing, so either case just shows the message.
        if (!std::filesystem::exists(ws.platform.paths.map(kSettingsFile), ec))
            showMessage(ws.platform.messenger, msg::kSettingsNotLoaded);
        if (openCameraLink(ws, parts.camera, true) != CameraOpenResult::Open) return CameraInterfaceStart::NoCamera;
    }
    parts.camera.options.numberOfExposures = 1;
    return CameraInterfaceStart::Ready;
}

AcquisitionRequest prepareAcquisition(AcquisitionParts& parts, AcquisitionRequest request, AcquisitionView& view) {
    CoreWorkspace& ws = parts.ws;
    const std::int64_t ms = exposureMilliseconds(request.exposure.unit, request.exposure.count, true);
    parts.camera.state.exposureTimeMs = ms;
    // Progressive mode needs the exposure to last at least the readout time. For example, a 200 ms
    // exposure with a 300 ms readout runs as Interlaced instead.
    if (request.mode == ReadoutMode::HighResProgressive && ms < parts.camera.state.readoutTimeMs)
        request.mode = ReadoutMode::HighResInterlaced;
    if (parts.guiding != nullptr && parts.guiding->kind() == ExposureGuidingKind::SelfGuiding &&
        exposureTiming(request.exposure.unit, ms) == ExposureTiming::HostPumped)
        request.mode = ReadoutMode::HighResInterlaced;
    // The mode is stored before setGeometry because the image geometry follows the mode.
    ws.image.readoutMode = request.mode;
    setGeometry(ws);
    view.setWaitCursor(true);
    ws.image.imageName = kCameraImageTitle;
    return request;
}

}  // namespace vesperin
