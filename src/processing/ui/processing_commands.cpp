/*
 * Registers the processing menu commands: contrast stretches, filters, colour balance and
 * chromatism, dark and flat second images, merging, label, undo, history, the histogram window and
 * Stretch Display. One shared Session holds what lasts between commands. The registered lambdas
 * hold it by shared_ptr, while callbacks stored by other objects (the image listener, pick handler
 * and merge dialog) hold a weak_ptr and do nothing once it is gone. Modal commands run their
 * dialog over a fresh model and apply it only on Accepted. Stretches and filters then go through
 * runStretch or runFilter, which set the busy state and refresh the display.
 */
#include "processing/ui/processing_commands.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <ctime>
#include <functional>

#include "core/messages.h"
#include "core/settings_file.h"
#include "files/image_save.h"
#include "stars/centroid_state.h"
#include "processing/chromatism.h"
#include "processing/colour_balance.h"
#include "processing/colour_dialog_models.h"
#include "processing/colour_histogram.h"
#include "processing/colour_overload.h"
#include "processing/contrast_stretch.h"
#include "processing/convolution.h"
#include "processing/filter_dialog_models.h"
#include "processing/history.h"
#include "processing/label.h"
#include "processing/median.h"
#include "processing/merge.h"
#include "processing/second_image.h"
#include "processing/second_image_loader.h"
#include "processing/smoothing.h"
#include "processing/stretch_dialog_models.h"
#include "processing/undo.h"
#include "processing/unsharp.h"
#include "processing/ui/balance_dialog.h"
#include "processing/ui/chromatic_dialog.h"
#include "processing/ui/filter_dialogs.h"
#include "processing/ui/filter_progress_dialog.h"
#include "processing/ui/hist_dialog.h"
#include "processing/ui/label_dialog.h"
#include "processing/ui/max_dialog.h"
#include "processing/ui/merge_dialog.h"
#include "processing/ui/stretch_dialogs.h"
#include "ui/command_ids.h"

namespace vesperin::ui {

namespace {

// What the processing commands keep between commands.
struct Session {
    explicit Session(AppContext& a) : app(a) {}
    AppContext& app;
    VerticalSmoothingState vertical;
    MergeState merge;
    CentroidState mergeStars;  // the centroid of "Centre on Star"
    // These go null when their dialog is deleted; all three dialogs delete themselves on close.
    // The commands test them to reuse, raise or redraw a window.
    QPointer<THistDialog> histogram;
    QPointer<TMaxDialog> maxPalette;
    QPointer<TMergeDialog> mergeDialog;
    bool labelAutoDate = false;  // "Auto Date" stays as the last label left it
    // The folder the second-image file dialog opens in. It is set to the parent folder of each
    // chosen file.
    QString directory = QDir::currentPath();

