/*
 * Builds and runs the guider camera's dialog. Each control is made at a fixed place, kept in a map
 * by its id, and forwards its action to GuiderDialogModel; afterwards showState reads every value
 * back from the model into the controls, so the widgets hold no state of their own. Long jobs
 * (preview, dark frame, training) run as blocking calls that use the dialog as their view through
 * frameShown, setCaption and trainingStepDone, and busy_ keeps a second one from starting. The
 * picture is the guider bitmap file, loaded again after each frame and painted unscaled with the
 * model's cross. Leaving records an exit on the model and accepts; Close or reject stops the
 * preview and any manual move.
 */
#include "guiding/ui/guider_dialog.h"

#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>

#include "camera/ui/ruled_scroll_bar.h"
#include "guiding/guider_bitmap.h"
#include "guiding/guider_dialog_ids.h"
#include "processing/ui/dialog_support.h"
#include "telescope/ui/hold_arrow_bar.h"

namespace vesperin::ui {

namespace {

using namespace gzb_id;

// The layout uses absolute coordinates, so the size is fixed rather than computed from the
// controls.
constexpr QSize kDialogSize(1010, 640);
// Used both to place the image window and to paint the picture, so the two always cover the same
// rectangle.
const QRect kImageRect(kGuiderImageLeft, kGuiderImageTop, kGuiderWidth, kGuiderHeight);

struct Place {
    int id;
    const char* caption;
};
// The order here is also the order of the widths in buildExposureControls, which are indexed by
// position.
constexpr Place kUnits[] = {{kHundredths, "Hundredths"}, {kTenths, "Tenths"}, {kSeconds, "Seconds"}};
constexpr Place kAoPorts[] = {{kAoSer1, "Ser 1"}, {kAoSer2, "Ser 2"}, {kAoPc, "PC "}};

// The rows of the training table: caption, Default edit, Latest field.
struct TableRow {
    const char* caption;
    int defaultId, latestId;
};
// Change Defaults fills DefaultFields by index from this table, so the row order is the order in
// which the model reads the typed values.
constexpr TableRow kTrainingRows[] = {{"R.A.", kDefaultRa, kLatestRa},
                                      {"Dec", kDefaultDec, kLatestDec},
                                      {"RA Backlash", kDefaultRaBacklash, kLatestRaBacklash},
                                      {"Dec Backlash", kDefaultDecBacklash, kLatestDecBacklash},
                                      {"RA Angle", kDefaultRaAngle, kLatestRaAngle}};
constexpr TableRow kAoRows[] = {{"Gain x", kAoDefaultX, kAoLatestX}, {"Gain y", kAoDefaultY, kAoLatestY}};

// The check boxes and what each one's change asks of the picture.
constexpr int kChecks[] = {kOneSecPause,    kIgnoreBacklash, kIgnoreRaAngle,
                           kApplyDarkFrame, kMedianFilter,   kStretchImages};

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// model_ is built from ws_, which works only because ws_ is declared before model_ in the class
// and so is initialised first.
TGZBDialog::TGZBDialog(AppContext& app, QWidget* parent)
    : QDialog(parent), app_(app), ws_(app.workspace()), model_(guidingParts(ws_)) {
    setObjectName("TGZBDialog");
    setWindowTitle(kGuiderDialogCaption);
    setFixedSize(kDialogSize);
    setMouseTracking(true);
    // The guider image's window: the dialog paints it and takes its mouse events.
    auto* imageArea = new QWidget(this);
    imageArea->setObjectName(QStringLiteral("id%1").arg(kImage));
    imageArea->setGeometry(kImageRect);
    imageArea->setAttribute(Qt::WA_TransparentForMouseEvents);
    buildExposureControls();
    buildImageControls();
    buildTelescopeControls();
    buildTrainingGroup();
    buildAoGroup();
    buildClosingButtons();
    // These come after all the controls are built, because showState and showEditedValues look up
    // every id in the maps and use both scroll bar pointers.
    loadImage();
    showEditedValues();
    showState();
}

// Registering the label in fields_ is what lets showState find it by id.
QLabel* TGZBDialog::field(int id, QRect geometry) {
    QLabel* l = makeField(this, id, geometry);
    fields_[id] = l;
    return l;
}

// Every click runs its action and then showState, so an action only needs to change the model and
// never refreshes controls itself.
QPushButton* TGZBDialog::button(int id, const char* caption, QRect geometry, std::function<void()> action) {
    QPushButton* b = makeButton(this, id, caption, geometry);
    connect(b, &QPushButton::clicked, this, [this, action = std::move(action)] {
        action();
        showState();
    });
    buttons_[id] = b;
    return b;
}

QAbstractButton* TGZBDialog::check(int id, const char* caption, QRect geometry) {
    QCheckBox* c = makeCheck(this, id, caption, geometry);
    connect(c, &QCheckBox::clicked, this, [this, id] {
        // The model flips the option; the check box is then set from the model by showState, not
        // left with the state Qt gave it.
        model_.toggle(id);
        // The picture follows the display options at once, not only from the next frame.
        if (id == kStretchImages) reshow();
        showState();
    });
    checks_[id] = c;
    return c;
}

// The rule lets the model apply the scroll and returns the value the model settled on; showState
// is given as the follow-up so the bar and the value field agree.
QScrollBar* TGZBDialog::bar(int id, QRect geometry, std::function<int(DialogScroll)> rule) {
    return makeRuledScrollBar(this, id, geometry, Qt::Horizontal, std::move(rule), [this] { showState(); });
}

void TGZBDialog::buildExposureControls() {
    // Widths of the three unit radio buttons, in kUnits order; x advances by each width, so
    // Hundredths sits at 14, Tenths at 114 and Seconds at 192.
    constexpr int kWidths[] = {100, 78, 84};
    int x = 14, i = 0;
    for (const Place& u : kUnits) {
        QRadioButton* r = makeRadio(this, u.id, u.caption, QRect(x, 12, kWidths[i], 22));
        // Radio buttons go into checks_ too, so showState can set them the same way as check
        // boxes.
        checks_[u.id] = r;
        connect(r, &QRadioButton::clicked, this, [this, id = u.id] {
            model_.chooseUnit(id);
            showState();
        });
        x += kWidths[i++];
    }
    makeStatic(this, "Value", QRect(282, 12, 40, 22));
    field(kExposureValue, QRect(322, 11, 44, 24));
    // The count bar's range is not set here: showState sets it each time, because the maximum
    // comes from the model and can change with the unit.
    countBar_ = bar(kExposureBar, QRect(372, 14, 138, 18), [this](DialogScroll s) {
        model_.scrollCount(s);
        return model_.exposure().count;
    });
}

void TGZBDialog::buildImageControls() {
    makeStatic(this, "Co-Ordinates", QRect(10, 342, 84, 22));
    field(kPointerX, QRect(94, 342, 44, 22));
    field(kPointerY, QRect(142, 342, 44, 22));
    makeStatic(this, "val", QRect(194, 342, 24, 22));
    field(kPointerValue, QRect(220, 342, 44, 22));
    makeStatic(this, "Selected   x", QRect(280, 342, 74, 22));
    field(kSelectedX, QRect(354, 342, 44, 22));
    makeStatic(this, "y", QRect(404, 342, 12, 22));
    field(kSelectedY, QRect(418, 342, 44, 22));

    button(kStart, "Start", QRect(10, 372, 70, 28), [this] { startPreview(); });
    button(kStop, "Stop", QRect(86, 372, 70, 28), [this] { model_.stopPreview(); });
    check(kOneSecPause, "1 Sec Pause", QRect(164, 374, 110, 24));
    button(kSelectGuideStar, "Select Guide Star", QRect(366, 372, 144, 28), [this] {
        model_.selectGuideStar();
        // The cross cursor stays until showState finds that the model is no longer picking.
        setCursor(Qt::CrossCursor);
    });

    makeStatic(this, "Stretch Image", QRect(10, 408, 90, 22));
    contrastBar_ = bar(kStretchBar, QRect(100, 410, 200, 18), [this](DialogScroll s) {
        model_.scrollContrast(s);
        // The picture is rewritten only while stretching is applied, since otherwise the contrast
        // does not change it.
        if (model_.checked(kStretchImages)) reshow();
        return model_.contrast();
    });
    // Unlike the count bar, the contrast range is fixed, so it is set once.
    contrastBar_->setRange(kMinGuiderContrast, kMaxGuiderContrast);
    contrastBar_->setPageStep(5);
    field(kStretchValue, QRect(306, 408, 40, 22));
    check(kStretchImages, "Apply Stretch to Guider Images", QRect(10, 436, 300, 22));
    check(kMedianFilter, "Apply Median Filter to all Images", QRect(10, 460, 300, 22));

    button(kTakeDarkFrame, "Take DarkFrame", QRect(10, 488, 120, 28), [this] { takeDark(); });
    check(kApplyDarkFrame, "Apply DarkFrame", QRect(140, 490, 140, 24));
    field(kDarkStatus, QRect(284, 490, 226, 22));
}

void TGZBDialog::buildTelescopeControls() {
    makeStatic(this, "Move Telescope", QRect(10, 528, 104, 22));
    // Makes one handler per arrow bar, which passes its own id and each ArrowEvent to the model
    // and then refreshes the controls.
    auto onArrow = [this](int id) {
        return [this, id](ArrowEvent event) {
            model_.moveArrow(id, event);
            showState();
        };
    };
    // The bars are parented to the dialog, so Qt deletes them with it; no pointer is kept.
    new HoldArrowBar(this, kMoveLeftRight, Qt::Horizontal, QRect(116, 530, 120, 18), onArrow(kMoveLeftRight));
    new HoldArrowBar(this, kMoveUpDown, Qt::Vertical, QRect(244, 520, 18, 40), onArrow(kMoveUpDown));
    button(kSwapNorthSouth, "Swap n/s direction", QRect(270, 520, 120, 28), [this] { model_.swap(kSwapNorthSouth); });
    button(kSwapEastWest, "Swap e/w direction", QRect(394, 520, 120, 28), [this] { model_.swap(kSwapEastWest); });
}

void TGZBDialog::buildTrainingGroup() {
    auto* box = new QGroupBox("Training", this);
    box->setGeometry(530, 2, 470, 300);
    // The group box and the controls are all children of the dialog, so the box is lowered to be
    // drawn behind the controls placed over it.
    box->lower();
    button(kTrain, "Train", QRect(542, 24, 80, 28), [this] { train(false); });
    button(kUseDefault, "Use Default", QRect(628, 24, 110, 28), [this] { model_.toggleUseTrained(); });
    usingText_ = makeStatic(this, "", QRect(748, 26, 150, 24));
    usingText_->setObjectName("usingValues");
    makeStatic(this, "Rate", QRect(542, 84, 100, 18));
    makeStatic(this, "Default", QRect(660, 84, 80, 18));
    makeStatic(this, "Latest", QRect(760, 84, 80, 18));
    trainingStep_ = makeStatic(this, "", QRect(856, 104, 134, 22));
    trainingStep_->setObjectName("trainingStep");
    // Rows are 26 pixels apart, so the five rows sit at 104, 130, 156, 182 and 208, and the
    // buttons below start at 240.
    int y = 104;
    for (const TableRow& r : kTrainingRows) {
        makeStatic(this, r.caption, QRect(542, y, 110, 22));
        edits_[r.defaultId] = makeEdit(this, r.defaultId, "", QRect(660, y, 80, 22));
        field(r.latestId, QRect(760, y, 80, 22));
        y += 26;
    }
    // After the model takes the typed values, the edits are filled again from the model, so they
    // show what the model kept rather than what was typed.
    button(kChangeDefaults, "Change Defaults", QRect(542, 240, 130, 28), [this] {
        DefaultFields typed;
        for (std::size_t i = 0; i < typed.size(); ++i)
            typed[i] = edits_[kTrainingRows[i].defaultId]->text().toStdString();
        model_.changeDefaults(typed);
        showEditedValues();
    });
    // The edit fields are refreshed from the model after saving, since showState never touches
    // them.
    button(kSaveLatest, "Save Latest", QRect(678, 240, 110, 28), [this] {
        model_.saveLatest();
        showEditedValues();
    });
    check(kIgnoreBacklash, "Ignore Backlash", QRect(542, 272, 150, 22));
    check(kIgnoreRaAngle, "Ignore RA Angle", QRect(700, 272, 150, 22));
}

void TGZBDialog::buildAoGroup() {
    auto* box = new QGroupBox("AO Unit", this);
    box->setGeometry(530, 308, 470, 270);
    box->lower();
    int x = 542;
    // The three AO port radio buttons are 74 pixels apart, from x = 542.
    for (const Place& p : kAoPorts) {
        QRadioButton* r = makeRadio(this, p.id, p.caption, QRect(x, 330, 70, 22));
        checks_[p.id] = r;
        connect(r, &QRadioButton::clicked, this, [this, id = p.id] {
            model_.chooseAoPort(id);
            showState();
        });
        x += 74;
    }
    button(kGuidingMode, "Guiding Mode", QRect(764, 326, 110, 28), [this] { model_.toggleGuidingMode(); });
    field(kGuidingModeText, QRect(880, 328, 112, 24));
    makeStatic(this, "Default", QRect(660, 362, 80, 18));
    makeStatic(this, "Latest", QRect(760, 362, 80, 18));
    int y = 382;
    for (const TableRow& r : kAoRows) {
        makeStatic(this, r.caption, QRect(542, y, 110, 22));
        edits_[r.defaultId] = makeEdit(this, r.defaultId, "", QRect(660, y, 80, 22));
        field(r.latestId, QRect(760, y, 80, 22));
        y += 26;
    }
    button(kAoChangeDefaults, "Change Defaults", QRect(542, 440, 130, 28), [this] {
        // The AO gains are passed as the raw text of both edits; the model does the parsing.
        model_.changeAoDefaults(edits_[kAoDefaultX]->text().toStdString(), edits_[kAoDefaultY]->text().toStdString());
        showEditedValues();
    });
    button(kAoSaveLatest, "Save Latest", QRect(678, 440, 110, 28), [this] {
        model_.saveAoLatest();
        showEditedValues();
    });
    button(kAoUseDefault, "Use Default", QRect(794, 440, 110, 28), [this] { model_.toggleUseAoTrained(); });
    button(kAoMode, "AO Mode", QRect(542, 474, 90, 28), [this] { model_.toggleAoMode(); });
    field(kAoModeText, QRect(638, 476, 90, 24));
    button(kAoTrain, "Train", QRect(734, 474, 70, 28), [this] { train(true); });
    button(kCentraliseAo, "Centralise AO", QRect(810, 474, 120, 28), [this] { model_.centraliseAo(); });
    button(kAoSwapUpDown, "Swap AO Up/Down", QRect(542, 508, 150, 28), [this] { model_.swap(kAoSwapUpDown); });
    button(kAoSwapLeftRight, "Swap AO Left/Right", QRect(698, 508, 150, 28), [this] { model_.swap(kAoSwapLeftRight); });
    button(kSwapMountNorthSouth, "Swap Mount N/S", QRect(542, 542, 150, 28),
           [this] { model_.swap(kSwapMountNorthSouth); });
    button(kSwapMountEastWest, "Swap Mount E/W", QRect(698, 542, 150, 28), [this] { model_.swap(kSwapMountEastWest); });
}

void TGZBDialog::buildClosingButtons() {
    // Both hand-over buttons go through leave, which records the exit that autoGuiderCamera reads
    // after the dialog has closed.
    button(kGoToMainCamera, "Go to Main Camera", QRect(10, 596, 140, 32), [this] { leave(GuiderExit::MainCamera); });
    button(kStartGuiding, "Start Guiding", QRect(156, 596, 120, 32), [this] { leave(GuiderExit::StartGuiding); });
    button(kHelp, "Help", QRect(282, 596, 70, 32),
           [this] { showHelpBox(ws_.platform.messenger, kGuiderHelpCaption, kGuiderHelpText); });
    // Calls the overridden reject, so Close stops the preview and manual move exactly as Escape
    // does.
    button(kClose, "Close", QRect(358, 596, 70, 32), [this] { reject(); });
}

// Kept apart from showState, which runs after every click and would otherwise overwrite text the
// user is still typing.
void TGZBDialog::showEditedValues() {
    for (const TableRow& r : kTrainingRows) edits_[r.defaultId]->setText(text(model_.defaultText(r.defaultId)));
    for (const TableRow& r : kAoRows) edits_[r.defaultId]->setText(text(model_.aoDefaultText(r.defaultId)));
}

void TGZBDialog::showState() {
    for (const Place& u : kUnits) checks_[u.id]->setChecked(model_.unitControl() == u.id);
    fields_[kExposureValue]->setText(QString::number(model_.exposure().count));
    // The range is set before the value, because QScrollBar clamps setValue to the current range;
    // a count valid only in the new range would otherwise be cut back.
    countBar_->setRange(GuiderDialogModel::countMinimum(), model_.countMaximum());
    countBar_->setValue(model_.exposure().count);
    fields_[kStretchValue]->setText(QString::number(model_.contrast()));
    contrastBar_->setValue(model_.contrast());
    for (int id : kChecks) checks_[id]->setChecked(model_.checked(id));
    fields_[kDarkStatus]->setText(text(model_.darkStatusText()));
    fields_[kPointerX]->setText(QString::number(model_.pointer().x));
    fields_[kPointerY]->setText(QString::number(model_.pointer().y));
    fields_[kPointerValue]->setText(QString::number(model_.pointer().value));
    fields_[kSelectedX]->setText(QString::number(model_.selectedX()));
    fields_[kSelectedY]->setText(QString::number(model_.selectedY()));

    buttons_[kUseDefault]->setText(model_.useDefaultCaption());
    usingText_->setText(model_.usingText());
    trainingStep_->setText(text(model_.trainingStepText()));
    for (const TableRow& r : kTrainingRows) fields_[r.latestId]->setText(text(model_.latestText(r.latestId)));
    for (const TableRow& r : kAoRows) fields_[r.latestId]->setText(text(model_.aoLatestText(r.latestId)));
    buttons_[kAoUseDefault]->setText(model_.aoUseDefaultCaption());
    for (const Place& p : kAoPorts) checks_[p.id]->setChecked(model_.aoPortControl() == p.id);
    fields_[kAoModeText]->setText(model_.aoModeText());
    fields_[kGuidingModeText]->setText(model_.guidingModeText());
    // When a pick has ended picking in the model, the cross cursor set by Select Guide Star is
    // removed here.
    if (!model_.picking()) unsetCursor();
    // Schedules a repaint, so the cross follows the model's current position.
    update();
}

void TGZBDialog::loadImage() {
    QImage loaded;
    // A missing file leaves the image area empty.
    if (!loaded.load(text(ws_.platform.paths.map(kGuiderBitmapFile).string()), "BMP")) loaded = QImage();
    image_ = loaded;
}

// Writes the guider bitmap again from the current image with the camera's display options, then
// loads it into the picture.
void TGZBDialog::reshow() {
    if (busy_) return;  // the next frame is written with the new option anyway
    showGuiderBitmap(ws_, ws_.camera.options);
    loadImage();
}

// Called by the preview and dark-frame runs after each frame; repaint draws at once instead of
// waiting for the event loop.
void TGZBDialog::frameShown() {
    loadImage();
    showState();
    repaint();
}

void TGZBDialog::setCaption(const std::string& caption) {
    setWindowTitle(text(caption));
    repaint();
}

void TGZBDialog::trainingStepDone() {
    showState();
    repaint();
}

// busy_ is set around the blocking run, so a Start, Take DarkFrame or Train click that arrives
// while it runs returns at once.
void TGZBDialog::startPreview() {
    if (busy_) return;
    busy_ = true;
    runGuiderPreview(guidingParts(ws_), model_, *this);
    busy_ = false;
    showState();
}

void TGZBDialog::takeDark() {
    if (busy_) return;
    busy_ = true;
    takeGuiderDark(guidingParts(ws_), model_, *this);
    busy_ = false;
    showState();
}

// The application is marked busy as well for the length of the training. Afterwards the title is
// set back, because the training's setCaption calls replaced it, and the picture and controls are
// reloaded from the state the training left.
void TGZBDialog::train(bool ao) {
    if (busy_) return;
    busy_ = true;
    app_.setBusy(true);
    const GuidingParts parts = guidingParts(ws_);
    if (ao)
        trainAo(parts, CameraHead::Guider, *this);
    else
        trainInDialog(parts, CameraHead::Guider, *this);
    app_.setBusy(false);
    busy_ = false;
    setWindowTitle(kGuiderDialogCaption);
    loadImage();
    showState();
}

// The preview and any manual move are stopped before the exit is recorded, so nothing is still
// running when accept closes the dialog.
void TGZBDialog::leave(GuiderExit exit) {
    model_.stopPreview();
    model_.stopManualMove();
    if (exit == GuiderExit::MainCamera) model_.requestMainCamera();
    if (exit == GuiderExit::StartGuiding) model_.requestGuiding();
    accept();
}

// Also reached by Escape, which QDialog answers with reject, so every way of dismissing the dialog
// stops the preview and manual move.
void TGZBDialog::reject() {
    model_.stopPreview();
    model_.stopManualMove();
    QDialog::reject();
}

// The image rectangle is filled first, so an empty or smaller picture leaves a dark area; the
// picture is drawn unscaled at its top left, and the model's cross goes over it.
void TGZBDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(kImageRect, palette().dark());
    if (!image_.isNull()) p.drawImage(kImageRect.topLeft(), image_);
    const PreviewCross c = model_.cross();
    if (c.shown) drawStarCross(p, {c.x, c.y}, kGuiderCrossArm);
}

void TGZBDialog::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The controls are refreshed only when the model reports that the pointer readout changed, not
    // on every mouse move.
    if (model_.pointerMoved(at.x(), at.y())) showState();
}

// Left picks come from the press and right picks from the release. On a successful pick the main
// window repaints too.
void TGZBDialog::pickAt(QPoint at, bool rightButton) {
    // Everything is skipped while busy_, so the model sees no click during a preview, dark frame
    // or training.
    if (busy_) return;  // the press ends the preview loop; it picks nothing
    const PickResult r = rightButton ? model_.rightButtonUp(at.x(), at.y()) : model_.leftClick(at.x(), at.y());
    if (r.outcome == PickOutcome::Picked) app_.window()->update();
    showState();
}

void TGZBDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pickAt(event->position().toPoint(), false);
}

void TGZBDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) pickAt(event->position().toPoint(), true);
}

}  // namespace vesperin::ui
