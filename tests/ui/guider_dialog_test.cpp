// "Auto Guider Camera Control" and the AutoGuider Camera command, offscreen,
// with the simulated camera box and mount: controls driven by their ids, a
// run of guider frames, a star picked on the guider image, a training, a
// dark frame, and the hand-overs after the dialog.

#include "guiding/ui/guider_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtTest>
#include <algorithm>
#include <functional>

#include "core/paths.h"
#include "guiding/guider_bitmap.h"
#include "guiding/guider_dialog_ids.h"
#include "sim/simulated_box.h"
#include "support/dialog_test_env.h"
#include "support/qt_test_support.h"
#include "support/test_platform.h"
#include "ui/app.h"
#include "ui/command_ids.h"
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
namespace id = vesperin::gzb_id;

namespace {

// The brightest star of the guider image away from its edges: the largest
// 5 x 5 sum, so that a hot pixel does not pass for one.
QPoint brightestStar(const Plane16& image) {
    // Starts at -1 so the first window scanned always replaces it, since every 5 x 5 sum is at
    // least zero.
    long best = -1;
    QPoint at;
    // A 20-pixel margin on every side keeps the 5 x 5 window, which reaches two pixels each way,
    // inside the image and stays clear of the edges.
    for (int y = 20; y < kGuiderHeight - 20; ++y)
        for (int x = 20; x < kGuiderWidth - 20; ++x) {
            long sum = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) sum += image[static_cast<std::size_t>(y + dy) * kGuiderWidth + x + dx];
            // Strictly greater keeps the first of equal sums in scan order, that is, the topmost
            // and then the leftmost.
            if (sum > best) {
                best = sum;
                at = QPoint(x, y);
            }
        }
    // Returns image coordinates; the callers add kGuiderImageLeft and kGuiderImageTop to get the
    // point within the dialog.
    return at;
}

}  // namespace

class GuiderDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DialogEnv> env;
    std::unique_ptr<MainFrame> frame;
    // Set in init from installDevices; the tests use it to cover and uncover the telescope for the
    // dark frame.
    sim::SimulatedBox* box = nullptr;
    // Valid only between init and cleanup, while env is set.
    Workspace& ws() { return env->ws; }

    // Presses "Stop" of `dialog` once the preview loop has taken `frames` frames:
    // the loop checks once before it starts, then before each frame and each pause.
    void stopAfter(QWidget* dialog, int frames) {
        // Counts from zero for this run only. For 3 frames, Stop is pressed on check 7 (one check
        // before start, then two for each frame), which is the check before the pause that follows
        // the third frame.
        env->events.checks = 0;
        // The hook gets the running count of checks; the dialog pointer is captured by value, so
        // the hook must be cleared before the dialog goes.
        env->events.onCheck = [dialog, frames](int checks) {
            if (checks == 2 * frames + 1) click(dialog, id::kStop);
        };
    }
    // The Start click runs the whole preview loop before it returns, so the hook can be cleared
    // right after, once Stop has ended the loop.
    void runPreview(QWidget* dialog, int frames) {
        stopAfter(dialog, frames);
        click(dialog, id::kStart);
        env->events.onCheck = nullptr;
    }

