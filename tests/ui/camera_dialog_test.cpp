// The camera control dialog and the camera interface command, offscreen, with
// the simulated camera box: controls driven by their ids, previews taken,
// a dark frame kept, stars picked in the preview, and the ways out.

#include "camera/ui/camera_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "camera/camera_dialog_ids.h"
#include "camera/exposure_routines.h"
#include "camera/ui/window_acquisition_view.h"
#include "processing/ui/filter_progress_dialog.h"
#include "core/paths.h"
#include "core/settings_file.h"
#include "support/dialog_test_env.h"
#include "support/qt_test_support.h"
#include "support/test_platform.h"
#include "ui/app.h"
#include "workspace/devices.h"

using namespace vesperin;
using namespace vesperin::ui;
using vesperin::testing::byId;
using vesperin::testing::click;
using vesperin::testing::DialogEnv;
using vesperin::testing::ScriptedPump;
using vesperin::testing::shown;
using vesperin::testing::screenshot;
using vesperin::testing::whenModal;

namespace {

}  // namespace

// A Qt Test object in which each private slot is one test case. Every case runs between init() and
// cleanup(), which give it a new environment and a new main window.
class CameraDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DialogEnv> env;
    // It was started on env's workspace, so cleanup destroys it before env.
    std::unique_ptr<MainFrame> frame;
    Workspace& ws() { return env->ws; }

    // Presses "Stop" of `dialog` once the preview loop has taken `frames` frames.
    void stopAfter(QWidget* dialog, int frames) {
        // The count starts again, so the checks of this preview loop are numbered from 1.
        env->events.checks = 0;
        // The first check drops presses from before the loop; each later one precedes a frame.
        env->events.onCheck = [dialog, frames](int checks) {
            // For example, with frames = 2: check 1 drops old presses and checks 2 and 3 come
            // before frames 1 and 2. At check 4, Stop is pressed before a third frame can start.
            if (checks == frames + 2) click(dialog, zb_id::kStop);
        };
    }

