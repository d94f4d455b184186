#pragma once
// Training and guiding from the main window's menu: Train Auto-Guiding (126)
// on the main camera's guiding frame, and Start Auto-Guiding (125) with the
// "Guiding Info" window while it runs.

#include "ui/app_context.h"
#include "ui/command_map.h"

namespace vesperin::ui {

void registerGuidingRunCommands(CommandMap& commands, AppContext& app);

}  // namespace vesperin::ui