    Workspace& ws() { return app.workspace(); }
    FilesState& files() { return app.workspace().files; }
};

using SessionPtr = std::shared_ptr<Session>;

// A stretch: the progress window during the pass, the display refreshed after it.
void runStretch(Session& s, const std::function<StretchOutcome(Workspace&, Progress&)>& stretch) {
    Workspace& ws = s.ws();
    // The progress object lives for the whole pass, and its destructor closes the window.
    DialogProgress progress(s.app.window(), ws.platform.events);
    s.app.setBusy(true);
    const StretchOutcome outcome = stretch(ws, progress);
    // Only a stretch that reports Applied refreshes the display.
    if (outcome == StretchOutcome::Applied) s.app.refreshDisplay();
    s.app.setBusy(false);
}

// A filter: the wait cursor while it runs, then the display refresh.
void runFilter(Session& s, const std::function<void(Workspace&)>& filter) {
    // Filters report no outcome, so the display is refreshed every time.
    s.app.setBusy(true);
    filter(s.ws());
    s.app.refreshDisplay();
    s.app.setBusy(false);
}

void normalStretchCommand(Session& s) {
    Workspace& ws = s.ws();
    NormalStretchModel model;
    TStretchDialog dialog(model, imageHistogram(ws), ws.platform.messenger, s.app.window());
    // Both the dialog's answer and the model's applies() must agree before the stretch runs.
    if (dialog.exec() != QDialog::Accepted || !model.applies()) return;
    // The model is captured by reference; the lambda runs inside runStretch, while model is still
    // in scope.
    runStretch(s, [&](Workspace& w, Progress& p) { return normalStretch(w, model.black(), model.white(), p); });
}

void powerStretchCommand(Session& s) {
    PowerLawModel model;
    TPowerDialog dialog(model, s.ws().platform.messenger, s.app.window());
    if (dialog.exec() != QDialog::Accepted || !model.applies()) return;
    runStretch(s, [&](Workspace& w, Progress& p) { return powerStretch(w, model.exponent(), p); });
}

void nonLinearCommand(Session& s) {
    NonLinearModel model;
    TNonLiniarDialog dialog(model, s.ws().platform.messenger, s.app.window());
    if (dialog.exec() != QDialog::Accepted) return;
    runStretch(s, [&](Workspace& w, Progress& p) { return nonLinearStretch(w, model.power(), p); });
}

void unsharpCommand(Session& s) {
    UnsharpModel model;
    TUnsharpDialog dialog(model, s.ws().platform.messenger, s.app.window());
    if (dialog.exec() != QDialog::Accepted) return;
    runFilter(s, [&](Workspace& w) { unsharpMask(w, model.radius(), model.power()); });
}

void medianCommand(Session& s) {
    MedianModel model;
    TMedianDialog dialog(model, s.ws().platform.messenger, s.app.window());
    if (dialog.exec() != QDialog::Accepted) return;
    // The median gets the power in tenths, the unit its scroll bar uses.
    runFilter(s, [&](Workspace& w) { adaptiveMedian(w, model.radius(), model.powerTenths()); });
}

void lowPassColourCommand(Session& s) {
    Workspace& ws = s.ws();
    // This command refuses a grey image with its own message, not the one refuseGreyImage shows.
    if (!ws.image.colourImage) {
        showMessage(ws.platform.messenger, msg::kImageNotColourConverted);
        return;
    }
    runFilter(s, [](Workspace& w) { lowPassColour(w); });
}

// The colour commands of this kind refuse a grey image before anything else.
bool refuseGreyImage(Session& s) {
    if (s.ws().image.colourImage) return false;
    showMessage(s.ws().platform.messenger, msg::kColourNotConverted);
    return true;
}

void colourBalanceCommand(Session& s) {
    if (refuseGreyImage(s)) return;
    Workspace& ws = s.ws();
    // The model starts from the saved colour saturation setting.
    BalanceDialogModel model(ws.settings.colourSaturation);
    TBalanceDialog dialog(model, channelHistograms(ws), ws.platform.messenger, s.app.window());
    if (dialog.exec() != QDialog::Accepted) return;
    DialogProgress progress(s.app.window(), ws.platform.events);
    s.app.setBusy(true);
    const ColourBalanceOutcome outcome = setColourBalance(ws, model.parameters(), model.saturation(), progress);
    // A changed saturation is saved to the settings file at once, and a failed save only warns.
    // The refresh still depends on the balance result alone.
    if (outcome.saturationChanged && saveSettings(ws.settings, ws.platform) != SettingsResult::Ok)
        showMessage(ws.platform.messenger, msg::kSettingsNotSaved);
    if (outcome.result == ColourBalanceResult::Applied) s.app.refreshDisplay();
    s.app.setBusy(false);
}

void chromatismCommand(Session& s) {
    if (refuseGreyImage(s)) return;
    ChromaticModel model;
    TChromaticDialog dialog(model, s.ws().platform.messenger, s.app.window());
    if (dialog.exec() != QDialog::Accepted) return;
    runFilter(s, [&](Workspace& w) { adjustChromatism(w, model.shifts()); });
}

// The shared second-image command: 's' subtract as dark, 'f' divide as flat, 0 select only.
void secondImageCommand(Session& s, char mode) {
    Workspace& ws = s.ws();
    QStringList filters;
    // secondImageFilter is 1-based, so 1 preselects the first entry; an out-of-range value gives
    // an empty preselection, as QStringList::value returns an empty string.
    for (const std::string& f : qtNameFilters(kSecondImageFilter)) filters << QString::fromStdString(f);
    FilesState& files = s.files();
    QString selected = filters.value(files.secondImageFilter - 1);
    const QString name =
        QFileDialog::getOpenFileName(s.app.window(), "Open", s.directory, filters.join(";;"), &selected);
    // An empty name means the file dialog was cancelled.
    if (name.isEmpty()) return;
    const std::filesystem::path path = name.toStdString();
    // The filter remembered for next time is derived from the chosen file's name, not from the
    // filter left selected.
    files.secondImageFilter = secondImageFilterFor(path.filename().string());
    s.directory = QString::fromStdString(path.parent_path().string());
    // Select only records the path as the dark frame file and loads nothing.
    if (mode == 0) {
        files.darkFrameFile = path.string();
        return;
    }
    // A failed load returns before the busy state is set, leaving the image untouched.
    if (loadSecondImage(ws, files, path) != SecondImageResult::Loaded) return;
    s.app.setBusy(true);
    if (mode == 's') {
        subtractDarkFrame(ws);
    } else {
        // Only the flat field shows a progress window; the dark subtraction runs without one.
        DialogProgress progress(s.app.window(), ws.platform.events);
        applyFlatField(ws, progress);
    }
    s.app.refreshDisplay();
    s.app.setBusy(false);
}

// File/Open brought an image while the base image is the target: it is the merge image.
void noticeMergeImage(Session& s) {
    // Only the first image opened while the base image is the target moves the target; later opens
    // leave MergeImage. The dialog is redrawn on every open while it exists.
    if (s.merge.mergingMode && s.merge.target == MergeTarget::BaseImage) s.merge.target = MergeTarget::MergeImage;
    if (s.mergeDialog) s.mergeDialog->repaintDialog();
}

// The dialog's closeEvent calls onCancel only if mergingMode is still on and no Cancel is already
// under way.
void endMerging(Session& s) {
    s.files().mergeActive = false;
    s.app.setPickHandler(PickMode::Merge, nullptr);
    if (s.mergeDialog) s.mergeDialog->close();
}

void mergeCommand(const SessionPtr& sp) {
    Session& s = *sp;
    Workspace& ws = s.ws();
    // startMerge decides from the merge state and whether the view fits the window. On any other
    // result, mergeStartMessage supplies the message and nothing else changes.
    const MergeStartResult start = startMerge(s.merge, s.app.fitToWindow());
    if (start != MergeStartResult::Started) {
        showMessage(ws.platform.messenger, mergeStartMessage(start));
        return;
    }
    // The base image is kept now, in case File/Open is not the one that hands it over.
    prepareMergeImageLoad(ws, s.merge);
    // Marking starts on the base image; opening the next image moves the target to MergeImage.
    s.merge.target = MergeTarget::BaseImage;
    s.files().mergeActive = true;
    auto* dialog = new TMergeDialog(s.merge, ws.platform.messenger, s.app.window());
    // The dialog deletes itself on close, and the QPointer lets later code see that.
    s.mergeDialog = dialog;
    // The pick handler and dialog callbacks outlive this call, so they hold only a weak pointer
    // and do nothing once the session is gone.
    std::weak_ptr<Session> weak = sp;
    s.app.setPickHandler(PickMode::Merge, [weak](int x, int y) {
        auto sp = weak.lock();
        // Clicks after merging mode ends are ignored. Each other click marks a position in the
        // merge state, with the mergeStars centroid state passed along for Centre on Star.
        if (!sp || !sp->merge.mergingMode) return;
        markMergePosition(sp->ws(), sp->merge, sp->mergeStars, x, y);
        if (sp->mergeDialog) sp->mergeDialog->repaintDialog();
    });
    dialog->onCancel = [weak] {
        auto sp = weak.lock();
        if (!sp) return;
        cancelMerge(sp->merge);
        endMerging(*sp);
    };
    dialog->onMerge = [weak] {
        auto sp = weak.lock();
        if (!sp) return;
        Session& s = *sp;
        // Merge does nothing until the merge image is the target, that is, until a second image
        // has been opened.
        if (s.merge.target != MergeTarget::MergeImage) return;
        s.merge.mergingMode = false;  // closing the dialog now is no Cancel
        endMerging(s);
        s.app.sendCommand(cmd::kRealizePalette);
        // finishMerge runs after the dialog has closed and the pick handler has been removed, so
        // no further marks can reach the state during it.
        finishMerge(s.ws(), s.merge);
        s.ws().image.displayNeedsRebuild = true;
        s.app.refreshDisplay();
        s.app.sendCommand(cmd::kRealizePalette);
    };
    dialog->show();
}

void labelCommand(Session& s) {
    Workspace& ws = s.ws();
    // The model starts from the FITS observation date and time and from the last Auto Date choice.
    LabelModel model(s.files().fits.dateObs, s.files().fits.timeObs, s.labelAutoDate);
    TLabelDialog dialog(model, ws.platform.messenger, s.app.window());
    const int answer = dialog.exec();
    // Auto Date is kept even when the dialog is cancelled.
    s.labelAutoDate = model.autoDate();
    if (answer != QDialog::Accepted) return;
    // The current local time goes to labelLine along with the request built from the typed text.
    // localtime_r is the POSIX reentrant form.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    burnLabel(ws, labelLine(model.request(dialog.text()), local));
    s.app.refreshDisplay();
}

void historyCommand(Session& s) {
    MessageBoxRequest box;
    box.text = processingHistoryText(s.ws().image.processingHistory);
    box.caption = kHistoryCaption;
    s.ws().platform.messenger.show(box);
}

void histogramCommand(Session& s) {
    // Only one histogram window at a time; while it exists, this command does nothing, not even
    // raise it.
    if (s.histogram) return;
    s.histogram = new THistDialog(s.ws(), s.app.window());
    s.histogram->show();
}

void maxPaletteCommand(Session& s) {
    // An open Stretch Display is brought to the front instead of opening a second one.
    if (s.maxPalette) {
        s.maxPalette->raise();
        return;
    }
    Workspace& ws = s.ws();
    AppContext& app = s.app;
    // The callbacks capture app and ws by reference, so both must outlive the dialog.
    s.maxPalette = new TMaxDialog(MaxPaletteModel(ws.display), [&app](int id) { app.sendCommand(id); },
                                  [&ws] { return ws.image.colourImage; }, app.window());
    s.maxPalette->show();
}

}  // namespace

void registerProcessingCommands(CommandMap& c, AppContext& app) {
    // One session per registration, shared by every command below.
    auto s = std::make_shared<Session>(app);
    // The listener holds only a weak pointer; it forwards Opened changes to noticeMergeImage and
    // ignores the others.
    app.addImageListener([weak = std::weak_ptr<Session>(s)](ImageChange change) {
        if (auto sp = weak.lock(); sp && change == ImageChange::Opened) noticeMergeImage(*sp);
    });
    // These adapters turn a plain stretch or filter function into a command. The function pointer
    // is stored in the lambda and handed to runStretch or runFilter on each run.
    auto stretch = [s](StretchOutcome (*f)(CoreWorkspace&, Progress&)) { return [s, f] { runStretch(*s, f); }; };
    auto filter = [s](void (*f)(CoreWorkspace&)) { return [s, f] { runFilter(*s, f); }; };

    // "&Contrast"
    c.set(cmd::kNormalStretch, [s] { normalStretchCommand(*s); });
    c.set(cmd::kPowerStretch, [s] { powerStretchCommand(*s); });
    c.set(cmd::kSineStretch, stretch(sineStretch));
    c.set(cmd::kRemoveBackground, stretch(removeBackground));
    c.set(cmd::kNonLinearStretch, [s] { nonLinearCommand(*s); });
    c.set(cmd::kLogStretch, stretch(logStretch));
    c.set(cmd::kAntiLogStretch, stretch(antiLogStretch));
    c.set(cmd::kInvert, stretch(invertImage));

    // "Filter&s "
    c.set(cmd::kUnsharp, [s] { unsharpCommand(*s); });
    c.set(cmd::kHighPassLowPower, filter(highPassLowPower));
    c.set(cmd::kHighPassHighPower, filter(highPassHighPower));
    c.set(cmd::kSmootherSharper, filter(smootherSharper));
    c.set(cmd::kMedian, [s] { medianCommand(*s); });
    c.set(cmd::kGaussian, filter(gaussianSmoother));
    c.set(cmd::kLowPassSmoother, filter(lowPassSmoother));
    c.set(cmd::kBasRelief, filter(basRelief));
    c.set(cmd::kGradient, filter(gradientRemoval));
    c.set(cmd::kVerticalSmoothing, [s] {
        verticalSmoothing(s->ws(), s->vertical);  // no wait cursor for this one
        s->app.refreshDisplay();
    });
    c.set(cmd::kColourOverload, filter(colourOverloadSmoothing));
    c.set(cmd::kLowPassColour, [s] { lowPassColourCommand(*s); });

    // Colour balance and chromatism
    c.set(cmd::kColourBalance, [s] { colourBalanceCommand(*s); });
    c.set(cmd::kBalanceColourHistogram, [s] {
        // Refuses a grey image with refuseGreyImage's message, then runs like any filter.
        if (!refuseGreyImage(*s)) runFilter(*s, [](Workspace& w) { balanceColourHistogram(w); });
    });
    c.set(cmd::kChromatism, [s] { chromatismCommand(*s); });

    // "&Merge" and Select Dark Frame
    c.set(cmd::kSubtractDark, [s] { secondImageCommand(*s, 's'); });
    c.set(cmd::kFlatField, [s] { secondImageCommand(*s, 'f'); });
    c.set(cmd::kSelectDark, [s] { secondImageCommand(*s, 0); });
    // mergeCommand takes the shared pointer itself so it can hand weak copies to its callbacks.
    c.set(cmd::kMerge, [s] { mergeCommand(s); });

    // Histogram, undo, label, history, max palette stretch
    c.set(cmd::kHistogram, [s] { histogramCommand(*s); });
    c.set(cmd::kUndo, [s] {
        // The display is refreshed after each undo, whatever it restored.
        undoLastFilter(s->ws());
        s->app.refreshDisplay();
    });
    c.set(cmd::kUndoColour, [s] {
        undoLastColourFilter(s->ws());
        s->app.refreshDisplay();
    });
    c.set(cmd::kLabel, [s] { labelCommand(*s); });
    c.set(cmd::kHistory, [s] { historyCommand(*s); });
    c.set(cmd::kMaxPaletteStretch, [s] { maxPaletteCommand(*s); });
}

}  // namespace vesperin::ui
