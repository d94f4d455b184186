// The main window as the user meets it, offscreen: start-up, menu, accelerators,
// control bar, hints, enablers, the display, and the window's own commands.

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "camera/camera_system.h"
#include "camera/exposure_routines.h"
#include "workspace/devices.h"
#include "support/test_platform.h"
#include "ui/app.h"
#include "ui/menu_table.h"
#include "ui/program_defaults_dialog.h"
#include "ui/small_dialogs.h"

using namespace vesperin;
using namespace vesperin::ui;

// Tests of the main window. QtTest calls init before every slot and cleanup after it, so each slot
// starts from a fresh TestEnv and a freshly started MainFrame, and no setting, zoom, command
// handler or image content carries over between slots.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::TestEnv> env;
    // The window is started from env's workspace, so cleanup resets frame before env and the
    // window never outlives the workspace it reads.
    std::unique_ptr<MainFrame> frame;

private slots:
    void init() {
        env = std::make_unique<testing::TestEnv>();
        // Starting the window is what writes the autosave files that
        // firstStartLeavesSettingsAndBitmap measures, and it puts no message box up.
        frame = startMainWindow(env->ws());
    }
    void cleanup() {
        // The order matters: the frame goes first, then the environment it was started over.
        frame.reset();
        env.reset();
    }

    void firstStartLeavesSettingsAndBitmap() {
        // Exact byte sizes pin the layout of the settings file and the bitmap that start-up
        // leaves. Any change to either format shows up here first.
        QCOMPARE(std::filesystem::file_size(env->root() / "autosave" / "VESPRINC.ini"), 1344u);
        QCOMPARE(std::filesystem::file_size(env->root() / "autosave" / "zavuzozud.bmp"), 437238u);
        QVERIFY(env->messenger.boxes.empty());
        QCOMPARE(frame->windowTitle(), QString("DIDAVIZUR_URO - (Untitled)"));
        QCOMPARE(frame->size(), QSize(855, 700));
        QCOMPARE(QApplication::applicationName().isEmpty(), false);
    }

    // Compares the built menu bar with the mainMenu() table entry by entry. A top entry with no
    // items is itself a command, so its own data holds the id. An item with id 0 stands for a
    // separator. Every other item must match the table's caption, its id and its status hint.
    void menuMatchesTheTable() {
        const QList<QAction*> top = frame->menuBar()->actions();
        const auto menus = mainMenu();
        QCOMPARE(top.size(), static_cast<qsizetype>(menus.size()));
        for (std::size_t m = 0; m < menus.size(); ++m) {
            QAction* t = top[static_cast<qsizetype>(m)];
            QCOMPARE(t->text(), QString::fromUtf8(menus[m].caption));
            if (menus[m].items.empty()) {
                QCOMPARE(t->data().toInt(), menus[m].id);
                continue;
            }
            const QList<QAction*> items = t->menu()->actions();
            QCOMPARE(items.size(), static_cast<qsizetype>(menus[m].items.size()));
            for (std::size_t i = 0; i < menus[m].items.size(); ++i) {
                const MenuItem& expected = menus[m].items[i];
                QAction* a = items[static_cast<qsizetype>(i)];
                if (expected.id == 0) {
                    QVERIFY(a->isSeparator());
                    continue;
                }
                QCOMPARE(a->text(), QString::fromUtf8(expected.caption));
                QCOMPARE(a->data().toInt(), expected.id);
                // The hint is built from data() and size(), so the comparison uses the hint's
                // exact length rather than stopping at the first terminator.
                QCOMPARE(a->statusTip(), QString::fromUtf8(statusHint(expected.id).data(),
                                                           static_cast<qsizetype>(statusHint(expected.id).size())));
            }
        }
        // Two spot checks on exact text: the tab in the caption separates the accelerator text
        // from the label, and the doubled space inside the status tip is kept as it stands.
        QCOMPARE(frame->action(24337)->text(), QString("&Quick Save as FITS  \tCTL+Q"));
        QCOMPARE(frame->action(32102)->statusTip(), QString("Select  a hot Pixel Map to be used with Image Processing"));
    }

    // Each id gets a handler that appends it to seen, and the keys are pressed in the same order
    // as the ids. The final comparison therefore requires every key to reach exactly its own
    // command, once and in order; for example, Ctrl+O must come first with 24332.
    void acceleratorsDispatchTheirCommands() {
        QList<int> seen;
        for (int id : {24332, 24333, 24337, 12, 27, 16, 19, 9, 10, 8, 6, 115, 116, 1, 24310})
            frame->commands().set(id, [&seen, id] { seen << id; });
        const char* keys[] = {"Ctrl+O", "Ctrl+S", "Ctrl+Q", "Ctrl+Z", "Ctrl+G", "Ctrl+P", "Ctrl+W", "Ctrl+U",
                              "Ctrl+R", "Ctrl+L", "Ctrl+H", "Ctrl+C", "Ctrl+B", "Ctrl+N", "Alt+X"};
        frame->activateWindow();
        // Window shortcuts fire only in the active window, so the keys are sent only after
        // activation is confirmed.
        QVERIFY(QTest::qWaitForWindowActive(frame.get()));
        for (const char* k : keys) {
            QKeySequence seq(k);
            // Only the first chord of each sequence is sent; every entry in keys is a single
            // chord.
            QTest::keyClick(frame.get(), seq[0].key(), seq[0].keyboardModifiers());
        }
        QCOMPARE(seen, (QList<int>{24332, 24333, 24337, 12, 27, 16, 19, 9, 10, 8, 6, 115, 116, 1, 24310}));
    }

    void controlBarOrderAndHints() {
        QStringList names;
        for (QAction* a : frame->controlBar()->actions()) {
            QWidget* w = frame->controlBar()->widgetForAction(a);
            // Plain actions carry their own object name. Actions placed as widgets take the
            // widget's name instead, which is how the separators appear in the expected list.
            names << (a->objectName().isEmpty() && w ? w->objectName() : a->objectName());
        }
        QCOMPARE(names.join(' '),
                 QString("bmp24333 bmp24336 bmp24332 separator6 bmp1000 bmp1001 separator6 bmp1002 bmp1003 bmp1904 "
                         "separator8 bmp122 separator6 bmp124 bmp115 bmp116 bmp114 bmp129 separator8 bmp1 bmp118 "
                         "bmp2 bmp103 bmp106 bmp32110 bmp3 separator8 bmp173 bmp117 bmp111"));
        // The button registered as 24336 carries 24335 as its data, so the button's id and the
        // command it sends differ.
        QCOMPARE(frame->controlBarAction(24336)->data().toInt(), 24335);
        QCOMPARE(frame->controlBarAction(1000)->statusTip(), QString("Main VESPERIN_C Camera Control"));
        QCOMPARE(frame->controlBarAction(24336)->statusTip(), QString("Save Image as a FITs file"));
        QVERIFY(!frame->controlBarAction(24336)->icon().isNull());
    }

    // 1002 and 1003 are shown one at a time. Triggering 1002 turns displayStretch on and swaps
    // which of the two is visible. Command 1906 turns the stretch off and swaps them back.
    void displayStretchSwapsTheButtons() {
        QVERIFY(frame->controlBarAction(1002)->isVisible());
        QVERIFY(!frame->controlBarAction(1003)->isVisible());
        frame->controlBarAction(1002)->trigger();
        QVERIFY(env->ws().display.displayStretch);
        QVERIFY(!frame->controlBarAction(1002)->isVisible());
        QVERIFY(frame->controlBarAction(1003)->isVisible());
        frame->sendCommand(1906);
        QVERIFY(!env->ws().display.displayStretch);
        QVERIFY(frame->controlBarAction(1002)->isVisible());
    }

    void enablersAndTicks() {
        QVERIFY(!frame->action(125)->isEnabled());
        QVERIFY(!frame->action(126)->isEnabled());
        QVERIFY(!frame->action(127)->isEnabled());
        // The test changes the drive method and then calls updateCommandStates itself, rather than
        // waiting for the window to notice, before checking the enablers.
        env->ws().settings.driveMethod = DriveMethod::Lx200;
        frame->updateCommandStates();
        QVERIFY(frame->action(127)->isEnabled());
        QVERIFY(frame->action(24323)->isEnabled());
        QVERIFY(!frame->action(301)->isChecked());
        frame->action(301)->trigger();
        QVERIFY(frame->action(301)->isChecked());
        // Action 18 is checkable, and its tick follows display.autoContrast.
        frame->action(18)->trigger();
        QVERIFY(frame->action(18)->isChecked());
        QVERIFY(env->ws().display.autoContrast);
        // Copy is greyed until a display bitmap exists.
        testing::TestEnv other;
        other.makeAutosaveFolder();
        MainFrame fresh(other.ws());
        QVERIFY(!fresh.action(24323)->isEnabled());
    }

    void rampIsShownAndPainted() {
        QImage shot = frame->grab().toImage();
        // A screenshot is saved only when VESPERIN_SCREENSHOT_DIR is set; without it the test only
        // checks pixels.
        if (QByteArray dir = qgetenv("VESPERIN_SCREENSHOT_DIR"); !dir.isEmpty())
            shot.save(QString::fromLocal8Bit(dir) + "/main_window.png");
        TZAVUZOZUDWindow* view = frame->view();
        QImage inside = view->viewport()->grab().toImage();
        // Passes if either the full 752 columns or at least 200 rows fit in the viewport.
        QVERIFY(inside.width() >= 752 || inside.height() >= 200);
        // The image is centred in the window where it is smaller.
        const int top = qGray(inside.pixel(view->viewPosition(QPoint(100, 2))));
        // The bottom sample row is min(viewport height, 580) - 3, which keeps it inside both the
        // image and the viewport. The ramp must read dark at the top and at least 100 grey levels
        // brighter there.
        const int lower = qGray(inside.pixel(view->viewPosition(QPoint(100, std::min(inside.height(), 580) - 3))));
        QVERIFY2(top < 10, qPrintable(QString::number(top)));
        QVERIFY2(lower > top + 100, qPrintable(QString::number(lower)));
        // The paint leaves the background level behind.
        std::fill_n(env->ws().images.rawFrameBuffer.begin(), kFullPixels, 90 << 8);
        view->viewport()->grab();
        QCOMPARE(env->ws().display.displayBlackLevel, 30);
    }

    void marginsUseTheBackgroundColour() {
        frame->resize(1000, 900);
        QApplication::processEvents();
        QImage inside = frame->view()->viewport()->grab().toImage();
        // At 1000 by 900 the viewport is wider than the 752-pixel image, so the column at width -
        // 2 lies in the margin. With no overflow, neither scroll bar has any range.
        QVERIFY(inside.width() > 760);
        QCOMPARE(QColor(inside.pixel(inside.width() - 2, 10)), QColor(192, 192, 192));
        QCOMPARE(frame->view()->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(frame->view()->verticalScrollBar()->maximum(), 0);
    }

    void guideCrossFollowsTheScrolledImage() {
        // An all-white image makes the cross's black pixels stand out.
        std::fill_n(env->ws().images.rawFrameBuffer.begin(), kFullPixels, 65535);  // a white image
        frame->resize(500, 400);
        frame->refreshDisplay();
        QApplication::processEvents();
        TZAVUZOZUDWindow* view = frame->view();
        view->horizontalScrollBar()->setValue(100);
        view->verticalScrollBar()->setValue(80);
        frame->setGuideCross(true, 200, 150);
        QImage inside = view->viewport()->grab().toImage();
        // The cross's arms cross at the star's place in the image, scrolled with it.
        QCOMPARE(qGray(inside.pixel(100 + 10, 70)), 0);
        QCOMPARE(qGray(inside.pixel(100, 70 + 10)), 0);
        QCOMPARE(qGray(inside.pixel(200 + 10, 150)), 255);
    }

    void showValuesRefusesFitToWindowAndShowsPixels() {
        // The first 301 toggles a mode under which 124 refuses with the box below. The second 301
        // toggles it back, and 124 then opens the values dialog.
        frame->sendCommand(301);
        frame->sendCommand(124);
        QCOMPARE(env->messenger.boxes.size(), static_cast<std::size_t>(1));
        QCOMPARE(QString::fromStdString(env->messenger.boxes[0].text),
                 QString("Sorry, Values only available in standard Geometry. Ensure Image is not stretched to fit "
                         "window or in KV geometry."));
        frame->sendCommand(301);
        frame->sendCommand(124);
        TValuesDialog* values = frame->pixelValueDialog();
        QVERIFY(values);
        QVERIFY(values->isVisible());
        values->showPoint(20, 100);
        QCOMPARE(values->findChild<QLabel*>("id1801")->text(), QString("20"));
        // The value label is padded with a leading space.
        QCOMPARE(values->findChild<QLabel*>("id1806")->text(), QString(" 11200"));
        values->showPoint(1, 100);  // outside 1 < x < 751: nothing changes
        QCOMPARE(values->findChild<QLabel*>("id1801")->text(), QString("20"));
        // Button 1808 sets colourDisplayMode to 'R', and 1807 returns it to 'N'.
        values->findChild<QAbstractButton*>("id1808")->click();
        QCOMPARE(env->ws().display.colourDisplayMode, 'R');
        values->findChild<QAbstractButton*>("id1807")->click();
        QCOMPARE(env->ws().display.colourDisplayMode, 'N');
    }

    void mirrorCommandMirrorsAndRefreshes() {
        env->ws().images.rawFrameBuffer[0] = 60000;
        // Command 14 mirrors each 752-pixel row, so column 0 of row 0 moves to column 751 (752 - 1
        // - 0). Mirroring again restores it.
        frame->sendCommand(14);
        QCOMPARE(env->ws().images.rawFrameBuffer[751], static_cast<std::uint16_t>(60000));
        frame->sendCommand(14);
        QCOMPARE(env->ws().images.rawFrameBuffer[0], static_cast<std::uint16_t>(60000));
    }

    void helpWithoutAGuideSaysSo() {
        // The variable points the guide lookup at a missing folder, so command 112 fails with a
        // stop box. It is unset right after so it cannot affect the checks that follow or later
        // slots.
        qputenv("VESPERIN_GUIDE_DIR", "/nonexistent-guide");
        frame->sendCommand(112);
        qunsetenv("VESPERIN_GUIDE_DIR");
        QCOMPARE(env->messenger.boxes.size(), static_cast<std::size_t>(1));
        QCOMPARE(QString::fromStdString(env->messenger.boxes[0].text), QString("WinHelp failed!"));
        QCOMPARE(QString::fromStdString(env->messenger.boxes[0].caption), QString("Vesperin-C"));
        QVERIFY(env->messenger.boxes[0].icon == BoxIcon::Stop);
        // Once the variable is unset, guideFile() names a file that exists.
        QVERIFY(QFileInfo::exists(MainFrame::guideFile()));
    }

    void programDefaultsDialogEditsTheRecord() {
        SettingsRecord& r = env->ws().settings;
        // The dialog edits r in place; there is no copy to commit.
        TINIDialog dialog(r, env->ws().platform, frame.get());
        QCOMPARE(dialog.windowTitle(), QString("Set Program Defaults"));
        if (QByteArray dir = qgetenv("VESPERIN_SCREENSHOT_DIR"); !dir.isEmpty())
            dialog.grab().save(QString::fromLocal8Bit(dir) + "/program_defaults.png");
        QVERIFY(dialog.findChild<QAbstractButton*>("id17115")->isChecked());
        dialog.findChild<QLineEdit*>("id17137")->setText("30");
        // Clicking 17114 after typing 30 leaves both raBacklash and the field at 20, so the typed
        // 30 is not kept by that click. The checks that follow show 17114 and 17115 as mutually
        // exclusive choices.
        dialog.findChild<QAbstractButton*>("id17114")->click();
        QCOMPARE(r.windowBackground, WindowBackground::Red);
        QCOMPARE(r.raBacklash, static_cast<std::int16_t>(20));
        QCOMPARE(dialog.findChild<QLineEdit*>("id17137")->text(), QString("20"));
        QVERIFY(dialog.findChild<QAbstractButton*>("id17114")->isChecked());
        QVERIFY(!dialog.findChild<QAbstractButton*>("id17115")->isChecked());
        dialog.findChild<QLineEdit*>("id17136")->setText("9");
        dialog.findChild<QAbstractButton*>("id1")->click();  // Save Changes keeps what was typed
        QCOMPARE(dialog.result(), static_cast<int>(QDialog::Accepted));
        QCOMPARE(r.decPixelsPerSec, static_cast<std::int16_t>(9));
        // The new background colour shows at once.
        frame->resize(1000, 900);
        QApplication::processEvents();
        QImage inside = frame->view()->viewport()->grab().toImage();
        QCOMPARE(QColor(inside.pixel(inside.width() - 2, 10)), QColor(120, 40, 40));
    }

    void smallDialogs() {
        AboutDialog about(frame.get());
        QCOMPARE(about.windowTitle(), QString("Help About ZAVUZOZUD"));
        QStringList texts;
        for (QLabel* l : about.findChildren<QLabel*>()) texts << l->text();
        QVERIFY(texts.contains("Version   -   1.2"));
        TDeleteDialog del("/tmp/m31.fit", frame.get());
        QCOMPARE(del.windowTitle(), QString("Delete Selected File"));
        texts.clear();
        for (QLabel* l : del.findChildren<QLabel*>()) texts << l->text();
        // The delete dialog shows the path it was given verbatim, as its second label.
        QCOMPARE(texts, (QStringList{"Delete the following File?", "/tmp/m31.fit"}));
    }

    void subsystemCommandsAreWired() {
        const int wired[] = {24332, 24333, 24334, 24335, 24336, 24337, 516, 123, 32101, 32102, 32110, 13, 17, 122,
                             16, 19, 20, 120, 121, 24310, 9, 10, 8, 301, 14, 18, 21, 522, 124, 128, 129, 1, 2, 101,
                             103, 118, 102, 104, 105, 106, 107, 108, 109, 3, 4, 5, 7, 15, 22, 173, 117, 111, 6, 112,
                             113, 24323, 1901, 1902, 1906, 1907, 891, 899};
        // Every id in the list must have a handler; QVERIFY2 prints the first one that is missing.
        for (int id : wired) QVERIFY2(frame->commands().has(id), qPrintable(QString::number(id)));
        // Invert needs no dialog: the image changes, the history says so, Undo brings it back.
        Workspace& ws = env->ws();
        // Index 752 * 300 is x = 0 on row 300. Invert must give 65535 minus the old value to
        // within 2, record one history entry, and command 9 must restore the value exactly.
        const std::uint16_t before = ws.images.rawFrameBuffer[752 * 300];
        frame->sendCommand(105);
        QVERIFY(std::abs(ws.images.rawFrameBuffer[752 * 300] - (65535 - before)) <= 2);
        QCOMPARE(ws.image.processingHistory.used(), 1);
        frame->sendCommand(9);
        QCOMPARE(ws.images.rawFrameBuffer[752 * 300], before);
    }

    void simulatedFrameInTheMainWindow() {
        Workspace& ws = env->ws();
        installDevices(ws, testing::simulatedDevices());
        QVERIFY(openCameraLink(ws, ws.camera, true) == CameraOpenResult::Open);
        // The simulated camera takes a 5-second high-resolution frame, which replaces the start-up
        // ramp.
        QVERIFY(mainCameraExposure(ws, ws.camera, {{ExposureUnit::Seconds, 5}, ReadoutMode::HighResProgressive, false}).ok());
        frame->refreshDisplay();
        frame->view()->viewport()->grab();  // the paint leaves the background level behind
        QVERIFY(ws.display.displayBlackLevel > 2);
        frame->sendCommand(103);  // Remove Background
        QCOMPARE(ws.image.processingHistory.used(), 1);
        frame->sendCommand(1901);  // with the display stretch the faint stars show
        QApplication::processEvents();
        if (QByteArray dir = qgetenv("VESPERIN_SCREENSHOT_DIR"); !dir.isEmpty())
            frame->grab().save(QString::fromLocal8Bit(dir) + "/simulated_frame.png");
        // Stars stand out of a dark sky.
        QImage inside = frame->view()->viewport()->grab().toImage();
        // Samples every second row and column, which is 376 × 290 = 109040 points. Between 20 and
        // 5000 bright samples means stars are present but the frame is not washed out, and (5,
        // 300) must read as dark sky.
        int bright = 0;
        const auto at = [&](int x, int y) { return qGray(inside.pixel(frame->view()->viewPosition(QPoint(x, y)))); };
        for (int y = 0; y < 580; y += 2)
            for (int x = 0; x < 752; x += 2) bright += at(x, y) > 128;
        QVERIFY2(bright > 20 && bright < 5000, qPrintable(QString::number(bright)));
        QVERIFY(at(5, 300) < 80);
    }

    void exitRunsTheExitHooks() {
        int closed = 0;
        // The hook must run exactly once when command 24310 closes the window.
        frame->addExitHook([&closed] { ++closed; });
        frame->sendCommand(24310);
        QCOMPARE(closed, 1);
        QVERIFY(!frame->isVisible());
    }
};

// QTEST_MAIN supplies main and the application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
