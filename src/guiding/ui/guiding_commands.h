#pragma once
// Guide-star picking in the main window: Pick Guide Star (16), Focus Frame
// Centre (19) and Default Focus Frame Centre (20). The picked star lives in
// the workspace (guideStar), the focus frame corner in the camera state.

#include "ui/app_context.h"
#include "ui/command_map.h"

namespace vesperin::ui {

void registerGuidingCommands(CommandMap& commands, AppContext& app);

}  // namespace vesperin::ui
