// The Simulator window: its menu, its controls, and a change that reaches
// the simulated box and shows on the next frame.

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "camera/exposure_routines.h"
#include "sim/simulated_box.h"
#include "sim/ui/simulator_window.h"
#include "support/test_platform.h"
#include "ui/app.h"
#include "workspace/devices.h"

using namespace vesperin;
using namespace vesperin::ui;

class SimulatorWindowTest : public QObject {
    Q_OBJECT

private slots:
    void theMenuOpensOneWindowThatSteersTheNextFrame() {
        testing::TestEnv env;
        Workspace& ws = env.ws();
        const InstalledDevices installed = installDevices(ws, testing::simulatedDevices());
        QVERIFY(installed.simulatedBox);
        sim::SimulatedBox& box = *installed.simulatedBox;
        auto frame = startMainWindow(ws);
        addSimulatorMenu(*frame, box);
        auto* open = frame->findChild<QAction*>("simulatorWindow");
        QVERIFY(open);
        open->trigger();
        open->trigger();
        QCOMPARE(frame->findChildren<TSimulatorWindow*>().size(), 1);
        TSimulatorWindow* window = frame->findChild<TSimulatorWindow*>();
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QString("Simulator"));

        // Transparency is the last number of the table; the seeing the first.
        auto* seeing = window->findChild<QDoubleSpinBox*>("world0");
        auto* transparency = window->findChild<QDoubleSpinBox*>("world9");
        QVERIFY(seeing && transparency);
        QCOMPARE(seeing->value(), 2.5);
        transparency->setValue(0.4);
        // The mount's guide rate and Dec play (given as the time the Dec rate takes to cross it).
        window->findChild<QDoubleSpinBox*>("world6")->setValue(8);
        window->findChild<QDoubleSpinBox*>("world7")->setValue(500);
        window->findChild<QSpinBox*>("starSeed")->setValue(9);
        window->findChild<QCheckBox*>("covered")->setChecked(true);
        QCOMPARE(box.world().transparency, 0.4);
        QCOMPARE(box.config().transparency, 1.0);  // until the box is next spoken to
        if (QByteArray dir = qgetenv("VESPERIN_SCREENSHOT_DIR"); !dir.isEmpty())
            window->grab().save(QString::fromLocal8Bit(dir) + "/simulator_window.png");

        QVERIFY(openCameraLink(ws, ws.camera, true) == CameraOpenResult::Open);
        mainCameraExposure(ws, ws.camera, {{ExposureUnit::Seconds, 1}, ReadoutMode::Binned2x1, false});
        QCOMPARE(box.config().transparency, 0.4);
        QCOMPARE(box.config().seed, std::uint64_t{9});
        QCOMPARE(box.mount().config().guideRateDec, 8.0);
        QCOMPARE(box.mount().config().decBacklash, 4.0);
        QVERIFY(box.config().covered);

        window->findChild<QPushButton*>("defaults")->click();
        QCOMPARE(window->findChild<QDoubleSpinBox*>("world9")->value(), 1.0);
        QVERIFY(!box.world().covered);
    }
};

QTEST_MAIN(SimulatorWindowTest)
#include "simulator_window_test.moc"
