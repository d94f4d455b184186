// The guiding displays and the main window's training and guiding commands,
// offscreen, with the simulated camera box, sky and mount: a guiding run
// stopped with its button, what the displays draw, and Train Auto-Guiding.

#include "guiding/ui/guiding_display.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "camera/exposure_routines.h"
#include "core/settings_file.h"
#include "guiding/guide_camera.h"
#include "guiding/guiding_display_ids.h"
#include "guiding/movement_plot.h"
#include "guiding/star_pick.h"
#include "guiding/star_search.h"
#include "support/qt_test_support.h"
#include "support/test_platform.h"
#include "ui/app.h"
#include "ui/command_ids.h"
#include "workspace/devices.h"

using namespace vesperin;
using namespace vesperin::ui;
using vesperin::testing::byId;
using vesperin::testing::click;
using vesperin::testing::shown;
using vesperin::testing::screenshot;

namespace {

// The window's messages are handled whenever a loop pumps them.
class QtPump : public EventPump {
public:
    void processPending() override { QCoreApplication::processEvents(); }
    bool abortRequested() override {
        processPending();
        return false;
    }
};

struct DisplayEnv {
    testing::TempDir root;
    RootPaths paths{root.path()};
    VirtualClock clock;
    QtPump events;
    CountingBeeper beeper;
    testing::RecordingMessenger messenger;
    Workspace ws{Platform{clock, events, beeper, messenger, paths}};
};


bool redAt(const QImage& image, QPoint at) {
    const QColor c = image.pixelColor(at);
    return c.red() > 180 && c.green() < 90 && c.blue() < 90;
}

// Red anywhere inside the plot's square (its frame and axes are not red).
bool redInPlot(const QImage& image, const PlotSquare& sq) {
    for (int y = sq.top + 1; y < sq.bottom; ++y)
        for (int x = sq.left + 1; x < sq.right; ++x)
            if (redAt(image, {x, y})) return true;
    return false;
}

}  // namespace

class GuidingDisplayTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DisplayEnv> env;
    std::unique_ptr<MainFrame> frame;
    Workspace& ws() { return env->ws; }

    // Presses the display's "Stop Guiding" once `passes` corrections were made.
    void stopAfterPasses(std::int64_t passes) {
        auto* timer = new QTimer(frame.get());
        timer->setInterval(0);
        connect(timer, &QTimer::timeout, this, [this, timer, passes] {
            auto* display = frame->findChild<GuidingDisplay*>();
            if (!display || !display->isVisible() || ws().guiding.passes < passes) return;
            screenshot(display, "guiding_info");
            click(display, gd_id::kStopGuiding);
            timer->deleteLater();
        });
        timer->start();
    }

    // A main-camera frame with its brightest star picked.
    void pickBrightestStar() {
        QVERIFY(
            mainCameraExposure(ws(), ws().camera, {{ExposureUnit::Seconds, 2}, ReadoutMode::Binned2x1, false}).ok());
        frame->refreshDisplay();
        const StarMeasurement& star = ws().camera.state.star;
        toggleGuideStarPicking(ws(), ws().guideStar);
        const PickResult r = pickInMainWindow(ws(), ws().guideStar, ws().camera.state, star.peakX, star.peakY);
        QVERIFY(r.outcome == PickOutcome::Picked);
        QVERIFY(ws().guideStar.starPicked);
        env->messenger.boxes.clear();
    }

