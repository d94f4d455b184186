#pragma once
// The menu "DIDAVIZUR_URO", the accelerators, the status-bar hints and the
// control bar, each described once as plain data.

#include <span>
#include <string_view>

#include "ui/command_ids.h"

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

}  // namespace vesperin::ui
