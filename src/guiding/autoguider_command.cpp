#include "guiding/autoguider_command.h"

#include "core/messages.h"
#include "core/settings_file.h"
#include "guiding/guider_dialog_model.h"
#include "guiding/guider_preview.h"

namespace vesperin {

AutoGuiderStart beginAutoGuiderCamera(GuidingParts parts) {
    CoreWorkspace& ws = parts.ws;
    parts.guiding.guiderGuidingActive = false;
    parts.camera.options.guiderImageIndex = 0;
    showGuiderBitmap(ws, parts.camera.options);
    if (!parts.camera.link.cameraFound) {
        if (loadSettings(ws.settings, ws.platform) != SettingsResult::Ok)
            showMessage(ws.platform.messenger, msg::kSettingsNotLoaded);
        if (openCameraLink(ws, parts.camera, false) != CameraOpenResult::Open) return AutoGuiderStart::NoCamera;
    }
    // The link follows the settings from its first use in the run; a camera
    // found by another command has not prepared it.
    if (!parts.telescope.prepared) {
        prepareLink(parts.telescope, ws.settings);
        parts.telescope.prepared = true;
    }
    if (ws.settings.driveMethod == DriveMethod::None) {
        showMessage(ws.platform.messenger, kCallerTextMessage, kNoDriveMethodText);
        return AutoGuiderStart::NoDrive;
    }
    return AutoGuiderStart::Ready;
}

}  // namespace vesperin
