#pragma once
// The colour commands that make and filter the colour planes: Synthesize
// Colour Image (115) and Apply Anti-Alias Filter (114).

#include "ui/app_context.h"
#include "ui/command_map.h"

namespace vesperin::ui {

void registerColourCommands(CommandMap& commands, AppContext& app);

}  // namespace vesperin::ui
