#pragma once
// What a subsystem's command handlers and dialogs need from the main window.
// Each subsystem registers its commands with a function of its own, e.g.
//     void registerFileCommands(CommandMap& commands, AppContext& app);

#include <QString>

#include <functional>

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
    // The guide-star cross of the main window: drawn at (x, y) while set.
    virtual void setGuideCross(bool shown, int x = 0, int y = 0) = 0;
    // The simulated camera box was asked for (--simulator or VESPERIN_SIMULATOR=1).
    virtual bool simulator() const = 0;
    // Run at Exit, before the window closes (the camera link closes its device here).
    virtual void addExitHook(std::function<void()> hook) = 0;
};

}  // namespace vesperin::ui
