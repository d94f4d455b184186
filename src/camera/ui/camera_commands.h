#pragma once
// The camera interface command (12, "VESPERIN_C Camera &Interface", Ctrl+Z):
// the link opened when needed, the camera control dialog, then the
// acquisition or the hand-over to auto-guiding.

#include "ui/app_context.h"
#include "ui/command_map.h"

namespace vesperin::ui {

void registerCameraCommands(CommandMap& commands, AppContext& app);

// "Take Photo" left the dialog: the acquisition loop of the camera interface
// command runs with the dialog's choices, shown in the main window.
void runAcquisitionFromWindow(AppContext& app);

}  // namespace vesperin::ui
