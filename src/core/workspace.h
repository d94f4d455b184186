#pragma once
// The process-wide state of the program, gathered in one object that the
// application (or a test) creates once and passes to the operations.

#include "core/display_state.h"
#include "core/image_model.h"
#include "core/platform.h"
#include "core/run_flags.h"
#include "core/settings_record.h"
#include "files/files_state.h"
#include "guiding/guide_star_state.h"

#include <memory>

namespace vesperin {

struct CameraSystem;  // camera/camera_system.h: the USB link and the camera state

struct Workspace {
    explicit Workspace(Platform platform) : platform(platform) {}
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    Platform platform;
    ImageArrays images;
    ImageState image;
    ImageGeometry geometry;
    SettingsRecord settings;
    DisplayState display;
    RunFlags runFlags;
    FilesState files;          // FITS fields, hot pixel map settings, what the file dialogs remember
    GuideStarState guideStar;  // picked stars, centres, pick modes, the focus frame corner
    // Made on first use by cameraSystem() (camera/camera_system.h); shared_ptr so
    // that core needs no camera header to destroy it.
    std::shared_ptr<CameraSystem> camera;
};

// `set geometry`: the geometry record from the readout mode.
void setGeometry(Workspace& ws);
// `take undo copy`: the raw frame into the undo buffer; the colour undo copy is no longer valid.
void takeUndoCopy(Workspace& ws);
// `copy frame`: 436,160 elements from one 16-bit array to another.
void copyFrame(const Plane16& source, Plane16& destination);
// The start-up test image: ramps in the raw, scratch, undo and first guide frame.
void writeStartupImage(Workspace& ws);

}  // namespace vesperin
