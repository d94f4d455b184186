#pragma once
// The image-processing commands of the main window: the "&Contrast",
// "Filter&s " and "&Merge" menus, Histogram (6), Undo (9, 10), Label (8),
// Processing History (522), Max Palette Stretch (21), and Set Colour Balance
// (116), Balance Colour Histogram (130) and Adjust Chromatism (119).

#include "ui/app_context.h"
#include "ui/command_map.h"

namespace vesperin::ui {

// The dark and flat loaders read the FITS fields of the workspace's file
// state; while the merge dialog is open its merging flag is set there, so that
// File/Open hands the base image over, and the image-changed notification of
// File/Open makes the opened image the merge image.
void registerProcessingCommands(CommandMap& commands, AppContext& app);

}  // namespace vesperin::ui
