/*
 * Builds the main window around the image view and routes every menu item, accelerator,
 * control-bar button and the Copy context action through sendCommand, which dispatches the id in
 * the command map and then resyncs each action's enabled and ticked state. The constructor wires
 * the view's callbacks, builds the menu bar, accelerators and control bar from the menu tables,
 * and registers the frame's own commands and then each subsystem's, passing itself as their
 * AppContext. refreshDisplay is the common path after the image or display settings change: the
 * display files are rewritten, the bitmap is reloaded into the view, and the scroll ranges, title,
 * size field and command states are updated. Closing asks about unsaved changes first, then runs
 * the exit hooks once.
 */
#include "ui/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <filesystem>

#include "camera/camera_system.h"
#include "camera/ui/camera_commands.h"
#include "core/messages.h"
#include "core/settings_file.h"
#include "core/view_zoom.h"
#include "files/display_bitmap.h"
#include "processing/ui/colour_commands.h"
#include "files/image_save.h"
#include "files/ui/file_commands.h"
#include "files/unsaved_changes.h"
#include "guiding/ui/guider_commands.h"
#include "guiding/ui/guiding_commands.h"
#include "guiding/ui/guiding_run_commands.h"
#include "processing/mirror.h"
#include "processing/second_image.h"
#include "processing/ui/processing_commands.h"
#include "telescope/ui/telescope_commands.h"
#include "ui/menu_table.h"
#include "ui/pixel_value_dialog.h"
#include "ui/program_defaults_dialog.h"
#include "ui/small_dialogs.h"
#include "ui/toolbar_icons.h"

