#pragma once
// Guide-star picking in the main window: Pick Guide Star (16), Focus Frame
// Centre (19) and Default Focus Frame Centre (20).

#include <memory>

#include "guiding/guide_star_state.h"
#include "ui/app_context.h"
#include "ui/command_map.h"

namespace vesperin::ui {

void registerGuidingCommands(CommandMap& commands, AppContext& app);
// The same, sharing the picked star and the focus frame corner with the
// caller (the camera and guiding dialogs use them too); returns the state.
std::shared_ptr<GuideStarState> registerGuidingCommands(CommandMap& commands, AppContext& app,
                                                        std::shared_ptr<GuideStarState> state);

}  // namespace vesperin::ui
