#include "processing/ui/processing_commands.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <ctime>
#include <functional>

#include "core/messages.h"
#include "files/image_save.h"
#include "guiding/guide_star_state.h"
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
#include "processing/ui/filter_dialogs.h"
#include "processing/ui/filter_progress_dialog.h"
#include "processing/ui/hist_dialog.h"
#include "processing/ui/label_dialog.h"
#include "processing/ui/max_dialog.h"
#include "processing/ui/merge_dialog.h"
#include "processing/ui/stretch_dialogs.h"
#include "ui/image_view.h"

namespace vesperin::ui {

namespace {

// What the processing commands keep between commands.
struct Session {
    Session(AppContext& a, std::shared_ptr<FilesState> f) : app(a), files(std::move(f)) {}
    AppContext& app;
    std::shared_ptr<FilesState> files;
    VerticalSmoothingState vertical;
    MergeState merge;
    GuideStarState mergeStars;  // the centroid of "Centre on Star"
    QPointer<THistDialog> histogram;
    QPointer<TMaxDialog> maxPalette;
    QPointer<TMergeDialog> mergeDialog;
    bool labelAutoDate = false;  // "Auto Date" stays as the last label left it
    QString directory = QDir::currentPath();
    // How the merge dialog notices that File/Open brought the merge image.
    std::string baseName;
    int baseHistory = 0;
    std::uint64_t baseHash = 0;

    Workspace& ws() { return app.workspace(); }
};

using SessionPtr = std::shared_ptr<Session>;

// A stretch: the progress window during the pass, the display refreshed after it.
void runStretch(Session& s, const std::function<StretchOutcome(Workspace&, Progress&)>& stretch) {
    Workspace& ws = s.ws();
    DialogProgress progress(s.app.window(), ws.platform.events);
    s.app.setBusy(true);
    const StretchOutcome outcome = stretch(ws, progress);
    if (outcome == StretchOutcome::Applied) s.app.refreshDisplay();
    s.app.setBusy(false);
}

// A filter: the wait cursor while it runs, then the display refresh.
void runFilter(Session& s, const std::function<void(Workspace&)>& filter) {
    s.app.setBusy(true);
    filter(s.ws());
    s.app.refreshDisplay();
    s.app.setBusy(false);
}

void normalStretchCommand(Session& s) {
    Workspace& ws = s.ws();
    NormalStretchModel model;
    TStretchDialog dialog(model, imageHistogram(ws), ws.platform.messenger, s.app.window());
    if (dialog.exec() != QDialog::Accepted || !model.applies()) return;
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
    runFilter(s, [&](Workspace& w) { adaptiveMedian(w, model.radius(), model.powerTenths()); });
}

void lowPassColourCommand(Session& s) {
    Workspace& ws = s.ws();
    if (!ws.image.colourImage) {
        showMessage(ws.platform.messenger, 58);
        return;
    }
    runFilter(s, [](Workspace& w) { lowPassColour(w); });
}

// The shared second-image command: 's' subtract as dark, 'f' divide as flat, 0 select only.
void secondImageCommand(Session& s, char mode) {
    Workspace& ws = s.ws();
    QStringList filters;
    for (const std::string& f : qtNameFilters(kSecondImageFilter)) filters << QString::fromStdString(f);
    FilesState scratchFiles;
    FilesState& files = s.files ? *s.files : scratchFiles;
    QString selected = filters.value(files.secondImageFilter - 1);
    const QString name =
        QFileDialog::getOpenFileName(s.app.window(), "Open", s.directory, filters.join(";;"), &selected);
    if (name.isEmpty()) return;
    const std::filesystem::path path = name.toStdString();
    files.secondImageFilter = secondImageFilterFor(path.filename().string());
    s.directory = QString::fromStdString(path.parent_path().string());
    if (mode == 0) {
        files.darkFrameFile = path.string();
        return;
    }
    if (loadSecondImage(ws, files, path) != SecondImageResult::Loaded) return;
    s.app.setBusy(true);
    if (mode == 's') {
        subtractDarkFrame(ws);
    } else {
        DialogProgress progress(s.app.window(), ws.platform.events);
        applyFlatField(ws, progress);
    }
    s.app.refreshDisplay();
    s.app.setBusy(false);
}

std::uint64_t frameHash(const Workspace& ws) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < kFullPixels; i += 61) h = (h ^ ws.images.rawFrameBuffer[i]) * 1099511628211ull;
    return h;
}

void rememberBase(Session& s) {
    s.baseName = s.ws().image.imageName;
    s.baseHistory = s.ws().image.processingHistory.used();
    s.baseHash = frameHash(s.ws());
}

// File/Open loads the merge image: a new name, or a new frame whose history
// was reset rather than extended.
void noticeMergeImage(Session& s) {
    if (s.merge.target != MergeTarget::BaseImage) return;
    const Workspace& ws = s.ws();
    const bool loaded = ws.image.imageName != s.baseName ||
                        (frameHash(ws) != s.baseHash && ws.image.processingHistory.used() <= s.baseHistory &&
                         ws.image.processingHistory.used() == 0);
    if (loaded) s.merge.target = MergeTarget::MergeImage;
}

void endMerging(Session& s) {
    if (s.files) s.files->mergeActive = false;
    s.app.setPickHandler(nullptr);
    if (s.mergeDialog) s.mergeDialog->close();
}