namespace vesperin::ui {

namespace {
// Used as the menu bar's object name and as the window title's prefix once updateTitle runs.
constexpr const char* kApplicationName = "DIDAVIZUR_URO";
constexpr const char* kFrameCaption = "VESPERIN_C Colour Camera Software";
// A '|'-separated list of description and pattern pairs; deleteFile turns it into Qt name filters
// and preselects one by the 1-based ws_.files.secondImageFilter.
constexpr const char* kSecondImageFilter = "Corvane Optics (~*.)|~*.*|FITS files|*.FIT|All Files(*.*)|*.*|";

// Converts through the path's narrow string form.
QString toQString(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }
}  // namespace

MainFrame::MainFrame(Workspace& ws) : ws_(ws) {
    setObjectName("MainFrame");
    setWindowTitle(kFrameCaption);
    move(0, 0);
    resize(855, 700);
    view_ = new TZAVUZOZUDWindow(ws_, this);
    setCentralWidget(view_);
    // A released left button goes to leftClick, which hands it to the first registered pick
    // handler; moves update the Pixel Value dialog, if open, and the status field.
    view_->onLeftRelease = [this](int x, int y) { leftClick(x, y); };
    view_->onMouseMove = [this](int x, int y) {
        // values_ is a QPointer, so it reads null once the dialog has been destroyed.
        if (values_) values_->showPoint(x, y);
        showPoint(x, y);
    };
    view_->onMouseLeft = [this] { pointLabel_->clear(); };
    view_->onZoomChanged = [this] { updateSizeLabel(); };
    view_->onRebuild = [this] { refreshDisplay(); };
    view_->setContextMenuPolicy(Qt::ActionsContextMenu);

    buildMenu();
    buildAccelerators();
    buildControlBar();
    statusBar()->setObjectName("StatusBar");
    // The point under the pointer and the image's size stay on the right; the
    // menu hints show on the left.
    pointLabel_ = new QLabel(statusBar());
    pointLabel_->setObjectName("StatusPoint");
    // The width comes from a wide sample readout plus 8 pixels, so the field keeps its size as the
    // numbers under the pointer change.
    pointLabel_->setMinimumWidth(fontMetrics().horizontalAdvance("x 751  y 579  r 65535  g 65535  b 65535") + 8);
    sizeLabel_ = new QLabel(statusBar());
    sizeLabel_->setObjectName("StatusSize");
    sizeLabel_->setMinimumWidth(fontMetrics().horizontalAdvance("376 × 290 binned colour  fit 100%") + 8);
    statusBar()->addPermanentWidget(pointLabel_);
    statusBar()->addPermanentWidget(sizeLabel_);
    registerOwnCommands();
    registerFileCommands(commands_, *this);
    registerProcessingCommands(commands_, *this);
    registerColourCommands(commands_, *this);
    registerGuidingCommands(commands_, *this);
    registerGuidingRunCommands(commands_, *this);
    registerGuiderCommands(commands_, *this);
    registerCameraCommands(commands_, *this);
    registerTelescopeCommands(commands_, *this);
    // The camera link opens on the first camera command, with the USB layer the
    // program installed, and closes at Exit.
    addExitHook([this] { closeCameraLink(ws_.camera); });
    // Sets the initial enabled and ticked states before any menu is opened.
    updateCommandStates();
}

MainFrame::~MainFrame() = default;

// Returns nullptr for ids with no menu or context action, such as commands reachable only by
// accelerator or control bar.
QAction* MainFrame::action(int id) const {
    auto it = menuActions_.find(id);
    return it == menuActions_.end() ? nullptr : it->second;
}

QAction* MainFrame::controlBarAction(int bitmap) const {
    auto it = toolActions_.find(bitmap);
    return it == toolActions_.end() ? nullptr : it->second;
}

void MainFrame::buildMenu() {
    menuBar()->setObjectName(kApplicationName);
    for (const Menu& menu : mainMenu()) {
        // A menu with no items becomes a plain menu-bar action that sends the menu's own id when
        // clicked.
        if (menu.items.empty()) {
            QAction* a = menuBar()->addAction(QString::fromUtf8(menu.caption));
            a->setObjectName(QString("cmd%1").arg(menu.id));
            a->setData(menu.id);
            const int id = menu.id;
            connect(a, &QAction::triggered, this, [this, id] { sendCommand(id); });
            menuActions_[id] = a;
            continue;
        }
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(menu.caption));
        // States are refreshed each time a menu opens, so enablers that depend on workspace
        // changes made outside sendCommand show correctly.
        connect(m, &QMenu::aboutToShow, this, &MainFrame::updateCommandStates);
        for (const MenuItem& item : menu.items) {
            // Id 0 marks a separator; its caption is never read.
            if (item.id == 0) {
                m->addSeparator();
                continue;
            }
            QAction* a = m->addAction(QString::fromUtf8(item.caption));
            a->setObjectName(QString("cmd%1").arg(item.id));
            a->setData(item.id);
            a->setStatusTip(QString::fromUtf8(statusHint(item.id).data(), statusHint(item.id).size()));
            const int id = item.id;
            connect(a, &QAction::triggered, this, [this, id] { sendCommand(id); });
            menuActions_[id] = a;
        }
    }
    // Copy to the clipboard has no menu item of its own: it sits on the image's context menu.
    auto* copy = new QAction("&Copy", view_);
    copy->setObjectName("cmd24323");
    copy->setData(cmd::kCopy);
    connect(copy, &QAction::triggered, this, [this] { sendCommand(cmd::kCopy); });
    view_->addAction(copy);
    menuActions_[cmd::kCopy] = copy;
}

void MainFrame::buildAccelerators() {
    for (const Accelerator& acc : accelerators()) {
        // Each accelerator is an invisible action on the frame with window context, so its keys
        // work while any child of the frame, including the view, has focus.
        auto* a = new QAction(this);
        a->setObjectName(QString("acc%1").arg(acc.id));
        a->setData(acc.id);
        a->setShortcut(QKeySequence(QString::fromUtf8(acc.keys)));
        a->setShortcutContext(Qt::WindowShortcut);
        const int id = acc.id;
        connect(a, &QAction::triggered, this, [this, id] { sendCommand(id); });
        addAction(a);
    }
}

