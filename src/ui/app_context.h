#pragma once
// What a subsystem's command handlers and dialogs need from the main window.
// Each subsystem registers its commands with a function of its own, e.g.
//     void registerFileCommands(CommandMap& commands, AppContext& app);

#include <QString>

#include <functional>

#include "workspace/workspace.h"
#include "ui/command_map.h"

class QWidget;

namespace vesperin::ui {

// The picking modes of the main window, in the order a click looks for one.
enum class PickMode { Star, Merge };

// Opened: File/Open loaded an image. Taken: the camera took one (the image
// then counts as unchanged until a command changes it).
enum class ImageChange { Opened, Taken };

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
    // Picking in the main window. Each picking mode has its own handler, set
    // while the mode is on; a left click over the image goes, with the image
    // position, to the handler of the mode that is active (guide-star or
    // focus-centre picking before the merge dialog's marks).
    using ClickHandler = std::function<void(int x, int y)>;
    virtual void setPickHandler(PickMode mode, ClickHandler handler) = 0;
    // The guide-star cross of the main window: drawn at (x, y) while set.
    virtual void setGuideCross(bool shown, int x = 0, int y = 0) = 0;
    // The main window shows the image fitted to the window.
    virtual bool fitToWindow() const = 0;
    // A new image arrived (File/Open): everyone who listens hears it after the load.
    using ImageListener = std::function<void(ImageChange)>;
    virtual void addImageListener(ImageListener listener) = 0;
    virtual void imageChanged(ImageChange change) = 0;
    // Run at Exit, before the window closes (the camera link closes its device here).
    virtual void addExitHook(std::function<void()> hook) = 0;
    // Before the image is replaced or the program ends: an image changed since
    // it was last loaded, saved or taken is offered for saving ("Save changes
    // to ...?" Save / Discard / Cancel). False: the user keeps it; stop.
    virtual bool mayReplaceImage() { return true; }
};

}  // namespace vesperin::ui
