#pragma once
// What a subsystem's command handlers and dialogs need from the main window.
// Each subsystem registers its commands with a function of its own, e.g.
//     void registerFileCommands(CommandMap& commands, AppContext& app);

#include <QString>

#include "core/workspace.h"
#include "ui/command_map.h"

class QWidget;

namespace vesperin::ui {

class AppContext {
public:
    virtual ~AppContext() = default;
    virtual Workspace& workspace() = 0;
    // The main window (parent of dialogs and message boxes).
    virtual QWidget* window() = 0;
    // `refresh display`: rebuild the display from the raw frame buffer and repaint.
    virtual void refreshDisplay() = 0;
    // Sends a command id through the command map, as a dialog's internal command does.
    virtual void sendCommand(int id) = 0;
    // The wait cursor during long work.
    virtual void setBusy(bool busy) = 0;
    // Picking in the main window: while set, a left click over the image goes
    // to this handler with the image position (Merge marks, guide star, focus centre).
    using ClickHandler = std::function<void(int x, int y)>;
    virtual void setPickHandler(ClickHandler handler) = 0;
};

}  // namespace vesperin::ui
