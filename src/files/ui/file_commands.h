#pragma once
// The image-file commands of the main window: Open (24332) and Load Hot Pixel
// Map (32102), Save (24333), Save as TIFF (24334), Save as FITS (24335), Save
// as Flatfield (24336), Quick Save as FITS (24337), Load/Edit AutoSave FITS
// text (516), Show/Edit FITS details (123), Create Hot Pixel Map (32101) and
// Apply Hot Pixel Map (32110).

#include "ui/app_context.h"
#include "ui/command_map.h"

namespace vesperin::ui {

// The commands keep their state in the workspace (files), where the exposure
// driver's autosave reads and writes it too. A successful Open tells the
// listeners that the image changed.
void registerFileCommands(CommandMap& commands, AppContext& app);

}  // namespace vesperin::ui
