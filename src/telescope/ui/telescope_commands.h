#pragma once
// Telescope Control (127): the link prepared on its first use in a run, then
// "ROOK_R7C Move Telescope" for an LX200 mount or "Move Telescope" for the
// guide-port drive.

#include "ui/app_context.h"
#include "ui/command_map.h"

namespace vesperin::ui {

void registerTelescopeCommands(CommandMap& commands, AppContext& app);

}  // namespace vesperin::ui
