/*
 * Binds the guiding controls laid out by placeGuidingControls to CameraGuidingModel. The
 * constructor finds each control by its "id<N>" name, enables it and connects its click to one
 * model call followed by the dialog's refresh. show() writes every control back from the model and
 * the settings. Training runs through trainAo or trainInDialog with this object as the view. The
 * dialog is repainted at once at each step, since the training runs inside the click handler.
 */
#include "camera/ui/guiding_half.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "camera/camera_dialog_ids.h"

namespace vesperin::ui {

namespace {

using namespace zb_id;

// Position i of the Default edits and of the Latest labels holds the same quantity: R.A., Dec, RA
// backlash, Dec backlash, RA angle. The model's text arrays are read and written in that order.
constexpr std::array<int, kDefaultFields> kDefaultEdits{kDefaultRa, kDefaultDec, kDefaultRaBacklash,
                                                        kDefaultDecBacklash, kDefaultRaAngle};
constexpr std::array<int, kDefaultFields> kLatestFields{kLatestRa, kLatestDec, kLatestRaBacklash, kLatestDecBacklash,
                                                        kLatestRaAngle};
constexpr std::array<int, kAoGainFields> kAoDefaultEdits{kAoDefaultGainX, kAoDefaultGainY};
constexpr std::array<int, kAoGainFields> kAoLatestFields{kAoLatestGainX, kAoLatestGainY};

// Check boxes and radio buttons whose state is the model's checked().
constexpr int kOptionControls[] = {
    kIgnoreBacklash,     kIgnoreDrift,        kDrift10,       kDrift08,       kDrift05,       kDrift02,
    kNoNorthCorrections, kNoSouthCorrections, kTrainingTime1, kTrainingTime2, kTrainingTime4, kTrainingTime8};
// show() checks only the radio whose id equals the model's aoPortControl(), so at most one is
// marked.
constexpr int kAoPortControls[] = {kAoSer1, kAoSer2, kAoPc};

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The controls must already be placed on `dialog`, because every lookup here dereferences what
// findChild returns, and that is null for a missing name.
GuidingHalf::GuidingHalf(QDialog* dialog, AppContext& app, std::function<bool()> busy, std::function<void()> refresh)
    : dialog_(dialog),
      ws_(app.workspace()),
      model_(guidingParts(ws_)),
      busy_(std::move(busy)),
      refresh_(std::move(refresh)) {
    onClick(kTrain, [this] { train(false); });
    onClick(kAoTrain, [this] { train(true); });
    onClick(kUseDefault, [this] { model_.toggleUseTrained(); });
    // The edits are read at click time, before the refresh. show() rewrites them from the model,
    // so text typed without pressing Change Defaults is lost at the next show().
    onClick(kChangeDefaults, [this] {
        std::array<std::string, kDefaultFields> typed;
        for (std::size_t i = 0; i < kDefaultFields; ++i)
            typed[i] = control<QLineEdit>(kDefaultEdits[i])->text().toStdString();
        model_.changeDefaults(typed);
    });
    onClick(kSaveLatest, [this] { model_.saveLatest(); });
    onClick(kGuidingMode, [this] { model_.toggleGuidingMode(); });

    onClick(kAoChangeDefaults, [this] {
        std::array<std::string, kAoGainFields> typed;
        for (std::size_t i = 0; i < kAoGainFields; ++i)
            typed[i] = control<QLineEdit>(kAoDefaultEdits[i])->text().toStdString();
        model_.changeAoDefaults(typed);
    });
    onClick(kAoSaveLatest, [this] { model_.saveAoLatest(); });
    onClick(kAoUseDefault, [this] { model_.toggleUseAoTrained(); });
    // Made checkable so that show() can display the AO mode as a pressed button.
    control<QPushButton>(kAoMode)->setCheckable(true);  // pressed while the AO commands drive the guide port
    onClick(kAoMode, [this] { model_.toggleAoMode(); });
    onClick(kCentraliseAo, [this] { model_.centraliseAo(); });
    for (int id : kAoPortControls) onClick(id, [this, id] { model_.chooseAoPort(id); });
    onClick(kSwapUpDown, [this] { model_.swapUpDown(); });
    onClick(kSwapLeftRight, [this] { model_.swapLeftRight(); });
    onClick(kSwapMountNorthSouth, [this] { model_.swapMountNorthSouth(); });
    onClick(kAccessoryFirst, [this] { model_.stepAccessory(AccessoryStep::First); });
    onClick(kAccessoryNext, [this] { model_.stepAccessory(AccessoryStep::Next); });
    onClick(kAccessoryPrevious, [this] { model_.stepAccessory(AccessoryStep::Previous); });

    for (int id : kOptionControls) onClick(id, [this, id] { model_.click(id); });
    onClick(kSelfguideNextImage, [this] { model_.toggleSelfguide(); });
    // Edits are not buttons and get no onClick, so they are enabled here. The Latest labels were
    // never disabled.
    for (int id : kDefaultEdits) control<QWidget>(id)->setEnabled(true);
    for (int id : kAoDefaultEdits) control<QWidget>(id)->setEnabled(true);
}

template <typename T>
T* GuidingHalf::control(int id) const {
    return dialog_->findChild<T*>(QStringLiteral("id%1").arg(id));
}

void GuidingHalf::onClick(int id, std::function<void()> action) {
    auto* b = control<QAbstractButton>(id);
    b->setEnabled(true);
    // Connecting with dialog_ as the context object drops the connection when the dialog is
    // destroyed.
    QObject::connect(b, &QAbstractButton::clicked, dialog_, [this, action = std::move(action)] {
        // While the dialog exposes nothing else runs; a check mark or radio
        // goes back to what the state says.
        if (busy_()) {
            // A checkable control has already toggled itself by the time clicked fires. show()
            // puts it back as the model says, without calling the model.
            show();
            return;
        }
        action();
        refresh_();
    });
}

void GuidingHalf::show() {
    // The method label follows the workspace setting, not the model.
    control<QLabel>(kGuidingMethod)
        ->setText(ws_.settings.guidingMode == GuidingMode::AoUnit ? "AO Unit" : "Telescope Drives");
    control<QLabel>(kGuidingFilterName)->setText(text(model_.filterName()));
    const auto defaults = model_.defaultTexts(), latest = model_.latestTexts();
    for (std::size_t i = 0; i < kDefaultFields; ++i) {
        control<QLineEdit>(kDefaultEdits[i])->setText(text(defaults[i]));
        control<QLabel>(kLatestFields[i])->setText(text(latest[i]));
    }
    const auto aoDefaults = model_.aoDefaultTexts(), aoLatest = model_.aoLatestTexts();
    for (std::size_t i = 0; i < kAoGainFields; ++i) {
        control<QLineEdit>(kAoDefaultEdits[i])->setText(text(aoDefaults[i]));
        control<QLabel>(kAoLatestFields[i])->setText(text(aoLatest[i]));
    }
    control<QAbstractButton>(kUseDefault)->setText(model_.useDefaultCaption());
    control<QAbstractButton>(kAoUseDefault)->setText(model_.aoUseDefaultCaption());
    control<QAbstractButton>(kAoMode)->setChecked(model_.aoMode());
    for (int id : kAoPortControls) control<QAbstractButton>(id)->setChecked(model_.aoPortControl() == id);
    for (int id : kOptionControls) control<QAbstractButton>(id)->setChecked(model_.checked(id));
    control<QAbstractButton>(kSelfguideNextImage)->setChecked(model_.selfguideArmed());
}

// Passes whether a guide star was picked. Any refusal other than None gives false.
bool GuidingHalf::requestGuiding() { return model_.requestGuiding(ws_.guideStar.starPicked) == GuidingRefusal::None; }

void GuidingHalf::train(bool ao) {
    // The parts are built afresh from the workspace at each click rather than taken from the
    // model.
    const GuidingParts parts = guidingParts(ws_);
    if (ao)
        trainAo(parts, CameraHead::Main, *this);
    else
        trainInDialog(parts, CameraHead::Main, *this);
}

void GuidingHalf::setCaption(const std::string& caption) {
    // repaint() paints at once, which the caption needs because the training holds the event loop
    // inside the click handler.
    dialog_->setWindowTitle(text(caption));
    dialog_->repaint();
}

void GuidingHalf::trainingStepDone() {
    // The readouts are rewritten before the immediate repaint, so each step's results show while
    // the training goes on.
    refresh_();
    dialog_->repaint();
}

void GuidingHalf::frameTaken() { dialog_->repaint(); }

}  // namespace vesperin::ui
