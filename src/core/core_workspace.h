#pragma once
// The state that every layer shares: the platform, the image arrays and their
// flags, the settings record, the display state and the run flags. The
// subsystems' own state sits beside it in the Workspace assembly above them.

#include "core/display_state.h"
#include "core/image_model.h"
#include "core/platform.h"
#include "core/run_flags.h"
#include "core/settings_record.h"

namespace vesperin {

struct CoreWorkspace {
    explicit CoreWorkspace(Platform platform) : platform(platform) {}
    CoreWorkspace(const CoreWorkspace&) = delete;
    CoreWorkspace& operator=(const CoreWorkspace&) = delete;

    Platform platform;
    ImageArrays images;
    ImageState image;
    ImageGeometry geometry;
    SettingsRecord settings;
    DisplayState display;
    RunFlags runFlags;
};

// `set geometry`: the geometry record from the readout mode.
void setGeometry(CoreWorkspace& ws);
// `take undo copy`: the raw frame into the undo buffer; the colour undo copy is no longer valid.
void takeUndoCopy(CoreWorkspace& ws);
// `copy frame`: 436,160 elements from one 16-bit array to another.
void copyFrame(const Plane16& source, Plane16& destination);
// The start-up test image: ramps in the raw, scratch, undo and first guide frame.
void writeStartupImage(CoreWorkspace& ws);

}  // namespace vesperin