void MainFrame::buildControlBar() {
    toolBar_ = addToolBar("Control Bar");
    toolBar_->setObjectName("ControlBar");
    toolBar_->setMovable(false);
    toolBar_->setIconSize(QSize(24, 24));
    for (const ToolButton& b : vesperin::ui::controlBar()) {
        // A zero picture number is a gap of separatorWidth pixels, drawn as a sunken vertical
        // line.
        if (b.bitmap == 0) {
            auto* gap = new QFrame(toolBar_);
            gap->setFrameShape(QFrame::VLine);
            gap->setFrameShadow(QFrame::Sunken);
            gap->setFixedWidth(b.separatorWidth);
            gap->setObjectName(QString("separator%1").arg(b.separatorWidth));
            toolBar_->addWidget(gap);
            continue;
        }
        // The hint is looked up by picture number first, then by command id, so a picture with its
        // own hint (the two camera pictures) overrides its command's hint.
        std::string_view hint = statusHint(b.bitmap);
        if (hint.empty()) hint = statusHint(b.id);
        QAction* a = toolBar_->addAction(controlBarIcon(b.bitmap), QString::fromUtf8(hint.data(), hint.size()));
        a->setObjectName(QString("bmp%1").arg(b.bitmap));
        a->setData(b.id);
        a->setStatusTip(QString::fromUtf8(hint.data(), hint.size()));
        a->setToolTip(QString::fromUtf8(hint.data(), hint.size()));
        const int id = b.id;
        connect(a, &QAction::triggered, this, [this, id] { sendCommand(id); });
        // Keyed by picture number so controlBarAction and the display-stretch toggle can find a
        // button by its picture.
        toolActions_[b.bitmap] = a;
    }
    // Only one of the stretch pair is visible: "use" while stretch is off, "no" while it is on;
    // toggleDisplayStretch keeps this in step.
    toolActions_[picture::kUseDisplayStretch]->setVisible(!ws_.display.displayStretch);
    toolActions_[picture::kNoDisplayStretch]->setVisible(ws_.display.displayStretch);
}

