/*
 * Binds the image-file commands to their handlers. All the commands share one Session, whose
 * shared pointer each closure copies, so the folder last used in a file dialog carries over from
 * one command to the next. Open and Load Hot Pixel Map go through a file dialog and loadImageFile,
 * and the saves go through a file dialog and saveImageFile. The FITS saves first run the details
 * dialog and go on only when it is accepted.
 */
#include "files/ui/file_commands.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStringList>
#include <ctime>

#include "core/messages.h"
#include "core/settings_file.h"
#include "ui/command_ids.h"
#include "files/fits_commands.h"
#include "files/hot_pixel_dialog_model.h"
#include "files/hot_pixels.h"
#include "files/image_save.h"
#include "files/raw_file.h"
#include "files/ui/fits_details_dialog.h"
#include "files/ui/hot_pixel_dialog.h"
#include "files/ui/quick_save_window.h"

namespace vesperin::ui {

namespace {

struct Session {
    AppContext& app;
    // Starts at the process's working folder and then follows each file chosen in a dialog.
    QString currentDirectory = QDir::currentPath();
    FilesState& files() { return app.workspace().files; }
};

QStringList nameFilters(const std::string& filter) {
    QStringList list;
    for (const std::string& f : qtNameFilters(filter)) list << QString::fromStdString(f);
    return list;
}

// A Qt file dialog with the system's filters, the remembered filter index and
// the proposed name; returns the chosen file or an empty path.
std::filesystem::path runFileDialog(Session& s, const FileDialogSpec& request, bool save) {
    QFileDialog dialog(s.app.window(), save ? "Save" : "Open", s.currentDirectory);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = nameFilters(request.filter);
    dialog.setNameFilters(filters);
    // filterIndex counts from 1; an index outside the list leaves Qt's default filter selected.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size()) dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    if (!request.proposedName.empty()) dialog.selectFile(QString::fromStdString(request.proposedName));
    // Cancelling, or accepting with no file, gives an empty path, which every caller treats as
    // nothing to do.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    std::filesystem::path chosen = dialog.selectedFiles().first().toStdString();
    // Only a chosen file moves the remembered folder; a cancelled dialog leaves it as it was.
    s.currentDirectory = QString::fromStdString(chosen.parent_path().string());
    return withDefaultExtension(chosen, request.defaultExtension);
}

// Called with offerSave true for Open and false for Load Hot Pixel Map, so only Open first asks
// whether the image may be replaced.
void open(Session& s, bool offerSave) {
    Workspace& ws = s.app.workspace();
    // The image so far may be replaced (not while merging, which asks for a second image).
    if (offerSave && !s.files().mergeActive && !s.app.mayReplaceImage()) return;
    const std::filesystem::path path = runFileDialog(s, openDialogSpec(s.files()), false);
    if (path.empty()) return;
    // rememberedKind is updated as soon as a file is picked, whatever the load then does.
    s.files().rememberedKind = rememberedKindFor("", path.filename().string());
    // The copy must come before loading, because the load writes into rawFrameBuffer.
    if (s.files().mergeActive) {
        // The image so far goes to the merge dialog's second buffer first (its colour planes too).
        copyFrame(ws.images.rawFrameBuffer, ws.images.filterScratchBuffer);
        if (ws.image.colourImage)
            for (std::size_t p = 0; p < 3; ++p) ws.images.colourFilterUndoPlanes[p] = ws.images.colourPlanes[p];
    }
    // The busy state spans the load, the display refresh and the undo copy; listeners are told of
    // the change only after it is cleared.
    s.app.setBusy(true);
    const LoadOutcome loaded = loadImageFile(ws, s.files(), path, ws.images.rawFrameBuffer);
    // A refused file (or a hot pixel map) left the image, its title and its
    // history as they were: nothing to show anew, and the undo copy stays.
    if (loaded.status == LoadStatus::Image) {
        s.app.refreshDisplay();
        takeUndoCopy(ws);
    }
    s.app.setBusy(false);
    if (loaded.status == LoadStatus::Image) s.app.imageChanged(ImageChange::Opened);
}

// The model is built from the workspace and the FITS state and is applied back only on Continue.
// The return value tells callers whether to go on.
bool fitsDetails(Session& s) {
    Workspace& ws = s.app.workspace();
    FitsDetailsModel model(ws, s.files().fits);
    TFITSDialog dialog(model, s.app.window());
    if (dialog.exec() != QDialog::Accepted) return false;
    model.apply(ws, s.files().fits);
    return true;
}

void save(Session& s, SaveMode mode) {
    Workspace& ws = s.app.workspace();
    const std::filesystem::path path = runFileDialog(s, saveDialogSpec(mode, s.files()), true);
    if (path.empty()) return;
    s.app.setBusy(true);
    saveImageFile(ws, s.files(), mode, path);
    s.app.setBusy(false);
    s.app.refreshDisplay();  // the window title shows the new name
}

// The window is shown and events are processed so that it is painted before quickSaveFits runs;
// the 50 ms pause keeps it on screen briefly after the save.
void quickSave(Session& s) {
    Workspace& ws = s.app.workspace();
    QuickSaveWindow window(QString::fromStdString(quickSaveMessage(ws, s.files())), s.app.window());
    window.show();
    QApplication::processEvents();
    quickSaveFits(ws, s.files());
    ws.platform.clock.sleepMs(50);
    window.close();
}

void createHotPixelMap(Session& s) {
    Workspace& ws = s.app.workspace();
    HotPixelDialogModel model(ws, s.files().hotPixels);
    THPMDialog dialog(model, s.app.window());
    if (dialog.exec() == QDialog::Accepted) model.save();
}

}  // namespace

void registerFileCommands(CommandMap& commands, AppContext& app) {
    // Each closure holds a copy of this pointer, so the Session lives as long as any registered
    // command does.
    auto s = std::make_shared<Session>(Session{app});
    commands.set(cmd::kOpen, [s] { open(*s, true); });
    commands.set(cmd::kLoadHotPixelMap, [s] { open(*s, false); });
    commands.set(cmd::kSave, [s] { save(*s, SaveMode::Raw); });
    commands.set(cmd::kSaveTiff, [s] { save(*s, SaveMode::Tiff); });
    commands.set(cmd::kSaveFlat, [s] { save(*s, SaveMode::Flat); });
    commands.set(cmd::kSaveFits, [s] {
        // fillEmptyDate gets the current time before the dialog opens, so any date it sets shows
        // in the dialog.
        fillEmptyDate(s->files().fits, std::time(nullptr));
        if (fitsDetails(*s)) save(*s, SaveMode::Fits);
    });
    commands.set(cmd::kSaveStandardFits, [s] {
        fillEmptyDate(s->files().fits, std::time(nullptr));
        if (fitsDetails(*s)) save(*s, SaveMode::StandardFits);
    });
    commands.set(cmd::kQuickSaveFits, [s] { quickSave(*s); });
    commands.set(cmd::kAutosaveFitsText, [s] {
        Workspace& ws = s->app.workspace();
        // A failed settings load is reported, but the dialog still opens; settings are saved only
        // when the dialog is accepted.
        if (loadSettings(ws.settings, ws.platform) != SettingsResult::Ok) showMessage(ws.platform.messenger, msg::kFitsTextNotLoaded);
        if (fitsDetails(*s) && saveSettings(ws.settings, ws.platform) != SettingsResult::Ok)
            showMessage(ws.platform.messenger, msg::kFitsTextNotSaved);
    });
    commands.set(cmd::kFitsDetails, [s] { fitsDetails(*s); });
    commands.set(cmd::kCreateHotPixelMap, [s] { createHotPixelMap(*s); });
    commands.set(cmd::kApplyHotPixelMap, [s] {
        // The display is refreshed only when the map was actually applied.
        if (applyHotPixelMap(s->app.workspace(), s->files().hotPixels) == HotPixelApplyResult::Applied)
            s->app.refreshDisplay();
    });
}

}  // namespace vesperin::ui
