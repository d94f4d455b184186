/*
 * Shows the camera control dialog at a fixed size, with controls placed at fixed coordinates. Each
 * control sends its change to model_, then controlAction reads the exposure text into the model,
 * and showState rewrites every readout and check mark from the model and the workspace. The
 * exposing_ flag allows only one exposure or preview loop at a time; picks, new exposures and the
 * guiding half all check it. The preview comes from a bitmap file drawn at half size, and leave or
 * reject record how the dialog ended for exitChoice.
 */
#include "camera/ui/camera_dialog.h"

#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>

#include "camera/camera_dialog_ids.h"
#include "camera/ui/guiding_controls.h"
#include "camera/ui/ruled_scroll_bar.h"
#include "guiding/star_pick.h"
#include "processing/ui/dialog_support.h"

namespace vesperin::ui {

namespace {

using namespace zb_id;

constexpr QSize kDialogSize(1224, 600);
const QRect kPreviewRect(kPreviewLeft, kPreviewTop, kPreviewRight - kPreviewLeft, kPreviewBottom - kPreviewTop);

struct CheckBoxPlace {
    int id;
    const char* caption;
};
// This table both builds the check boxes, 24 pixels apart from y 236, and sets their state in
// showState, so an entry added here is handled in both.
constexpr CheckBoxPlace kAcquisitionChecks[] = {
    {kContinuousMode, "Continuous Mode"},          {kDelayBeforeExposure, "Delay before exposure"},
    {kAlternativeSlew, "Alternative Slew Method"}, {kAverageExposures, "Average Multiple Exposures"},
    {kSeriesExposure, "Series Exposure"},          {kAutoSave, "Auto Save Image"},
    {kAutoRemoveDark, "Auto-Remove Dark Frame"},   {kAutoFlatfield, "Auto-Apply Flatfield"},
    {kAutoColour, "Auto Convert to Colour"},       {kPauseBetweenFrames, "Pause between frames"},
};

struct ReadoutPlace {
    ReadoutMode mode;
    const char* caption;
};
constexpr ReadoutPlace kReadoutModes[] = {
    {ReadoutMode::Binned2x2, "Binned 2x2"},
    {ReadoutMode::Binned2x1, "Binned 2x1"},
    {ReadoutMode::HighResProgressive, "High Res(Progressive)"},
    {ReadoutMode::HighResInterlaced, "High Res(Interlaced)"},
};

// Order matches kWidths in buildExposureControls and fixes the buttons' left to right order.
constexpr CheckBoxPlace kRanges[] = {
    {kThousandths, "Thousandth's"}, {kHundredths, "Hundredth's"}, {kTenths, "Tenth's"}, {kSeconds, "Seconds"}};

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TZBDialog::TZBDialog(AppContext& app, QWidget* parent)
    : QDialog(parent), app_(app), ws_(app.workspace()), model_(ws_, ws_.camera) {
    setObjectName("TZBDialog");
    setWindowTitle(kCameraDialogCaption);
    setFixedSize(kDialogSize);
    setMouseTracking(true);
    buildExposureControls();
    buildPreviewReadouts();
    buildAcquisitionControls();
    buildFileReadouts();
    buildGuidingControls();
    buildClosingButtons();
    // A pick in the preview measures with the mask radius of the settings.
    ws_.guideStar.workingSearchRadius = ws_.settings.starMaskRadius;
    showState();
}

QLabel* TZBDialog::number(int id, QRect geometry) {
    QLabel* l = makeField(this, id, geometry);
    // Filed by id so that showState can refill the label.
    numbers_[id] = l;
    return l;
}

QScrollBar* TZBDialog::arrows(int id, QRect geometry, Qt::Orientation orientation,
                              std::function<int(DialogScroll)> rule) {
    // After the rule has moved the value, every scroll bar action ends in controlAction, which
    // shows the new state.
    return makeRuledScrollBar(this, id, geometry, orientation, std::move(rule), [this] { controlAction(); });
}

void TZBDialog::buildExposureControls() {
    auto* box = new QGroupBox("Exposure", this);
    box->setGeometry(8, 2, 388, 84);
    // The lefts run 14, 128, 236 and 314, each the previous plus its width.
    constexpr int kWidths[] = {114, 108, 78, 76};
    int x = 14, i = 0;
    for (const CheckBoxPlace& r : kRanges) {
        QRadioButton* b = makeRadio(this, r.id, r.caption, QRect(x, 20, kWidths[i], 22));
        buttons_[r.id] = b;
        connect(b, &QRadioButton::clicked, this, [this, id = r.id] {
            model_.chooseRange(id);
            controlAction();
            // Choosing a range takes one exposure straight away, with the value just refreshed.
            exposeOnce(DialogExposureKind::Single);
        });
        x += kWidths[i++];
    }
    makeStatic(this, "Value", QRect(16, 50, 40, 22));
    exposureEdit_ = makeEdit(this, kExposureValue, "", QRect(56, 50, 56, 24));
    // Only Enter takes a typed value; otherwise the next control action reads it.
    connect(exposureEdit_, &QLineEdit::returnPressed, this, [this] { controlAction(); });
    exposureArrows_ = arrows(kExposureArrows, QRect(114, 46, 18, 32), Qt::Vertical, [this](DialogScroll s) {
        model_.scrollExposure(s);
        // The value returned here is what the scroll bar then shows.
        return model_.exposureValue();
    });
    makeStatic(this, "Camera Mode", QRect(146, 52, 86, 20));
    number(kCameraMode, QRect(230, 50, 156, 24));
}

void TZBDialog::buildPreviewReadouts() {
    makeStatic(this, "Max Value", QRect(400, 8, 70, 20));
    number(kMaxValue, QRect(470, 6, 64, 22));
    makeStatic(this, "FWHM", QRect(548, 8, 40, 20));
    number(kFwhm, QRect(588, 6, 44, 22));

    makeStatic(this, "Co-Ordinates ", QRect(14, 388, 86, 22));
    number(kPointerX, QRect(100, 388, 48, 22));
    number(kPointerY, QRect(152, 388, 48, 22));
    makeStatic(this, "val", QRect(210, 388, 24, 22));
    number(kPointerValue, QRect(236, 388, 64, 22));
    makeStatic(this, "Selected   x", QRect(14, 414, 86, 22));
    number(kSelectedX, QRect(100, 414, 48, 22));
    makeStatic(this, "y", QRect(156, 414, 12, 22));
    number(kSelectedY, QRect(168, 414, 48, 22));

    makeStatic(this, "Stretch", QRect(14, 444, 56, 20));
    stretchBar_ = arrows(kStretchBar, QRect(70, 446, 262, 18), Qt::Horizontal, [this](DialogScroll s) {
        model_.scrollStretch(s);
        return model_.previewStretch();
    });
    // Page clicks move the stretch by 5 inside the model's preview limits.
    stretchBar_->setRange(kMinPreviewStretch, kMaxPreviewStretch);
    stretchBar_->setPageStep(5);
    number(kStretchValue, QRect(340, 444, 46, 22));

    connect(makeButton(this, kStart, "Start", QRect(14, 474, 80, 28)), &QPushButton::clicked, this,
            [this] { startPreview(); });
    connect(makeButton(this, kStop, "Stop", QRect(100, 474, 80, 28)), &QPushButton::clicked, this,
            [this] { model_.stopPreview(); });
    connect(makeButton(this, kTakeDarkFrame, "Take Dark Frame", QRect(186, 474, 130, 28)), &QPushButton::clicked, this,
            [this] { exposeOnce(DialogExposureKind::DarkFrame); });
    QCheckBox* apply = makeCheck(this, kApplyDarkFrame, "Apply Dark Frame", QRect(14, 508, 150, 22));
    buttons_[kApplyDarkFrame] = apply;
    connect(apply, &QCheckBox::clicked, this, [this] {
        model_.toggle(kApplyDarkFrame);
        controlAction();
    });
    QLabel* dark = makeStatic(this, "No Dark Frame has been taken", QRect(168, 508, 220, 22));
    dark->setObjectName(QStringLiteral("id%1").arg(kDarkDescription));
    // Filed with the readouts so that showState replaces the caption with the model's dark text.
    numbers_[kDarkDescription] = dark;
}

void TZBDialog::buildAcquisitionControls() {
    auto* box = new QGroupBox("Readout", this);
    box->setGeometry(404, 34, 236, 118);
    int y = 54;
    for (const ReadoutPlace& r : kReadoutModes) {
        const int id = CameraDialogModel::readoutControl(r.mode);
        QRadioButton* b = makeRadio(this, id, r.caption, QRect(416, y, 210, 22));
        buttons_[id] = b;
        connect(b, &QRadioButton::clicked, this, [this, mode = r.mode] {
            model_.chooseReadoutMode(mode);
            controlAction();
        });
        y += 24;
    }
    makeStatic(this, "No of Exposures", QRect(406, 162, 150, 22));
    number(kExposuresValue, QRect(560, 162, 50, 22));
    arrows(kExposuresArrows, QRect(614, 158, 18, 30), Qt::Vertical, [this](DialogScroll s) {
        model_.scrollExposures(s);
        return model_.numberOfExposures();
    })->setRange(0, kMaxExposures);
    makeStatic(this, "Delay between exposures (mins)", QRect(406, 194, 154, 36));
    number(kPauseValue, QRect(560, 198, 50, 22));
    arrows(kPauseArrows, QRect(614, 194, 18, 30), Qt::Vertical, [this](DialogScroll s) {
        model_.scrollPause(s);
        return model_.pauseMinutes();
    })->setRange(0, kMaxPauseMinutes);

    y = 236;
    for (const CheckBoxPlace& c : kAcquisitionChecks) {
        QCheckBox* b = makeCheck(this, c.id, c.caption, QRect(406, y, 230, 22));
        buttons_[c.id] = b;
        connect(b, &QCheckBox::clicked, this, [this, id = c.id] {
            model_.toggle(id);
            controlAction();
        });
        y += 24;
    }
}

void TZBDialog::buildFileReadouts() {
    struct Readout {
        int id;
        const char* caption;
    } readouts[] = {{kDarkFile, "Dark File"},
                    {kFlatFile, "Flat File"},
                    {kDirectory, "Directory"},
                    {kLastFileNumber, "Last File no."}};
    int y = 478;
    for (const Readout& r : readouts) {
        makeStatic(this, r.caption, QRect(406, y, 88, 20));
        number(r.id, QRect(494, y, 140, 20))->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        y += 24;
    }
}

void TZBDialog::buildGuidingControls() {
    // Guiding, training, AO and the telescope sit in the right-hand half.
    placeGuidingControls(this, QPoint(652, 2));
    // The guiding half reads exposing_ through the first lambda and refreshes the dialog through
    // the second.
    guiding_ = std::make_unique<GuidingHalf>(
        this, app_, [this] { return exposing_; }, [this] { controlAction(); });
}

void TZBDialog::buildClosingButtons() {
    connect(makeButton(this, kTakePhoto, "Take Photo", QRect(14, 556, 100, 32)), &QPushButton::clicked, this,
            [this] { leave(model_.takePhoto(exposureEdit_->text().toStdString())); });
    connect(makeButton(this, kStartGuiding, "Start Guiding", QRect(120, 556, 104, 32)), &QPushButton::clicked, this,
            [this] {
                // A refusal was shown; the dialog stays open.
                if (guiding_->requestGuiding())
                    leave(model_.startGuiding(exposureEdit_->text().toStdString(), ws_.guideStar.starPicked));
            });
    connect(makeButton(this, kCancel, "Cancel", QRect(230, 556, 76, 32)), &QPushButton::clicked, this,
            &TZBDialog::reject);
    connect(makeButton(this, kHelp, "Help", QRect(312, 556, 76, 32)), &QPushButton::clicked, this,
            [this] { showHelpBox(ws_.platform.messenger, kCameraHelpCaption, kCameraHelpText); });
}

void TZBDialog::controlAction() {
    // The typed exposure text is read on every action, so no typed value is lost when another
    // control is used.
    model_.refresh(exposureEdit_->text().toStdString());
    showState();
}

void TZBDialog::showState() {
    const CameraState& cam = ws_.camera.state;
    // The range comes before the value, since a scroll bar clamps its value to the range it has at
    // the time.
    exposureArrows_->setRange(0, model_.exposureMaximum());
    exposureArrows_->setValue(model_.exposureValue());
    exposureEdit_->setText(QString::number(model_.exposureValue()));
    numbers_[kCameraMode]->setText(text(model_.cameraModeText()));
    numbers_[kPauseValue]->setText(QString::number(model_.pauseMinutes()));
    numbers_[kExposuresValue]->setText(QString::number(model_.numberOfExposures()));
    numbers_[kMaxValue]->setText(QString::number(cam.star.peak));
    numbers_[kFwhm]->setText(QString::number(cam.star.width));
    numbers_[kLastFileNumber]->setText(QString::number(ws_.settings.lastAutosaveNumber));
    numbers_[kDarkFile]->setText(text(ws_.files.darkFrameFile));
    numbers_[kFlatFile]->setText(text(ws_.acquisition.flatFieldFile));
    numbers_[kDirectory]->setText(text(ws_.settings.autosaveDirectory));
    // Exactly one range button ends up checked, the one matching the model's range control.
    for (const CheckBoxPlace& r : kRanges) buttons_[r.id]->setChecked(model_.rangeControl() == r.id);
    for (const CheckBoxPlace& c : kAcquisitionChecks) buttons_[c.id]->setChecked(model_.checked(c.id));
    buttons_[kApplyDarkFrame]->setChecked(model_.checked(kApplyDarkFrame));
    for (const ReadoutPlace& r : kReadoutModes) {
        const int id = CameraDialogModel::readoutControl(r.mode);
        // Compared through readoutControl so that the mode and the button ids agree.
        buttons_[id]->setChecked(id == CameraDialogModel::readoutControl(model_.readoutMode()));
    }
    numbers_[kStretchValue]->setText(QString::number(model_.previewStretch()));
    stretchBar_->setValue(model_.previewStretch());
    numbers_[kDarkDescription]->setText(text(model_.darkText()));
    numbers_[kPointerX]->setText(QString::number(model_.pointer().x));
    numbers_[kPointerY]->setText(QString::number(model_.pointer().y));
    numbers_[kPointerValue]->setText(QString::number(model_.pointer().value));
    const GuideStarState& star = ws_.guideStar;
    // With no star picked, both show 0.
    numbers_[kSelectedX]->setText(QString::number(star.starPicked ? star.guideStarX : 0));
    numbers_[kSelectedY]->setText(QString::number(star.starPicked ? star.guideStarY : 0));
    guiding_->show();
    // update only schedules a repaint; redraw uses repaint when the preview must show at once.
    update();
}

void TZBDialog::leave(DialogExit exit) {
    model_.stopPreview();
    if (exit == DialogExit::Stay) {
        // controlAction is used here too, to refresh the model from the edit text.
        controlAction();  // the old value is shown again
        return;
    }
    exit_ = exit;
    // exec returns 1, and exitChoice reports exit_.
    done(1);
}

void TZBDialog::reject() {
    model_.stopPreview();
    exit_ = DialogExit::Stay;
    QDialog::reject();
}

void TZBDialog::exposeOnce(DialogExposureKind kind) {
    // One exposure at a time: the box is in the middle of one otherwise.
    if (exposing_) return;
    // Cleared once takeDialogExposure returns; while it runs, the other guarded actions do
    // nothing.
    exposing_ = true;
    takeDialogExposure(ws_, model_, kind, *this);
    exposing_ = false;
}

void TZBDialog::startPreview() {
    if (exposing_) return;
    exposing_ = true;
    runPreviewLoop(ws_, model_, *this);
    exposing_ = false;
}

void TZBDialog::updateDisplay() { app_.refreshDisplay(); }

void TZBDialog::redraw() {
    // The bitmap is read again from disk each time; the old picture stays when no preview is
    // available.
    loadPreview();
    showState();
    repaint();
}

void TZBDialog::loadPreview() {
    if (!model_.previewAvailable()) return;
    QImage image;
    // A missing file leaves the preview area empty.
    if (!image.load(QString::fromStdString(ws_.platform.paths.map(kPreviewBitmapFile).string()), "BMP")) {
        preview_ = QImage();
        return;
    }
    // A Binned 2x2 frame lies packed at the start of the full-size bitmap.
    if (ws_.geometry.width == kBinnedWidth && image.format() == QImage::Format_Indexed8 &&
        image.bytesPerLine() == kFullWidth) {
        // The binned pixels are read as consecutive bytes from the start, ignoring the full-width
        // line stride.
        QImage packed(image.constBits(), kBinnedWidth, kBinnedHeight, kBinnedWidth, QImage::Format_Indexed8);
        packed.setColorTable(image.colorTable());
        // The copy detaches from image's buffer, which packed only borrows, before image is
        // overwritten.
        image = packed.copy();
    }
    preview_ = image;
}

void TZBDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The area is cleared on every paint, so a missing preview shows as a plain dark box.
    p.fillRect(kPreviewRect, palette().dark());
    if (!preview_.isNull()) {
        // Half size: averaged, so that a star a pixel or two wide is not dropped.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The image is scaled to fit kPreviewRect whatever its own size.
        p.drawImage(kPreviewRect, preview_);
    }
    const GuideStarState& star = ws_.guideStar;
    // The model maps the picked star to preview coordinates and decides whether the cross appears.
    const PreviewCross c = CameraDialogModel::cross(star.starPicked, star.guideStarX, star.guideStarY);
    if (c.shown) drawStarCross(p, {c.x, c.y}, kPreviewCrossArm);
}

void TZBDialog::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Readouts are rewritten only when the model reports that the pointer changed.
    if (model_.pointerMoved(at.x(), at.y())) showState();
}

void TZBDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pick(event->position().toPoint().x(), event->position().toPoint().y());
}

void TZBDialog::mouseReleaseEvent(QMouseEvent* event) {
    // The right button acts as a left press (it also ends a manual telescope
    // move, once the move controls are wired).
    if (event->button() == Qt::RightButton) pick(event->position().toPoint().x(), event->position().toPoint().y());
}

void TZBDialog::pick(int x, int y) {
    if (exposing_) return;  // the press ends the preview loop; it picks nothing
    GuideStarState& star = ws_.guideStar;
    const std::uint16_t* frame = previewFrame(ws_, ws_.images.filterScratchBuffer.data());
    // Only a successful pick sets the marker, its radius and the main window's cross; any other
    // outcome leaves them.
    if (pickInCameraPreview(ws_, star, frame, x, y).outcome == PickOutcome::Picked) {
        star.markerDrawn = true;
        star.markerRadius = ws_.settings.starMaskRadius;
        app_.setGuideCross(true, star.guideStarX, star.guideStarY);
    }
    // Refreshed after every pick attempt, so the selected coordinates show the result.
    showState();
}

}  // namespace vesperin::ui
