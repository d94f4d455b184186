#pragma once
// The guider camera's commands: AutoGuider Camera (27, CTL+G), which runs
// "Auto Guider Camera Control" and hands over afterwards, and 110, which the
// dialog's "Start Guiding" sends: guider guiding with its guiding display.

#include "ui/app_context.h"
#include "ui/command_map.h"

namespace vesperin::ui {

void registerGuiderCommands(CommandMap& commands, AppContext& app);

}  // namespace vesperin::ui
