// A self-guided exposure from the window, offscreen, with the simulated camera
// box: "Selfguide Next Image" armed, "Take Photo" runs the exposure with the
// "Guiding Info" window showing self-guiding's captions, and the window goes
// once the frame is in.

#include <QApplication>
#include <QDialog>
#include <QtTest>
#include <functional>

#include "camera/exposure_routines.h"
#include "camera/ui/camera_commands.h"
#include "core/paths.h"
#include "core/settings_file.h"
#include "guiding/star_pick.h"
#include "sim/simulated_box.h"
#include "support/qt_test_support.h"
#include "support/test_platform.h"
#include "ui/app.h"
#include "workspace/devices.h"

using namespace vesperin;
using namespace vesperin::ui;

namespace {

// Hands the window's events on; every look at the abort input runs `onCheck`.
class WatchingPump : public EventPump {
public:
    void processPending() override { QCoreApplication::processEvents(); }
    bool abortRequested() override {
        processPending();
        if (onCheck) onCheck();
        return false;
    }
    std::function<void()> onCheck;
};

struct WindowEnv {
    testing::TempDir root;
    RootPaths paths{root.path()};
    VirtualClock clock;
    WatchingPump events;
    CountingBeeper beeper;
    testing::RecordingMessenger messenger;
    Workspace ws{Platform{clock, events, beeper, messenger, paths}};
};

}  // namespace

class ExposureGuidingWindowTest : public QObject {
    Q_OBJECT

private slots:
    void selfGuidedExposureShowsGuidingInfo() {
        WindowEnv env;
        Workspace& ws = env.ws;
        std::unique_ptr<MainFrame> frame = startMainWindow(ws);
        DeviceOptions devices;
        devices.simulator = true;
        sim::SimulatedBox* box = installDevices(ws, devices).simulatedBox;
        QVERIFY(box);
        QVERIFY(openCameraLink(ws, ws.camera, true) == CameraOpenResult::Open);
        ws.settings.driveMethod = DriveMethod::GuidePort;
        QVERIFY(saveSettings(ws.settings, ws.platform) == SettingsResult::Ok);
        QVERIFY(mainCameraExposure(ws, ws.camera, {{ExposureUnit::Seconds, 1}, ReadoutMode::HighResInterlaced, false})
                    .ok());
        const sim::HardCases& h = box->starField().hardCases();
        ws.guideStar.pickingGuideStar = true;
        QVERIFY(
            pickInMainWindow(ws, ws.guideStar, ws.camera.state, static_cast<int>(h.whiteX), static_cast<int>(h.whiteY))
                .outcome == PickOutcome::Picked);
        ws.camera.options.guidingDuringExposure = true;
        ws.settings.exposureUnit = ExposureUnit::Seconds;
        ws.settings.exposureCount = 20;
        env.messenger.boxes.clear();

        // Every caption the window shows, from the first look at the messages on.
        QStringList titles;
        QDialog* watched = nullptr;
        bool shown = false;
        env.events.onCheck = [&] {
            auto* display = frame->findChild<QDialog*>("TInfoDialog");
            if (display && !watched) {
                watched = display;
                titles << display->windowTitle();
                connect(display, &QWidget::windowTitleChanged, [&titles](const QString& t) { titles << t; });
            }
            if (display && display->isVisible()) shown = true;
        };
        runAcquisitionFromWindow(*frame);
        env.events.onCheck = nullptr;

        QVERIFY(env.messenger.boxes.empty());
        QVERIFY(shown);
        QVERIFY(titles.contains("Guiding Info - guiding exposure"));
        QCOMPARE(titles.count("Guiding Info - Downloading Image"), 1);
        QCOMPARE(titles.count("Guiding Info - Switching Guiding Frame"), 1);
        QVERIFY(!frame->findChild<QDialog*>("TInfoDialog"));  // the window went with the run
        QVERIFY(ws.image.readoutMode == ReadoutMode::HighResInterlaced);
        QCOMPARE(ws.image.imageName, std::string("KV Camera Image"));
        QVERIFY(ws.guiding.passes > 0);
    }
};

QTEST_MAIN(ExposureGuidingWindowTest)
#include "exposure_guiding_window_test.moc"