void MainFrame::registerOwnCommands() {
    CommandMap& c = commands_;
    c.set(cmd::kFitToWindow, [this] {
        // The Pixel Value dialog is finished first, since showValues refuses to run while
        // fit-to-window is on.
        if (values_) values_->finish();
        view_->setFitToWindow(!view_->fitToWindow());
        view_->updateScroller();
    });
    // A ticker makes the menu item checkable, ticked from the view's current fit state.
    c.setTicker(cmd::kFitToWindow, [this] { return view_->fitToWindow(); });
    c.set(cmd::kZoomIn, [this] { view_->zoomIn(); });
    c.set(cmd::kZoomOut, [this] { view_->zoomOut(); });
    c.set(cmd::kActualSize, [this] { view_->actualSize(); });
    c.set(cmd::kFitKeepingAspect, [this] { view_->fitKeepingAspect(); });
    c.set(cmd::kMirror, [this] {
        setBusy(true);
        mirrorImage(ws_);
        // The guide-star cross stays on its star.
        if (view_->guideCrossShown())
            view_->setGuideCross(true,
                                 QPoint(ws_.geometry.width - 1 - view_->guideCross().x(), view_->guideCross().y()));
        refreshDisplay();
        setBusy(false);
    });
    c.set(cmd::kAutoContrast, [this] {
        ws_.display.autoContrast = !ws_.display.autoContrast;
        refreshDisplay();
    });
    c.setTicker(cmd::kAutoContrast, [this] { return ws_.display.autoContrast; });
    // All three ids flip the same flag; since only the button for the other state is visible, each
    // press switches to the other state.
    for (int id : {cmd::kUseDisplayStretch, cmd::kNoDisplayStretch, cmd::kToggleDisplayStretch})
        c.set(id, [this] { toggleDisplayStretch(); });
    c.set(cmd::kRefreshAndRealize, [this] { refreshDisplay(); });
    // Resets scroll ranges and repaints only; the display files and bitmap are not rebuilt.
    c.set(cmd::kRealizePalette, [this] { view_->updateScroller(); });
    c.set(cmd::kRebuildFromBitmapFile, [this] {
        // The Pixel Value window's views change what the colour display shows:
        // its file is written anew before it is loaded.
        if (showsColourDisplay(ws_)) refreshDisplayFiles(ws_);
        reloadBitmapFile();
        view_->updateScroller();
    });
    c.set(cmd::kShowValues, [this] { showValues(); });
    c.set(cmd::kCopy, [this] { copyToClipboard(); });
    // Copy is enabled only while the view holds a bitmap.
    c.setEnabler(cmd::kCopy, [this] { return view_->hasBitmap(); });
    c.set(cmd::kDelete, [this] { deleteFile(); });
    c.set(cmd::kPrintSetup, [this] { printSetup(); });
    c.set(cmd::kPrint, [this] { print(); });
    c.set(cmd::kHelp, [this] { help(); });
    c.set(cmd::kAbout, [this] { AboutDialog(this).exec(); });
    c.set(cmd::kExit, [this] { exitProgram(); });
    c.set(cmd::kProgramDefaults, [this] {
        // Settings are reloaded from file so the dialog opens on the stored values; a failed load
        // is reported but the dialog still opens on the settings in memory.
        if (loadSettings(ws_.settings, ws_.platform) != SettingsResult::Ok) showMessage(ws_.platform.messenger, msg::kSettingsNotLoaded);
        TINIDialog dialog(ws_.settings, ws_.platform, this);
        // Settings are written only when the dialog is accepted; the view is repainted either way.
        if (dialog.exec() == QDialog::Accepted && saveSettings(ws_.settings, ws_.platform) != SettingsResult::Ok)
            showMessage(ws_.platform.messenger, msg::kSettingsNotSaved);
        view_->viewport()->update();
    });
    // Guiding and telescope commands stay disabled while no drive method is set.
    for (int id : {cmd::kStartGuiding, cmd::kTrainGuiding, cmd::kTelescopeControl})
        c.setEnabler(id, [this] { return ws_.settings.driveMethod != DriveMethod::None; });
}

void MainFrame::updateCommandStates() {
    // Checkability is reset on each pass from hasTicker, then the tick is read only for checkable
    // items.
    for (auto& [id, a] : menuActions_) {
        a->setEnabled(commands_.enabled(id));
        a->setCheckable(commands_.hasTicker(id));
        if (a->isCheckable()) a->setChecked(commands_.ticked(id));
    }
    // Buttons are enabled by the command id kept in their data, not by the picture number that
    // keys the map.
    for (auto& [bitmap, a] : toolActions_) a->setEnabled(commands_.enabled(a->data().toInt()));
}

// Routing each command through here resyncs all states after it, including those the command
// itself changed.
void MainFrame::sendCommand(int id) {
    commands_.dispatch(id);
    updateCommandStates();
}