private slots:
    // Every case starts with the simulated camera box open and the exposure set to five tenths,
    // which is what the dialog shows when it opens. Boxes from start-up are cleared so that each
    // case counts only its own.
    void init() {
        env = std::make_unique<DialogEnv>();
        frame = startMainWindow(ws());
        DeviceOptions devices;
        devices.simulator = true;
        installDevices(ws(), devices);
        QVERIFY(openCameraLink(ws(), ws().camera, true) == CameraOpenResult::Open);
        ws().settings.exposureUnit = ExposureUnit::Tenths;
        ws().settings.exposureCount = 5;
        env->messenger.boxes.clear();
    }
    void cleanup() {
        frame.reset();
        env.reset();
    }

    void controlsCarryTheirIdsAndCaptions() {
        TZBDialog dialog(*frame, frame.get());
        QCOMPARE(dialog.windowTitle(), QString("Vesperin Control Interface"));
        const std::pair<int, const char*> captions[] = {{1, "Take Photo"},
                                                        {15, "Start Guiding"},
                                                        {2, "Cancel"},
                                                        {9, "Help"},
                                                        {701, "Thousandth's"},
                                                        {702, "Hundredth's"},
                                                        {703, "Tenth's"},
                                                        {704, "Seconds"},
                                                        {126, "Binned 2x2"},
                                                        {127, "Binned 2x1"},
                                                        {128, "High Res(Progressive)"},
                                                        {129, "High Res(Interlaced)"},
                                                        {118, "Continuous Mode"},
                                                        {117, "Delay before exposure"},
                                                        {115, "Alternative Slew Method"},
                                                        {106, "Average Multiple Exposures"},
                                                        {710, "Series Exposure"},
                                                        {116, "Auto Save Image"},
                                                        {113, "Auto-Remove Dark Frame"},
                                                        {122, "Auto-Apply Flatfield"},
                                                        {775, "Auto Convert to Colour"},
                                                        {132, "Pause between frames"},
                                                        {107, "Start"},
                                                        {108, "Stop"},
                                                        {724, "Take Dark Frame"},
                                                        {725, "Apply Dark Frame"},
                                                        {726, "Train"}};
        for (auto [id, caption] : captions) {
            auto* b = byId<QAbstractButton>(&dialog, id);
            QVERIFY2(b, qPrintable(QString::number(id)));
            QCOMPARE(b->text(), QString(caption));
        }
        for (int id : {104, 111, 119, 124, 721, 722}) QVERIFY(byId<QScrollBar>(&dialog, id));
        for (int id : {17, 109, 716, 130, 751, 752, 753, 754, 755, 114, 123, 139, 121, 112, 120, 723, 761})
            QVERIFY2(byId<QLabel>(&dialog, id), qPrintable(QString::number(id)));
        // The guiding half answers its controls; the manual moves belong to the telescope dialog.
        for (int id : {726, 727, 729, 742, 743, 744, 745, 746, 747, 748, 762, 767, 768, 769, 770, 771, 772, 773,
                       774, 739, 740, 741, 763, 764, 765, 766, 735, 736, 17142, 17171, 17174, 17175, 17176, 17186,
                       17189, 7001})
            QVERIFY2(dialog.findChild<QWidget*>(QStringLiteral("id%1").arg(id))->isEnabled(),
                     qPrintable(QString::number(id)));
        // These two scroll bars exist but start disabled.
        for (int id : {721, 722}) QVERIFY(!byId<QWidget>(&dialog, id)->isEnabled());
        for (int id : {730, 731, 732, 733, 734, 737, 738, 728}) QVERIFY(byId<QLabel>(&dialog, id));

        // What the opening shows.
        QCOMPARE(shown(&dialog, 105), QString("5"));
        // The count of 5 and the Tenth's radio both come from init().
        QVERIFY(byId<QAbstractButton>(&dialog, 703)->isChecked());
        QVERIFY(byId<QAbstractButton>(&dialog, 127)->isChecked());
        QCOMPARE(shown(&dialog, 17), QString("Single Image"));
        QCOMPARE(shown(&dialog, 723), QString("No darkframe has been taken"));
        QCOMPARE(shown(&dialog, 130), QString("25"));
        QCOMPARE(shown(&dialog, 761), QString("Telescope Drives"));
        QCOMPARE(shown(&dialog, 139), QString("c:\\AUTOSAVE"));
        // The arrows run up to 100, the same limit the typed Tenth's count is held to below.
        QCOMPARE(byId<QScrollBar>(&dialog, 104)->maximum(), 100);

        click(&dialog, 9);
        QCOMPARE(env->messenger.boxes.size(), std::size_t{1});
        QCOMPARE(env->messenger.boxes[0].caption, std::string("Vesperin - Control KV Camera"));
        QVERIFY(env->messenger.boxes[0].text.starts_with("Select exposure range using Radio buttons"));
    }

    void typedValuesArrowsAndStretch() {
        TZBDialog dialog(*frame, frame.get());
        byId<QLineEdit>(&dialog, 105)->setText("1000");  // Tenth's: at most 100
        // The typed count is checked when Continuous Mode is pressed: 1000 is refused and 5 shows
        // again, though the mode still changes.
        click(&dialog, 118);
        QCOMPARE(shown(&dialog, 105), QString("5"));
        QCOMPARE(shown(&dialog, 17), QString("Continuous Imaging"));
        byId<QLineEdit>(&dialog, 105)->setText("42");
        click(&dialog, 118);
        // A count that fits is stored in the settings when the mode button is pressed.
        QCOMPARE(ws().settings.exposureCount, std::int16_t{42});
        QScrollBar* arrows = byId<QScrollBar>(&dialog, 104);
        // The arrows move the count by one and the bar's value follows it: 42 up to 43, then down
        // twice to 41.
        arrows->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(shown(&dialog, 105), QString("43"));
        QCOMPARE(arrows->value(), 43);
        arrows->triggerAction(QAbstractSlider::SliderSingleStepSub);
        arrows->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(shown(&dialog, 105), QString("41"));

        QScrollBar* stretch = byId<QScrollBar>(&dialog, 124);
        // Paging the stretch bar up takes the shown stretch from 25 to 50; paging down then takes
        // both the label and the bar to 1.
        stretch->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(shown(&dialog, 130), QString("50"));
        stretch->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(shown(&dialog, 130), QString("1"));
        QCOMPARE(stretch->value(), 1);
        // Raising the average count to 2 makes the mode read Auto Merging, and Continuous Mode
        // then turns it into Series Imaging.
        byId<QScrollBar>(&dialog, 111)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(shown(&dialog, 112), QString("2"));
        QCOMPARE(shown(&dialog, 17), QString("Auto Merging"));
        click(&dialog, 118);
        QCOMPARE(shown(&dialog, 17), QString("Series Imaging"));
    }

    void previewDarkFrameAndPick() {
        ws().files.darkFrameFile = "c:\\dark.def";
        ws().acquisition.flatFieldFile = "c:\\flat.def";
        TZBDialog dialog(*frame, frame.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ws().settings.focusDelay = true;
        ws().settings.exposureUnit = ExposureUnit::Seconds;
        ws().settings.exposureCount = 8;
        // The unit and count were changed behind the dialog, so refresh puts the count of 8 into
        // it before Start is pressed.
        dialog.model().refresh("8");
        stopAfter(&dialog, 2);
        const std::uint64_t before = env->clock.now();
        click(&dialog, zb_id::kStart);
        QCOMPARE(env->beeper.count, 2);                  // a beep before each frame
        QVERIFY(env->clock.now() - before >= 2 * 9000);  // the focusing pause and the exposure, twice
        QVERIFY(!dialog.preview().isNull());
        QVERIFY(env->messenger.boxes.empty());
        const StarMeasurement star = ws().camera.state.star;
        QVERIFY(star.peak > 0);
        // The peak and width labels show the star measurement kept in the camera state.
        QCOMPARE(shown(&dialog, 109), QString::number(star.peak));
        QCOMPARE(shown(&dialog, 716), QString::number(star.width));

        // The preview shows the frame: the brightest star is bright in it.
        const QImage shot = dialog.grab().toImage();
        // The preview shows the sensor at half scale, placed at kPreviewLeft, kPreviewTop. For
        // example, a peak at sensor x 300 appears at x 150 + kPreviewLeft.
        const int sx = star.peakX / 2 + kPreviewLeft, sy = star.peakY / 2 + kPreviewTop;
        // A grey level above 150 counts as bright, and the failure message gives the level found.
        QVERIFY2(qGray(shot.pixel(sx, sy)) > 150, qPrintable(QString::number(qGray(shot.pixel(sx, sy)))));

        // The pointer over the star reads the image in sensor co-ordinates.
        QMouseEvent move(QEvent::MouseMove, QPointF(sx, sy), dialog.mapToGlobal(QPointF(sx, sy)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &move);
        // To get back to sensor co-ordinates, the preview offset is removed and the result
        // doubled, so an odd sensor x such as 301 reads as 300.
        QCOMPARE(shown(&dialog, 751), QString::number((sx - kPreviewLeft) * 2));
        // The value label shows the raw frame's pixel at that sensor position, with rows of
        // kFullWidth pixels.
        QCOMPARE(
            shown(&dialog, 753),
            QString::number(ws().images.rawFrameBuffer[(sy - kPreviewTop) * 2 * kFullWidth + (sx - kPreviewLeft) * 2]));

        // A click on the star picks it; the cross and the selected position follow.
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(sx, sy));
        QVERIFY(ws().guideStar.starPicked);
        // The picked position may lie up to 4 sensor pixels from the measured peak on either axis.
        QVERIFY(std::abs(shown(&dialog, 754).toInt() - star.peakX) <= 4);
        QVERIFY(std::abs(shown(&dialog, 755).toInt() - star.peakY) <= 4);
        QCOMPARE(env->messenger.boxes.back().text.substr(0, 13), std::string("x position = "));
        screenshot(&dialog, "camera_dialog");

        // Outside the preview a click says so.
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(395, 60));
        QCOMPARE(env->messenger.boxes.back().text, std::string("Sorry, outside Image area - try again"));

        // The dark frame: taken without subtraction, described, then applied.
        click(&dialog, 725);
        QVERIFY(!byId<QAbstractButton>(&dialog, 725)->isChecked());
        click(&dialog, zb_id::kTakeDarkFrame);
        QVERIFY(ws().camera.options.darkFrameAvailable);
        // The description names the exposure the dark frame was taken with, 8 seconds.
        QCOMPARE(shown(&dialog, 723), QString(" 8 second "));
        // The dark frame holds the raw frame just taken, pixel for pixel, over kFullPixels.
        QVERIFY(std::equal(ws().camera.darkFrame.begin(), ws().camera.darkFrame.begin() + kFullPixels,
                           ws().images.rawFrameBuffer.begin()));
        // Now that a dark frame is available, the same click checks Apply.
        click(&dialog, 725);
        QVERIFY(byId<QAbstractButton>(&dialog, 725)->isChecked());
        click(&dialog, 126);  // another readout mode forgets it
        QCOMPARE(shown(&dialog, 723), QString("No darkframe has been taken"));
        // Forgetting the dark frame also unchecks Apply.
        QVERIFY(!byId<QAbstractButton>(&dialog, 725)->isChecked());
    }

    void binnedPreviewFillsThePreviewArea() {
        TZBDialog dialog(*frame, frame.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Binned 2x2 sets the readout mode before the range button exposes.
        click(&dialog, 126);
        click(&dialog, 702);  // a range button takes one exposure with its value
        QCOMPARE(ws().settings.exposureCount, std::int16_t{5});
        // The preview is the binned frame at its full size, and the image geometry follows it.
        QCOMPARE(dialog.preview().size(), QSize(kBinnedWidth, kBinnedHeight));
        QCOMPARE(ws().geometry.width, kBinnedWidth);
        screenshot(&dialog, "camera_dialog_binned");
    }

    void previewRefusesMinutesAndLargeCounts() {
        TZBDialog dialog(*frame, frame.get());
        ws().settings.exposureUnit = ExposureUnit::Minutes;
        ws().settings.exposureCount = 1;
        // If the loop did start, Stop would come after one frame; the checks below show that no
        // frame was taken at all.
        stopAfter(&dialog, 1);
        click(&dialog, zb_id::kStart);
        ws().settings.exposureUnit = ExposureUnit::Thousandths;
        // A count of 100 in thousandths is refused too, both by Start and by the dark-frame
        // button.
        ws().settings.exposureCount = 100;
        click(&dialog, zb_id::kStart);
        click(&dialog, zb_id::kTakeDarkFrame);
        // A beep comes before every frame, so no beeps means no frame was begun.
        QCOMPARE(env->beeper.count, 0);
        QVERIFY(dialog.preview().isNull());
        QVERIFY(!ws().camera.options.darkFrameAvailable);
    }

    void takePhotoClosesWithResultOne() {
        TZBDialog dialog(*frame, frame.get());
        // 0 is refused: the dialog stays open and shows 5 again.
        byId<QLineEdit>(&dialog, 105)->setText("0");
        click(&dialog, 1);
        QVERIFY(dialog.exitChoice() == DialogExit::Stay);
        QCOMPARE(shown(&dialog, 105), QString("5"));
        byId<QLineEdit>(&dialog, 105)->setText("7");
        click(&dialog, 1);
        // 7 is accepted: the dialog closes with result 1 and keeps the count.
        QCOMPARE(dialog.result(), 1);
        QVERIFY(dialog.exitChoice() == DialogExit::TakePhoto);
        QCOMPARE(ws().settings.exposureCount, std::int16_t{7});
    }

    void cameraInterfaceCommand() {
        // Take Photo: the dialog opens with one exposure and closes with result
        // 1; the acquisition takes the frame and saves it.
        ws().camera.options.numberOfExposures = 5;
        // numberOfExposures is 5 here, so the 1 checked in label 112 comes from the command.
        ws().settings.autoSaveImage = true;
        // An earlier 5-second high-resolution frame gives the main window something to show under
        // the progress window.
        QVERIFY(mainCameraExposure(ws(), ws().camera, {{ExposureUnit::Seconds, 5}, ReadoutMode::HighResProgressive, false}).ok());
        frame->sendCommand(1901);  // the display stretch, for the picture below
        bool opened = false;
        // whenModal runs this handler on the next modal window: it records the title, checks the
        // count and presses Take Photo.
        whenModal([&opened](QWidget* w) {
            opened = w->windowTitle() == "Vesperin Control Interface";
            QCOMPARE(shown(w, 112), QString("1"));
            click(w, 1);
        });
        // A picture of the run in progress: the main window, with the frame
        // taken before, and the progress window over it.
        bool pictured = false;
        // The handler runs at every event check while command 12 works. It takes the picture only
        // once, the first time the progress window is visible.
        env->events.onCheck = [this, &pictured](int) {
            auto* progress = frame->findChild<TProgressDialog*>();
            if (pictured || !progress || !progress->isVisible()) return;
            pictured = true;
            QPixmap picture = frame->grab();
            QPainter painter(&picture);
            // The offscreen platform draws no window frames: the title bar is drawn here.
            const QPoint at(frame->width() / 2 - progress->width() / 2, frame->height() / 3);
            painter.fillRect(QRect(at - QPoint(0, 24), QSize(progress->width(), 24)), QColor(40, 60, 110));
            painter.setPen(Qt::white);
            painter.drawText(QRect(at - QPoint(-8, 24), QSize(progress->width() - 8, 24)), Qt::AlignVCenter,
                             progress->windowTitle());
            painter.drawPixmap(at, progress->grab());
            painter.end();
            // The picture is saved only when VESPERIN_SCREENSHOT_DIR is set.
            if (QByteArray dir = qgetenv("VESPERIN_SCREENSHOT_DIR"); !dir.isEmpty())
                picture.save(QString::fromLocal8Bit(dir) + "/run_in_progress.png");
        };
        // Command 12 opens the dialog, takes the frame once Take Photo is pressed, and saves it.
        frame->sendCommand(12);
        // The handler holds references to locals, so it is cleared before they go out of scope.
        env->events.onCheck = nullptr;
        QVERIFY(opened);
        QVERIFY(pictured);
        // The run leaves the dark and flat file names as they were.
        QCOMPARE(ws().files.darkFrameFile, std::string("c:\\dark.def"));
        QCOMPARE(ws().acquisition.flatFieldFile, std::string("c:\\flat.def"));
        QCOMPARE(ws().image.imageName, std::string("KV Camera Image"));
        // Auto-save numbered this image 1 and wrote IMG1.FIT in the mapped autosave folder.
        QCOMPARE(ws().settings.lastAutosaveNumber, std::int16_t{1});
        QVERIFY(std::filesystem::exists(env->paths.map("c:\\AUTOSAVE\\IMG1.FIT")));

        // Start Guiding with a picked star hands over to auto-guiding (125).
        ws().settings.driveMethod = DriveMethod::Lx200;
        QList<int> sent;
        // Command 125 is replaced by a recorder, so the test sees only the hand-over and no
        // guiding runs.
        frame->commands().set(125, [&sent] { sent << 125; });
        ws().guideStar.starPicked = true;
        whenModal([](QWidget* w) { click(w, 15); });
        frame->sendCommand(12);
        QCOMPARE(sent, QList<int>{125});
        // Cancel closes the dialog without sending 125 again.
        whenModal([](QWidget* w) { click(w, 2); });
        frame->sendCommand(12);
        QCOMPARE(sent, QList<int>{125});
        QVERIFY(env->messenger.boxes.empty());
    }

    void acquisitionWindows() {
        WindowAcquisitionView view(*frame);
        view.openProgress("EXPOSURE UNDERWAY");
        QVERIFY(view.progressWindow()->isVisible());
        QCOMPARE(view.progressWindow()->windowTitle(), QString("EXPOSURE UNDERWAY"));
        view.setProgressPosition(128);
        QCOMPARE(view.progressWindow()->position(), 128);
        view.setProgressCaption("READ KV CAMERA - takes 3 - 4 seconds");
        QCOMPARE(view.progressWindow()->windowTitle(), QString("READ KV CAMERA - takes 3 - 4 seconds"));
        view.closeProgress();
        // Closing the progress window leaves no progress window at all, while the saving window,
        // found by its object name, is only hidden.
        QVERIFY(!view.progressWindow());
        view.openSaving("c:\\AUTOSAVE\\IMG    1.IMG");
        auto* saving = frame->findChild<QDialog*>("quickSaveWindow");
        QVERIFY(saving && saving->isVisible());
        QCOMPARE(saving->windowTitle(), QString("Saving Image"));
        view.closeSaving();
        QVERIFY(!saving->isVisible());
    }

    void guidingHalfTrainsAndArms() {
        // The training loads the settings file once: the drive is in it.
        ws().settings.driveMethod = DriveMethod::GuidePort;
        QVERIFY(saveSettings(ws().settings, ws().platform) == SettingsResult::Ok);
        ws().settings.exposureUnit = ExposureUnit::Seconds;
        ws().settings.exposureCount = 2;
        TZBDialog dialog(*frame, frame.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        click(&dialog, zb_id::kBinned2x1);
        click(&dialog, zb_id::kSeconds);  // one exposure for the preview
        const StarMeasurement star = ws().camera.state.star;
        // The click lands on the star's peak in preview co-ordinates, which picks the star.
        QTest::mouseClick(&dialog, Qt::LeftButton, {},
                          QPoint(star.peakX / 2 + kPreviewLeft, star.peakY / 2 + kPreviewTop));
        QVERIFY(ws().guideStar.starPicked);
        // Boxes from the exposure and the pick are cleared, so the training's box count starts at
        // zero.
        env->messenger.boxes.clear();

        // "Train": each step in the caption, the results in a box, the Latest column filled.
        QStringList captions;
        // Every caption the dialog passes through is recorded, so the training's steps can be
        // checked after it ends.
        connect(&dialog, &QWidget::windowTitleChanged, [&captions](const QString& t) { captions << t; });
        click(&dialog, zb_id::kTrain);
        QVERIFY(captions.size() >= 2);
        QCOMPARE(captions.front(), QString("Camera Control - Training / slewing West"));
        // The caption returns to its plain form when the training ends.
        QCOMPARE(captions.back(), QString("Camera Control"));
        QCOMPARE(env->messenger.boxes.size(), std::size_t{1});
        QVERIFY(env->messenger.boxes[0].text.starts_with("slew RA = "));
        QVERIFY(ws().guiding.trainedAvailable);
        QCOMPARE(shown(&dialog, zb_id::kLatestRa), QString::number(ws().guiding.trained.raSpeed));
        QCOMPARE(byId<QAbstractButton>(&dialog, zb_id::kUseDefault)->text(), QString("Use Defaults"));
        click(&dialog, zb_id::kSaveLatest);
        // Saving the latest values makes them the defaults, with the R.A. speed raised to at least
        // 1.
        QCOMPARE(shown(&dialog, zb_id::kDefaultRa), QString::number(std::max(1, ws().guiding.trained.raSpeed)));

        // Typed defaults: what the settings keep is taken, the rest shows its old value again.
        byId<QLineEdit>(&dialog, zb_id::kDefaultDec)->setText("11");
        byId<QLineEdit>(&dialog, zb_id::kDefaultRaBacklash)->setText("99");
        const QString backlash = QString::number(ws().settings.raBacklash);
        click(&dialog, zb_id::kChangeDefaults);
        QCOMPARE(ws().settings.decPixelsPerSec, std::int16_t{11});
        QCOMPARE(shown(&dialog, zb_id::kDefaultRaBacklash), backlash);

        // The options and the arming for the next exposure, with the camera mode that follows it.
        click(&dialog, zb_id::kDrift05);
        // A drift of 0.5 is stored as 500.
        QCOMPARE(ws().settings.minimumDrift, std::int16_t{500});
        QVERIFY(byId<QAbstractButton>(&dialog, zb_id::kDrift05)->isChecked());
        QVERIFY(!byId<QAbstractButton>(&dialog, zb_id::kDrift10)->isChecked());
        click(&dialog, zb_id::kGuidingMode);
        QCOMPARE(shown(&dialog, zb_id::kGuidingMethod), QString("AO Unit"));
        // The first press arms self-guiding for the next exposure and changes the camera mode, and
        // the second press disarms it.
        click(&dialog, zb_id::kSelfguideNextImage);
        QCOMPARE(shown(&dialog, zb_id::kCameraMode), QString("Selfguide Next Image"));
        QVERIFY(ws().guiding.selfGuidingArmed);
        click(&dialog, zb_id::kSelfguideNextImage);
        QCOMPARE(shown(&dialog, zb_id::kCameraMode), QString("Single Image"));

        // The guider guides: neither arming nor Start Guiding is taken, and the dialog stays.
        ws().guiding.guiderGuidingActive = true;
        env->messenger.boxes.clear();
        // Arming is refused while the external guider is guiding.
        click(&dialog, zb_id::kSelfguideNextImage);
        QVERIFY(!byId<QAbstractButton>(&dialog, zb_id::kSelfguideNextImage)->isChecked());
        click(&dialog, zb_id::kStartGuiding);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.exitChoice() == DialogExit::Stay);
        // There is one box for each refused press, and the second is Start Guiding's.
        QCOMPARE(env->messenger.boxes.size(), std::size_t{2});
        QCOMPARE(env->messenger.boxes[1].text, std::string("Sorry, already guiding with external camera"));
        screenshot(&dialog, "camera_dialog_guiding");
    }

    void cameraInterfaceWithoutACamera() {
        // With no USB backend and no settings file, the command reports both, the settings file
        // first.
        setUsbBackend(ws().camera, nullptr);
        std::filesystem::remove(env->paths.map(kSettingsFile));
        frame->sendCommand(12);
        QCOMPARE(env->messenger.boxes.size(), std::size_t{2});
        QCOMPARE(env->messenger.boxes[0].text, std::string("Unable to load INI file, please delete and try again"));
        QCOMPARE(env->messenger.boxes[1].text, std::string("Sorry, No camera found on USB"));
    }
};

// QTEST_MAIN builds the application and runs the slots, and the moc include supplies the Q_OBJECT
// code for this class.
QTEST_MAIN(CameraDialogTest)
#include "camera_dialog_test.moc"
