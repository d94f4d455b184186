#pragma once
// The frame window: menu "DIDAVIZUR_URO", accelerators, control bar, status
// bar, and TZAVUZOZUDWindow in the middle. It owns the command map and gives
// the subsystems' commands what they need (AppContext).

#include <QMainWindow>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

#include "ui/app_context.h"
#include "ui/command_map.h"
#include "ui/image_view.h"
#include "ui/pixel_value_dialog.h"

class QAction;
class QLabel;
class QPrinter;
class QToolBar;

namespace vesperin::ui {

class MainFrame : public QMainWindow, public AppContext {
    Q_OBJECT
public:
    explicit MainFrame(Workspace& ws);
    ~MainFrame() override;

    // AppContext
    Workspace& workspace() override { return ws_; }
    QWidget* window() override { return this; }
    void refreshDisplay() override;
    void sendCommand(int id) override;
    void setBusy(bool busy) override;
    void setPickHandler(PickMode mode, ClickHandler handler) override;
    void setGuideCross(bool shown, int x, int y) override { view_->setGuideCross(shown, QPoint(x, y)); }
    bool fitToWindow() const override { return view_->fitToWindow(); }
    void addImageListener(ImageListener listener) override { imageListeners_.push_back(std::move(listener)); }
    void imageChanged(ImageChange change) override;
    void addExitHook(std::function<void()> hook) override { exitHooks_.push_back(std::move(hook)); }
    bool mayReplaceImage() override;

    CommandMap& commands() { return commands_; }
    TZAVUZOZUDWindow* view() { return view_; }
    QAction* action(int id) const;               // the menu item of a command
    QAction* controlBarAction(int bitmap) const;  // a control-bar button by its picture number
    QToolBar* controlBar() const { return toolBar_; }
    TValuesDialog* pixelValueDialog() const { return values_; }
    // Enables and ticks every action from the command map.
    void updateCommandStates();
    // Rebuilds the shown bitmap from the display bitmap file (command 899); a
    // colour image's file is first written anew in the chosen colour view.
    void reloadBitmapFile();
    // Where the user guide lives (VESPERIN_GUIDE_DIR overrides).
    static QString guideFile();
    // The status bar's two fields: the point under the pointer, the image's size and zoom.
    QLabel* pointLabel() const { return pointLabel_; }
    QLabel* sizeLabel() const { return sizeLabel_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void buildAccelerators();
    void buildControlBar();
    void registerOwnCommands();
    void updateTitle();
    void toggleDisplayStretch();
    void showValues();
    void deleteFile();
    void print();
    void printSetup();
    void help();
    void exitProgram();
    void copyToClipboard();
    void leftClick(int x, int y);
    void showPoint(int x, int y);
    void updateSizeLabel();

    Workspace& ws_;
    CommandMap commands_;
    TZAVUZOZUDWindow* view_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    std::map<int, QAction*> menuActions_;
    std::map<int, QAction*> toolActions_;  // by bitmap number
    QPointer<TValuesDialog> values_;
    std::map<PickMode, ClickHandler> pickHandlers_;
    std::vector<ImageListener> imageListeners_;
    std::vector<std::function<void()>> exitHooks_;
    std::unique_ptr<QPrinter> printer_;
    QLabel* pointLabel_ = nullptr;
    QLabel* sizeLabel_ = nullptr;
    bool refreshed_ = false;
    bool helpStarted_ = false;
};

}  // namespace vesperin::ui