// Qt's override cursors stack, so each setBusy(true) must be matched by one setBusy(false).
void MainFrame::setBusy(bool busy) {
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void MainFrame::updateTitle() {
    setWindowTitle(QString(kApplicationName) + " - " + QString::fromStdString(ws_.image.imageName));
}

// Files are rewritten before the bitmap is reloaded so the view shows the current display
// settings; the scroll ranges are then reset for the new bitmap and the size field re-reads the
// zoom caption.
void MainFrame::refreshDisplay() {
    refreshDisplayFiles(ws_);
    refreshed_ = true;
    updateTitle();
    reloadBitmapFile();
    view_->updateScroller();
    updateSizeLabel();
    updateCommandStates();
}

void MainFrame::showPoint(int x, int y) { pointLabel_->setText(QString::fromStdString(pointReadout(ws_, x, y))); }

void MainFrame::updateSizeLabel() {
    sizeLabel_->setText(QString::fromStdString(imageSizeText(ws_)) + "  " + view_->zoomCaption());
}

void MainFrame::reloadBitmapFile() {
    // Focus mode shows its own bitmap file instead of the display bitmap.
    const char* file = ws_.image.focusMode ? kFocusBitmapFile : kDisplayBitmapFile;
    QImage image;
    // On a failed load the view keeps its previous bitmap and hasDisplayBitmap is left as it was.
    if (!image.load(toQString(ws_.platform.paths.map(file)), "BMP")) {
        showMessage(ws_.platform.messenger, msg::kBitmapNotOpened);
        return;
    }
    view_->setBitmap(image);
    ws_.display.hasDisplayBitmap = true;
}

void MainFrame::toggleDisplayStretch() {
    ws_.display.displayStretch = !ws_.display.displayStretch;
    toolActions_[picture::kUseDisplayStretch]->setVisible(!ws_.display.displayStretch);
    toolActions_[picture::kNoDisplayStretch]->setVisible(ws_.display.displayStretch);
    refreshDisplay();
}

void MainFrame::showValues() {
    // The Pixel Value dialog needs the standard geometry, and only one instance is kept: a request
    // while it is open does nothing.
    if (view_->fitToWindow()) {
        showMessage(ws_.platform.messenger, msg::kValuesNeedStandardGeometry);
        return;
    }
    if (values_) return;
    values_ = new TValuesDialog(ws_, this);
    // The dialog's rebuild goes through sendCommand so command states resync afterwards.
    values_->onRebuild = [this] { sendCommand(cmd::kRebuildFromBitmapFile); };
    values_->show();
}

void MainFrame::setPickHandler(PickMode mode, ClickHandler handler) {
    // An empty handler unregisters the mode.
    if (handler) pickHandlers_[mode] = std::move(handler);
    else pickHandlers_.erase(mode);
}

void MainFrame::leftClick(int x, int y) {
    // Clicks are ignored while an acquisition or guiding run is going.
    if (ws_.runFlags.acquisitionRunning || ws_.runFlags.guidingRunning) return;
    // The first active mode in PickMode's order takes the click; copied, since a
    // handler may end its own mode.
    if (pickHandlers_.empty()) return;
    ClickHandler handler = pickHandlers_.begin()->second;
    handler(x, y);
}

void MainFrame::imageChanged(ImageChange change) {
    // A new image: the cross marked a star of the old one.
    if (change == ImageChange::Opened) view_->setGuideCross(false, QPoint());
    // A freshly taken image is marked saved before the listeners are told of the change.
    if (change == ImageChange::Taken) markImageSaved(ws_, ws_.files);
    // Listeners are called in the order they were added.
    for (const ImageListener& listener : imageListeners_) listener(change);
}

bool MainFrame::mayReplaceImage() {
    // An image unchanged since its last save is replaced without asking.
    if (!imageChangedSinceSaved(ws_, ws_.files)) return true;
    QMessageBox box(QMessageBox::Question, kMessageCaption, QString::fromStdString(saveChangesQuestion(ws_)),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName("SaveChangesBox");
    box.setDefaultButton(QMessageBox::Save);
    const int pressed = box.exec();
    // Any result other than Save or Discard, such as closing the box, counts as Cancel.
    const SaveChangesAnswer answer = pressed == QMessageBox::Save      ? SaveChangesAnswer::Save
                                     : pressed == QMessageBox::Discard ? SaveChangesAnswer::Discard
                                                                       : SaveChangesAnswer::Cancel;
    switch (nextStepFor(answer)) {
        case NextStep::Proceed:
            return true;
        case NextStep::Stay:
            return false;
        case NextStep::SaveThenAsk:
            sendCommand(cmd::kSave);
            // A cancelled or failed save keeps the image.
            return !imageChangedSinceSaved(ws_, ws_.files);
    }
    return false;
}

void MainFrame::copyToClipboard() {
    // Without a bitmap nothing is put on the clipboard.
    if (view_->hasBitmap()) QApplication::clipboard()->setImage(view_->bitmap());
}

void MainFrame::deleteFile() {
    QStringList filters;
    for (const std::string& f : qtNameFilters(kSecondImageFilter)) filters << QString::fromStdString(f);
    // The remembered filter is 1-based; an out-of-range index gives an empty string, and
    // QStringList::value does not throw.
    QString filter = filters.value(ws_.files.secondImageFilter - 1);
    QString name = QFileDialog::getOpenFileName(this, "Delete", toQString(ws_.platform.paths.map("c:\\autosave")),
                                                filters.join(";;"), &filter);
    if (name.isEmpty()) return;
    // The remembered filter is taken from the chosen name before the confirmation, so it is kept
    // even if the deletion is declined.
    ws_.files.secondImageFilter = secondImageFilterFor(QFileInfo(name).fileName().toStdString());
    TDeleteDialog confirm(name, this);
    if (confirm.exec() != QDialog::Accepted) return;
    std::error_code ec;
    // The error_code overload does not throw; remove returns false both on an error and when no
    // file was there, and both are reported.
    if (!std::filesystem::remove(name.toStdString(), ec))
        showMessage(ws_.platform.messenger, msg::kCallerText, ("Unable to delete " + name.toStdString()).c_str());
}

void MainFrame::printSetup() {
    // The printer is created on first use and shared by setup and print, so page settings carry
    // over to printing.
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    QPageSetupDialog(printer_.get(), this).exec();
}

void MainFrame::print() {
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    QPrintDialog dialog(printer_.get(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    // Prints the display bitmap file on disk, not the bitmap held by the view.
    QImage image(toQString(ws_.platform.paths.map(kDisplayBitmapFile)), "BMP");
    if (image.isNull()) {
        showMessage(ws_.platform.messenger, msg::kBitmapNotOpened);
        return;
    }
    QPainter painter(printer_.get());
    QRect page = painter.viewport();
    // Scaled to fit the page keeping its aspect: a 376×290 image on a 4000×6000 page gives
    // 4000×3085 (290·4000/376, truncated).
    QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    // The window is set to the image's rectangle, so drawing at image coordinates lands in the
    // scaled viewport.
    painter.setWindow(image.rect());
    painter.drawImage(0, 0, image);
}

QString MainFrame::guideFile() {
    // When the variable is set, its directory is the only candidate.
    QByteArray dir = qgetenv("VESPERIN_GUIDE_DIR");
    QStringList candidates;
    if (!dir.isEmpty()) {
        candidates << QString::fromLocal8Bit(dir) + "/index.html";
    } else {
        // Without the variable, a path relative to the executable is tried before the built-in
        // guide directory.
        candidates << QCoreApplication::applicationDirPath() + "/../share/vesperin/guide/index.html";
        candidates << QString(VESPERIN_GUIDE_DIR) + "/index.html";
    }
    for (const QString& c : candidates)
        if (QFileInfo::exists(c)) return QFileInfo(c).absoluteFilePath();
    // If no candidate exists the first is returned anyway; help then finds it missing and reports
    // the failure.
    return candidates.first();
}

void MainFrame::help() {
    QString file = guideFile();
    // helpStarted_ records whether the guide was opened.
    bool ok = QFileInfo::exists(file) && QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    helpStarted_ = ok;
    if (!ok) ws_.platform.messenger.show({"WinHelp failed!", "Vesperin-C", BoxIcon::Stop});
}

void MainFrame::exitProgram() { close(); }

void MainFrame::closeEvent(QCloseEvent* event) {
    // Declining to replace the image keeps the window open and runs no hooks.
    if (!mayReplaceImage()) {
        event->ignore();
        return;
    }
    // Hooks are cleared after running, so a later close event does not run them a second time.
    for (auto& hook : exitHooks_) hook();
    exitHooks_.clear();
    if (values_) values_->close();
    QMainWindow::closeEvent(event);
}

}  // namespace vesperin::ui
