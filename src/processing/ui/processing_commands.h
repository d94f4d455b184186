#pragma once
// The image-processing commands of the main window: the "&Contrast",
// "Filter&s " and "&Merge" menus, Histogram (6), Undo (9, 10), Label (8),
// Processing History (522) and Max Palette Stretch (21).

#include <memory>

#include "files/files_state.h"
#include "ui/app_context.h"
#include "ui/command_map.h"

namespace vesperin::ui {

void registerProcessingCommands(CommandMap& commands, AppContext& app);
// The same with the file commands' state: the dark and flat loaders read the
// FITS fields there, and while the merge dialog is open its merging flag is
// set so that File/Open hands the base image over.
void registerProcessingCommands(CommandMap& commands, AppContext& app, std::shared_ptr<FilesState> files);

}  // namespace vesperin::ui
