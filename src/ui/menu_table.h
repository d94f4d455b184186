#pragma once
// The menu "DIDAVIZUR_URO", the accelerators, the status-bar hints and the
// control bar, each described once as plain data.

#include <span>
#include <string_view>

namespace vesperin::ui {

struct MenuItem {
    int id;               // 0 for a separator
    const char* caption;  // "&Open...\tCTL+O": the text after the tab is the shortcut text
};

struct Menu {
    const char* caption;            // "&File"; a top-level command has no items
    std::span<const MenuItem> items;
    int id = 0;                     // the command of a top-level item ("&Histogram")
};

struct Accelerator {
    const char* keys;  // in Qt's portable key-sequence text: "Ctrl+O"
    int id;
};

struct ToolButton {
    int bitmap;     // resource number of the button's picture; 0 for a separator
    int id;         // command
    int separatorWidth = 0;
};

std::span<const Menu> mainMenu();
std::span<const Accelerator> accelerators();
std::span<const ToolButton> controlBar();
// The status-bar hint of a command (or of a control-bar picture), or "".
std::string_view statusHint(int id);

// Commands of the main window of this program (and their menu ids).
namespace cmd {
inline constexpr int kOpen = 24332, kSave = 24333, kSaveTiff = 24334, kSaveFits = 24335, kSaveFlat = 24336,
                     kQuickSaveFits = 24337, kDelete = 13, kAutosaveFitsText = 516, kSelectDark = 17,
                     kProgramDefaults = 122, kCameraInterface = 12, kAutoGuiderCamera = 27, kPickGuideStar = 16,
                     kFocusFrameCentre = 19, kDefaultFocusFrameCentre = 20, kStartGuiding = 125,
                     kTrainGuiding = 126, kTelescopeControl = 127, kPrintSetup = 120, kPrint = 121,
                     kExit = 24310, kUndo = 9, kUndoColour = 10, kLabel = 8, kCreateHotPixelMap = 32101,
                     kLoadHotPixelMap = 32102, kFitToWindow = 301, kMirror = 14, kAutoContrast = 18,
                     kMaxPaletteStretch = 21, kHistory = 522, kFitsDetails = 123, kShowValues = 124,
                     kHistogram = 6, kHelp = 112, kAbout = 113, kCopy = 24323, kUseDisplayStretch = 1901,
                     kNoDisplayStretch = 1902, kToggleDisplayStretch = 1906, kRefreshAndRealize = 1907,
                     kRealizePalette = 891, kRebuildFromBitmapFile = 899, kApplyHotPixelMap = 32110;
}  // namespace cmd

}  // namespace vesperin::ui