private slots:
    void init() {
        env = std::make_unique<DisplayEnv>();
        frame = startMainWindow(ws());
        installDevices(ws(), testing::simulatedDevices());
        QVERIFY(openCameraLink(ws(), ws().camera, true) == CameraOpenResult::Open);
        // The runs load the settings file once: the drive is in it.
        ws().settings.driveMethod = DriveMethod::GuidePort;
        QVERIFY(saveSettings(ws().settings, ws().platform) == SettingsResult::Ok);
        env->messenger.boxes.clear();
    }
    void cleanup() {
        frame.reset();
        env.reset();
    }

    void plotCrossStopsAt4400() {
        GuidingDisplay display(GuidingDisplayKind::Guider, *frame, frame.get());
        QCOMPARE(display.windowTitle(), QString("AutoGuider Camera Guiding"));
        display.openGuidingInfo();
        ws().guiding.error = {4399, -1000};
        display.passDone({});
        QImage shot = display.grab().toImage();
        QVERIFY(redAt(shot, {621, 108}));
        QCOMPARE(shown(&display, gd_id::kErrorX), QString("4399"));
        QCOMPARE(shown(&display, gd_id::kErrorY), QString("-1000"));
        ws().guiding.error = {4400, 0};
        display.passDone({});
        QVERIFY(!redInPlot(display.grab().toImage(), kGuiderMovementPlot));

        GuidingDisplay info(GuidingDisplayKind::MainCamera, *frame, frame.get());
        QCOMPARE(info.windowTitle(), QString("Guiding Info"));
        info.openGuidingInfo();
        ws().guiding.error = {-2000, 0};
        info.passDone({});
        QVERIFY(redAt(info.grab().toImage(), {319, 122}));
        QVERIFY(!byId<QLabel>(&info, gd_id::kErrorX));  // "Guiding Info" has no fields of its own
    }

    void stopButtonsEndTheirOwnRun() {
        GuidingDisplay guider(GuidingDisplayKind::Guider, *frame, frame.get());
        GuidingDisplay info(GuidingDisplayKind::MainCamera, *frame, frame.get());
        ws().guiding.guidingActive = ws().guiding.guiderGuidingActive = true;
        QVERIFY(!guider.stopRequested());
        click(&guider, gd_id::kStopGuiding);
        QVERIFY(guider.stopRequested());
        QVERIFY(!ws().guiding.guiderGuidingActive);
        QVERIFY(ws().guiding.guidingActive);
        QCOMPARE(byId<QAbstractButton>(&info, gd_id::kStopGuiding)->text(), QString("Stop Guiding"));
        // Closing the window stops the run as well.
        info.openGuidingInfo();
        info.close();
        QVERIFY(info.stopRequested());
        QVERIFY(!ws().guiding.guidingActive);
        info.setCaption("Guiding Info - stabilising");
        QCOMPARE(info.windowTitle(), QString("Guiding Info - stabilising"));
        QCOMPARE(shown(&info, gd_id::kStatusCaption), QString("Guiding Info - stabilising"));
    }

    void startAutoGuidingUntilStopped() {
        pickBrightestStar();
        stopAfterPasses(12);
        frame->sendCommand(cmd::kStartGuiding);
        QVERIFY2(env->messenger.boxes.empty(),
                 env->messenger.boxes.empty() ? "" : env->messenger.boxes.front().text.c_str());
        QVERIFY(ws().guiding.passes >= 12);
        QVERIFY(!ws().guiding.guidingActive);
        QVERIFY(!ws().runFlags.guidingRunning);
        QCOMPARE(ws().guiding.stats.whole().passes, static_cast<int>(ws().guiding.passes));
        // The window went with the run.
        QVERIFY(!frame->findChild<GuidingDisplay*>());
    }

    void guiderDisplayDuringARun() {
        // As a user at the guider dialog: pick the brightest star that is not saturated.
        ws().camera.state.guiderUnit = ExposureUnit::Tenths;
        ws().camera.state.guiderCount = 5;
        ws().camera.options.stretchGuiderImages = true;  // "Apply Stretch to Guider Images": faint stars show
        ws().camera.options.guiderDisplayContrast = 32;
        std::unique_ptr<GuideCamera> guider = makeGuiderCamera(guidingParts(ws()));
        ws().guideStar.workingSearchRadius = ws().settings.starMaskRadius;
        QVERIFY(guider->expose());
        const FrameView f = guider->frame();
        // The lone star below saturation that the command-line tool would pick.
        const std::optional<vesperin::PixelPoint> lone =
            vesperin::brightestStar(f, {40, 40, f.width - 41, f.height - 41});
        QVERIFY(lone.has_value());
        const QPoint best(lone->x, lone->y);
        ws().guideStar.pickingOnGuider = true;
        // The guider dialog shows its image at (10, 45).
        QVERIFY(pickInGuiderDialog(ws(), ws().guideStar, f.data, best.x() + 10, best.y() + 45).outcome ==
                PickOutcome::Picked);
        env->messenger.boxes.clear();

        GuidingDisplay display(GuidingDisplayKind::Guider, *frame, frame.get());
        display.show();
        QVERIFY(QTest::qWaitForWindowExposed(&display));
        // The picture is taken as the run is stopped, with the run's figures on it.
        QImage shot, bitmap;
        GuideError shotError;
        auto* timer = new QTimer(&display);
        timer->setInterval(0);
        connect(timer, &QTimer::timeout, this, [&] {
            // A pass that holds the star, so that the picture shows its cross in the plot.
            const GuideError e = ws().guiding.error;
            if (ws().guiding.passes < 60 || std::abs(e.dx) > 1000 || std::abs(e.dy) > 1000) return;
            timer->stop();
            shot = display.grab().toImage();
            shotError = ws().guiding.error;
            bitmap.load(QString::fromStdString(ws().platform.paths.map(kGuiderBitmapFile).string()), "BMP");
            screenshot(&display, "guiding_display");
            click(&display, gd_id::kStopGuiding);
        });
        timer->start();
        ws().guiding.guiderGuidingActive = true;
        const GuideEnd end = runGuiderGuiding(guidingParts(ws()), display);
        QVERIFY2(end == GuideEnd::Stopped,
                 qPrintable(QString("end %1 after %2 passes; %3")
                                .arg(int(end))
                                .arg(ws().guiding.passes)
                                .arg(env->messenger.boxes.empty()
                                         ? QString()
                                         : QString::fromStdString(env->messenger.boxes.back().text))));
        QVERIFY(!shot.isNull());
        QVERIFY(ws().guiding.passes >= 60);
        // The cross is in the plot while the error is small; the figures are the run's.
        QCOMPARE(redInPlot(shot, kGuiderMovementPlot), movementCross(kGuiderMovementPlot, shotError).has_value());
        const GuideStats& stats = ws().guiding.stats;
        QCOMPARE(shown(&display, gd_id::kRmsWholeTotal), QString::number(stats.whole().total, 'f', 2));
        QCOMPARE(shown(&display, gd_id::kRmsRecentRa), QString::number(stats.recent().ra, 'f', 2));
        QCOMPARE(shown(&display, gd_id::kPeakError), QString::number(stats.peak(), 'f', 2));
        QVERIFY(stats.whole().total > 0);
        QCOMPARE(shown(&display, gd_id::kPassCount), QString::number(ws().guiding.passes));
        QCOMPARE(shown(&display, gd_id::kErrorX), QString::number(ws().guiding.error.dx));
        // The guider bitmap of the last frame is shown at (10, 45): its brightest pixel is there.
        QVERIFY(!bitmap.isNull());
        QPoint brightest;
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                if (qGray(bitmap.pixel(x, y)) > qGray(bitmap.pixel(brightest))) brightest = {x, y};
        QVERIFY(qGray(bitmap.pixel(brightest)) > 200);
        QCOMPARE(qGray(shot.pixel(brightest + QPoint(10, 45))), qGray(bitmap.pixel(brightest)));
    }

    void trainAutoGuidingFromTheMenu() {
        pickBrightestStar();
        frame->sendCommand(cmd::kTrainGuiding);
        QCOMPARE(env->messenger.boxes.size(), std::size_t{1});
        QVERIFY(env->messenger.boxes[0].text.starts_with("slewx = "));
        // The star must be picked again before guiding.
        QVERIFY(!ws().guideStar.starPicked);
        QVERIFY(ws().settings.raPixelsPerSec >= 1);
        QVERIFY(!ws().runFlags.guidingRunning);

        // Without a drive method the menu command is greyed and does nothing.
        ws().settings.driveMethod = DriveMethod::None;
        env->messenger.boxes.clear();
        frame->sendCommand(cmd::kTrainGuiding);
        QVERIFY(env->messenger.boxes.empty());
    }
};

QTEST_MAIN(GuidingDisplayTest)
#include "guiding_display_test.moc"
