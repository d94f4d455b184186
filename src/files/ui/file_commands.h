#pragma once
// The image-file commands of the main window: Open (24332) and Load Hot Pixel
// Map (32102), Save (24333), Save as TIFF (24334), Save as FITS (24335), Save
// as Flatfield (24336), Quick Save as FITS (24337), Load/Edit AutoSave FITS
// text (516), Show/Edit FITS details (123), Create Hot Pixel Map (32101) and
// Apply Hot Pixel Map (32110).

#include <memory>

#include "files/files_state.h"
#include "ui/app_context.h"
#include "ui/command_map.h"

namespace vesperin::ui {

inline constexpr int kCmdOpen = 24332;
inline constexpr int kCmdSave = 24333;
inline constexpr int kCmdSaveTiff = 24334;
inline constexpr int kCmdSaveFits = 24335;
inline constexpr int kCmdSaveFlat = 24336;
inline constexpr int kCmdQuickSaveFits = 24337;
inline constexpr int kCmdAutoSaveFitsText = 516;
inline constexpr int kCmdFitsDetails = 123;
inline constexpr int kCmdCreateHotPixelMap = 32101;
inline constexpr int kCmdLoadHotPixelMap = 32102;
inline constexpr int kCmdApplyHotPixelMap = 32110;

void registerFileCommands(CommandMap& commands, AppContext& app);
// The same, sharing a state the caller keeps (the exposure driver's autosave
// reads and writes it too); returns the state the commands use.
std::shared_ptr<FilesState> registerFileCommands(CommandMap& commands, AppContext& app,
                                                 std::shared_ptr<FilesState> state);

}  // namespace vesperin::ui