private slots:
    // The window comes first, then the simulated devices and the camera link; the guide-port drive
    // method is set before prepareLink; old messages are cleared so each test sees only its own
    // boxes.
    void init() {
        env = std::make_unique<DialogEnv>();
        frame = startMainWindow(ws());
        box = installDevices(ws(), testing::simulatedDevices()).simulatedBox;
        QVERIFY(openCameraLink(ws(), ws().camera, false) == CameraOpenResult::Open);
        ws().settings.driveMethod = DriveMethod::GuidePort;
        prepareLink(ws().telescope, ws().settings);
        ws().telescope.prepared = true;
        env->messenger.boxes.clear();
    }
    // The frame is released before env because it was built on env's workspace.
    void cleanup() {
        frame.reset();
        env.reset();
    }

    // Checks every control's id and caption, the values shown on opening, how the units change the
    // count's range, and the mode buttons' texts.
    void controlsCarryTheirIdsAndCaptions() {
        TGZBDialog dialog(*frame, frame.get());
        QCOMPARE(dialog.windowTitle(), QString("Auto Guider Camera Control"));
        const std::pair<int, const char*> captions[] = {{811, "Hundredths"},
                                                        {812, "Tenths"},
                                                        {813, "Seconds"},
                                                        {823, "Start"},
                                                        {824, "Stop"},
                                                        {826, "1 Sec Pause"},
                                                        {822, "Select Guide Star"},
                                                        {828, "Train"},
                                                        {833, "Use Trained"},
                                                        {871, "Change Defaults"},
                                                        {872, "Save Latest"},
                                                        {873, "Ignore Backlash"},
                                                        {17108, "Ignore RA Angle"},
                                                        {875, "Swap n/s direction"},
                                                        {876, "Swap e/w direction"},
                                                        {915, "Take DarkFrame"},
                                                        {914, "Apply DarkFrame"},
                                                        {916, "Apply Median Filter to all Images"},
                                                        {917, "Apply Stretch to Guider Images"},
                                                        {943, "Ser 1"},
                                                        {944, "Ser 2"},
                                                        {945, "PC "},
                                                        {933, "Change Defaults"},
                                                        {934, "Save Latest"},
                                                        {935, "Train"},
                                                        {936, "AO Mode"},
                                                        {937, "Use Trained"},
                                                        {939, "Guiding Mode"},
                                                        {941, "Centralise AO"},
                                                        {946, "Swap Mount N/S"},
                                                        {947, "Swap Mount E/W"},
                                                        {874, "Go to Main Camera"},
                                                        {878, "Start Guiding"},
                                                        {9, "Help"},
                                                        {2, "Close"}};
        // QVERIFY2 reports the id whose button is missing.
        for (auto [control, caption] : captions) {
            auto* b = byId<QAbstractButton>(&dialog, control);
            QVERIFY2(b, qPrintable(QString::number(control)));
            QCOMPARE(b->text(), QString(caption));
        }
        for (int control : {810, 815}) QVERIFY(byId<QScrollBar>(&dialog, control));
        // These three are only checked to exist, as widgets of any type.
        for (int control : {911, 912, 101}) QVERIFY(dialog.findChild<QWidget*>(QStringLiteral("id%1").arg(control)));
        for (int control : {861, 862, 863, 864, 865, 925, 926}) QVERIFY(byId<QLineEdit>(&dialog, control));

        // What the opening shows.
        QCOMPARE(shown(&dialog, 814), QString("1"));
        // Seconds is the unit chosen on opening.
        QVERIFY(byId<QAbstractButton>(&dialog, 813)->isChecked());
        QCOMPARE(shown(&dialog, 816), QString("8"));
        QCOMPARE(shown(&dialog, 913), QString("No darkframe has been taken"));
        QCOMPARE(shown(&dialog, 861), QString("6"));
        QCOMPARE(shown(&dialog, 866), QString(""));
        QCOMPARE(shown(&dialog, 942), QString("Serial"));
        QCOMPARE(shown(&dialog, 940), QString("Telescope Drives"));
        QCOMPARE(dialog.findChild<QLabel*>("usingValues")->text(), QString("Using Default Vals"));

        // Units and the count's scroll bar.
        click(&dialog, 811);
        // Hundredths shows a count of 5 with a scroll range up to 500; going back to Seconds gives
        // 1 and a maximum of 10.
        QCOMPARE(shown(&dialog, 814), QString("5"));
        QCOMPARE(byId<QScrollBar>(&dialog, 810)->maximum(), 500);
        byId<QScrollBar>(&dialog, 810)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(shown(&dialog, 814), QString("6"));
        click(&dialog, 813);
        QCOMPARE(shown(&dialog, 814), QString("1"));
        QCOMPARE(byId<QScrollBar>(&dialog, 810)->maximum(), 10);

        // Apply DarkFrame stays off without a dark frame; the modes show their texts.
        click(&dialog, 914);
        // With no dark frame taken yet, the click leaves the box unchecked.
        QVERIFY(!byId<QAbstractButton>(&dialog, 914)->isChecked());
        click(&dialog, 936);
        QCOMPARE(shown(&dialog, 942), QString("Parallel"));
        click(&dialog, 939);
        QCOMPARE(shown(&dialog, 940), QString("AO Unit"));

        // Help reports through the messenger, so its caption can be read from the last box.
        click(&dialog, 9);
        QCOMPARE(env->messenger.boxes.back().caption, std::string("DIDAVIZUR_URO - Control KV Guider Camera"));
    }

    // Runs a three-frame preview, reads the image through the pointer, picks the star, trains,
    // takes a dark frame, and picks the star again after the mount has moved.
    void previewPickTrainAndDark() {
        TGZBDialog dialog(*frame, frame.get());
        dialog.show();
        // The dialog must be on screen before it is grabbed and clicked at image points.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        click(&dialog, id::kTenths);  // 5 tenths
        const std::uint64_t before = env->clock.now();
        runPreview(&dialog, 3);
        // Stop comes before the third pause, so only the first two frames beep.
        QCOMPARE(env->beeper.count, 2);  // a beep after each frame but the last
        // Three exposures of 5 tenths each advance the virtual clock by at least 3 x 500.
        QVERIFY(env->clock.now() - before >= 3 * 500);
        QVERIFY(env->messenger.boxes.empty());
        QCOMPARE(dialog.image().size(), QSize(kGuiderWidth, kGuiderHeight));

        // The picture is the guider image: the brightest star is bright in it.
        const QPoint star = brightestStar(ws().images.guideFrameBuffers[0]);
        // Moves the star from image coordinates to dialog coordinates.
        const QPoint onScreen = star + QPoint(kGuiderImageLeft, kGuiderImageTop);
        const QImage shot = dialog.grab().toImage();
        // The failure message prints the grey level that was found.
        QVERIFY2(qGray(shot.pixel(onScreen)) > 150, qPrintable(QString::number(qGray(shot.pixel(onScreen)))));

        // The pointer reads the image's high byte there.
        QMouseEvent move(QEvent::MouseMove, QPointF(onScreen), dialog.mapToGlobal(QPointF(onScreen)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the move at once, so the readouts can be checked on the next line.
        QApplication::sendEvent(&dialog, &move);
        QCOMPARE(shown(&dialog, 818), QString::number(star.x()));
        QCOMPARE(shown(&dialog, 819), QString::number(star.y()));
        // The readout shows the pixel shifted right by 8 bits: a pixel of 40000 shows as 156.
        QCOMPARE(shown(&dialog, 827),
                 QString::number(ws().images.guideFrameBuffers[0][star.y() * kGuiderWidth + star.x()] >> 8));

        // A click picks only after "Select Guide Star".
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, onScreen);
        // Without "Select Guide Star" a click picks nothing.
        QVERIFY(!ws().guideStar.guiderStarPicked);
        click(&dialog, id::kSelectGuideStar);
        // A cross cursor marks picking mode, and an arrow returns once the pick is made.
        QCOMPARE(dialog.cursor().shape(), Qt::CrossCursor);
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, onScreen);
        QVERIFY(ws().guideStar.guiderStarPicked);
        // The picked centre may lie up to 2 pixels from the brightest 5 x 5 window.
        QVERIFY(std::abs(shown(&dialog, 820).toInt() - star.x()) <= 2);
        QVERIFY(std::abs(shown(&dialog, 821).toInt() - star.y()) <= 2);
        QCOMPARE(env->messenger.boxes.back().text.substr(0, 13), std::string("x position = "));
        QCOMPARE(dialog.cursor().shape(), Qt::ArrowCursor);

        // Training fills the Latest column and switches to the trained values.
        QStringList captions;
        // Training sets the title to a plain caption again when it ends, so the captions are
        // collected while it runs.
        connect(&dialog, &QWidget::windowTitleChanged, [&captions](const QString& t) { captions << t; });
        // The click returns only when training has finished.
        click(&dialog, id::kTrain);
        QVERIFY2(captions.contains("Auto Guider Camera Control - Training / slewing West"),
                 qPrintable(captions.join(" | ")));
        QCOMPARE(dialog.windowTitle(), QString("Auto Guider Camera Control"));
        QVERIFY(ws().guiding.trainedAvailable);
        QCOMPARE(shown(&dialog, 866), QString::number(ws().guiding.trained.raSpeed));
        QCOMPARE(shown(&dialog, 17), QString::number(ws().guiding.trained.decBacklash));
        QVERIFY(!shown(&dialog, 870).isEmpty());
        // Once trained values are in use, the button offers the defaults back.
        QCOMPARE(byId<QAbstractButton>(&dialog, 833)->text(), QString("Use Defaults"));
        QCOMPARE(dialog.findChild<QLabel*>("usingValues")->text(), QString("Using Trained Vals"));

        // A dark frame with the telescope covered, then subtracted from the frames.
        box->setCovered(true);
        // The dark frame is taken while the box is covered, and the cover is taken off before the
        // frames that use it.
        click(&dialog, id::kTakeDarkFrame);
        box->setCovered(false);
        QCOMPARE(shown(&dialog, 913), QString("darkframe available"));
        click(&dialog, id::kApplyDarkFrame);
        QCOMPARE(shown(&dialog, 913), QString("darkframe being used"));
        click(&dialog, id::kStretchImages);
        // Puts the slider at 16 and then triggers the move action, as a drag would, so the dialog
        // reads the new stretch value.
        byId<QScrollBar>(&dialog, id::kStretchBar)->setSliderPosition(16);
        byId<QScrollBar>(&dialog, id::kStretchBar)->triggerAction(QAbstractSlider::SliderMove);
        QCOMPARE(shown(&dialog, id::kStretchValue), QString("16"));
        // One frame brings the image up to date after training moved the mount, with the dark
        // frame and stretch applied.
        runPreview(&dialog, 1);
        // The mount has moved in training: the star is picked again where it is now.
        const QPoint moved =
            brightestStar(ws().images.guideFrameBuffers[0]) + QPoint(kGuiderImageLeft, kGuiderImageTop);
        click(&dialog, id::kSelectGuideStar);
        QTest::mouseClick(&dialog, Qt::LeftButton, {}, moved);
        // The readout is in image coordinates and moved is in dialog coordinates, so the left
        // offset is added before the 2-pixel comparison.
        QVERIFY(std::abs(shown(&dialog, 820).toInt() + kGuiderImageLeft - moved.x()) <= 2);
        screenshot(&dialog, "guider_dialog");
    }

    // Replaces the guiding and camera-interface commands with recorders, then opens the dialog
    // three times, scripting each modal run: Start Guiding hands over to guiding, Go to Main
    // Camera to the camera interface, and Close to neither.
    void autoGuiderCameraCommandHandsOver() {
        QList<int> sent;
        frame->commands().set(cmd::kGuiderGuiding, [&sent] { sent << cmd::kGuiderGuiding; });
        frame->commands().set(cmd::kCameraInterface, [&sent] { sent << cmd::kCameraInterface; });
        bool opened = false;
        // The callback runs on the next modal dialog, here the one opened by the command below.
        whenModal([&opened](QWidget* w) {
            opened = w->windowTitle() == "Auto Guider Camera Control";
            click(w, id::kStartGuiding);
        });
        frame->sendCommand(cmd::kAutoGuiderCamera);
        QVERIFY(opened);
        whenModal([](QWidget* w) { click(w, id::kGoToMainCamera); });
        frame->sendCommand(cmd::kAutoGuiderCamera);
        whenModal([](QWidget* w) { click(w, id::kClose); });
        frame->sendCommand(cmd::kAutoGuiderCamera);
        // Order matters: exactly these two hand-overs, and none for Close.
        QCOMPARE(sent, (QList<int>{cmd::kGuiderGuiding, cmd::kCameraInterface}));
        // The guider bitmap file is on disk after the dialog has been shown.
        QVERIFY(std::filesystem::exists(env->paths.map(kGuiderBitmapFile)));

        // Without a drive method the dialog does not open.
        ws().settings.driveMethod = DriveMethod::None;
        // With no drive method, the command shows a message instead of opening the dialog.
        frame->sendCommand(cmd::kAutoGuiderCamera);
        QCOMPARE(env->messenger.boxes.back().text,
                 std::string("Please select a telescope drive method before using autoguider"));
    }
};

// Runs each private slot as a test case, with init and cleanup around each.
QTEST_MAIN(GuiderDialogTest)
#include "guider_dialog_test.moc"