void mergeCommand(const SessionPtr& sp) {
    Session& s = *sp;
    Workspace& ws = s.ws();
    auto* view = s.app.window()->findChild<TZAVUZOZUDWindow*>();
    const MergeStartResult start = startMerge(s.merge, view && view->fitToWindow());
    if (start != MergeStartResult::Started) {
        showMessage(ws.platform.messenger, mergeStartMessage(start));
        return;
    }
    // The base image is kept now, in case File/Open is not the one that hands it over.
    prepareMergeImageLoad(ws, s.merge);
    s.merge.target = MergeTarget::BaseImage;
    if (s.files) s.files->mergeActive = true;
    rememberBase(s);
    auto* dialog = new TMergeDialog(s.merge, ws.platform.messenger, s.app.window());
    s.mergeDialog = dialog;
    std::weak_ptr<Session> weak = sp;
    s.app.setPickHandler([weak](int x, int y) {
        auto sp = weak.lock();
        if (!sp || !sp->merge.mergingMode) return;
        noticeMergeImage(*sp);
        markMergePosition(sp->ws(), sp->merge, sp->mergeStars, x, y);
        if (sp->merge.target == MergeTarget::BaseImage) rememberBase(*sp);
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
        noticeMergeImage(s);
        if (s.merge.target != MergeTarget::MergeImage) return;
        s.merge.mergingMode = false;  // closing the dialog now is no Cancel
        endMerging(s);
        s.app.sendCommand(891);
        finishMerge(s.ws(), s.merge);
        s.ws().image.displayNeedsRebuild = true;
        s.app.refreshDisplay();
        s.app.sendCommand(891);
    };
    dialog->show();
}

void labelCommand(Session& s) {
    Workspace& ws = s.ws();
    LabelModel model(s.files ? s.files->fits.dateObs : "", s.files ? s.files->fits.timeObs : "", s.labelAutoDate);
    TLabelDialog dialog(model, ws.platform.messenger, s.app.window());
    const int answer = dialog.exec();
    s.labelAutoDate = model.autoDate();
    if (answer != QDialog::Accepted) return;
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
    if (s.histogram) return;
    s.histogram = new THistDialog(s.ws(), s.app.window());
    s.histogram->show();
}

void maxPaletteCommand(Session& s) {
    if (s.maxPalette) {
        s.maxPalette->raise();
        return;
    }
    Workspace& ws = s.ws();
    AppContext& app = s.app;
    s.maxPalette = new TMaxDialog(MaxPaletteModel(ws.display), [&app](int id) { app.sendCommand(id); },
                                  [&ws] { return ws.image.colourImage; }, app.window());
    s.maxPalette->show();
}

}  // namespace

void registerProcessingCommands(CommandMap& commands, AppContext& app) { registerProcessingCommands(commands, app, nullptr); }

void registerProcessingCommands(CommandMap& c, AppContext& app, std::shared_ptr<FilesState> files) {
    auto s = std::make_shared<Session>(app, std::move(files));
    auto stretch = [s](StretchOutcome (*f)(Workspace&, Progress&)) { return [s, f] { runStretch(*s, f); }; };
    auto filter = [s](void (*f)(Workspace&)) { return [s, f] { runFilter(*s, f); }; };

    // "&Contrast"
    c.set(1, [s] { normalStretchCommand(*s); });
    c.set(2, [s] { powerStretchCommand(*s); });
    c.set(101, stretch(sineStretch));
    c.set(103, stretch(removeBackground));
    c.set(118, [s] { nonLinearCommand(*s); });
    c.set(102, stretch(logStretch));
    c.set(104, stretch(antiLogStretch));
    c.set(105, stretch(invertImage));

    // "Filter&s "
    c.set(106, [s] { unsharpCommand(*s); });
    c.set(107, filter(highPassLowPower));
    c.set(108, filter(highPassHighPower));
    c.set(109, filter(smootherSharper));
    c.set(3, [s] { medianCommand(*s); });
    c.set(4, filter(gaussianSmoother));
    c.set(5, filter(lowPassSmoother));
    c.set(7, filter(basRelief));
    c.set(15, filter(gradientRemoval));
    c.set(22, [s] {
        verticalSmoothing(s->ws(), s->vertical);  // no wait cursor for this one
        s->app.refreshDisplay();
    });
    c.set(128, filter(colourOverloadSmoothing));
    c.set(129, [s] { lowPassColourCommand(*s); });

    // "&Merge" and Select Dark Frame
    c.set(173, [s] { secondImageCommand(*s, 's'); });
    c.set(117, [s] { secondImageCommand(*s, 'f'); });
    c.set(17, [s] { secondImageCommand(*s, 0); });
    c.set(111, [s] { mergeCommand(s); });

    // Histogram, undo, label, history, max palette stretch
    c.set(6, [s] { histogramCommand(*s); });
    c.set(9, [s] {
        undoLastFilter(s->ws());
        s->app.refreshDisplay();
    });
    c.set(10, [s] {
        undoLastColourFilter(s->ws());
        s->app.refreshDisplay();
    });
    c.set(8, [s] { labelCommand(*s); });
    c.set(522, [s] { historyCommand(*s); });
    c.set(21, [s] { maxPaletteCommand(*s); });
}

}  // namespace vesperin::ui
