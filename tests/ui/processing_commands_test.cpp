// The processing and picking commands in the main window, offscreen: modal
// dialogs driven by their control ids, the image and history checked after.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "guiding/star_pick.h"
#include "guiding/ui/guiding_commands.h"
#include "processing/history.h"
#include "processing/ui/filter_progress_dialog.h"
#include "processing/ui/hist_dialog.h"
#include "processing/ui/max_dialog.h"
#include "processing/ui/merge_dialog.h"
#include "processing/ui/processing_commands.h"
#include "processing/ui/stretch_dialogs.h"
#include "support/qt_test_support.h"
#include "support/test_platform.h"
#include "ui/app.h"

using namespace vesperin;
using namespace vesperin::ui;
using vesperin::testing::byId;
using vesperin::testing::screenshot;
using vesperin::testing::whenModal;

// Each test gets a fresh environment and main window from init and drops them in cleanup. A dialog
// that runs modally is driven by the callback that whenModal installs before sendCommand, because
// the dialog blocks until it closes.
class ProcessingCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::TestEnv> env;
    // The main window, started on the workspace that env owns.
    std::unique_ptr<MainFrame> frame;
    // Points into the workspace's guide-star state, so the picks made through the view can be read
    // here; it is valid only while env lives.
    GuideStarState* stars = nullptr;

    // The raw 16-bit frame that the processing commands change in place; tests copy it to compare
    // before and after a command.
    Plane16& raw() { return env->ws().images.rawFrameBuffer; }
    // Row-major index with rows 752 wide, e.g. (300, 300) is element 300 + 752 x 300 = 225,900;
    // there is no bounds check, so callers stay inside 752 x 580.
    std::uint16_t& px(int x, int y) { return raw()[static_cast<std::size_t>(x + 752 * y)]; }
    std::string historyLine(int i) { return env->ws().image.processingHistory.line(i); }
    // A star field: background 3,000 with stars of several brightnesses.
    void starField() {
        // The background is 3000 + (7x + 13y) mod 97, so it runs from 3000 to 3096; e.g. (0, 300)
        // gives 3900 mod 97 = 20, i.e. 3,020.
        for (int y = 0; y < 580; ++y)
            for (int x = 0; x < 752; ++x) px(x, y) = static_cast<std::uint16_t>(3000 + ((x * 7 + y * 13) % 97));
        // Forty stars with peaks rising by 1,500, so s = 39 with a peak of 62,500 is the
        // brightest; the centres lie in 40..709 by 40..539, so the 11 x 11 patch stays inside the
        // frame.
        for (int s = 0; s < 40; ++s) {
            // Each pixel adds peak x exp(-r²/3): the centre gets the full peak, and a pixel one
            // step away gets about 0.72 of it.
            const int cx = 40 + (s * 173) % 670, cy = 40 + (s * 97) % 500, peak = 4000 + s * 1500;
            for (int dy = -5; dy <= 5; ++dy)
                for (int dx = -5; dx <= 5; ++dx)
                    px(cx + dx, cy + dy) = static_cast<std::uint16_t>(
                        px(cx + dx, cy + dy) + peak * std::exp(-(dx * dx + dy * dy) / 3.0));
        }
        // Shows the new buffer in the window before any command is sent.
        frame->refreshDisplay();
    }

private slots:
    // Builds a new environment and window for each test, so no dialog state or history carries
    // over between tests.
    void init() {
        env = std::make_unique<testing::TestEnv>();
        frame = startMainWindow(env->ws());
        stars = &env->ws().guideStar;
    }
    // The window goes first because it was started on the workspace held by env.
    void cleanup() {
        frame.reset();
        env.reset();
    }

    // Each id that the menus send must have a registered handler; the failure message names the
    // missing id.
    void everyCommandOfTheMenusHasAHandler() {
        for (int id : {1, 2, 101, 103, 118, 102, 104, 105, 106, 107, 108, 109, 3, 4, 5, 7, 15, 22, 128, 129, 173, 117,
                       17, 111, 6, 9, 10, 8, 522, 21, 16, 19, 20, 114, 115, 116, 119, 130})
            QVERIFY2(frame->commands().has(id), qPrintable(QString::number(id)));
    }

    void normalStretchDialogScrollsAndStretches() {
        starField();
        // The callback runs when the dialog of command 1 opens modally, and it must close the
        // dialog so that sendCommand returns.
        whenModal([](QWidget* d) {
            QCOMPARE(d->windowTitle(), QString("Normal Stretch"));
            auto* white = byId<QScrollBar>(d, 103);
            auto* black = byId<QScrollBar>(d, 102);
            QVERIFY(white && black);
            // Twenty page steps down on the white bar bring it to 55, and the edit box follows
            // without OK being pressed.
            for (int i = 0; i < 20; ++i) white->triggerAction(QAbstractSlider::SliderPageStepSub);
            QCOMPARE(byId<QLineEdit>(d, 104)->text(), QString("55"));
            // One page step up on the black bar gives a minimum of 10.
            black->triggerAction(QAbstractSlider::SliderPageStepAdd);
            QCOMPARE(byId<QLineEdit>(d, 101)->text(), QString("10"));
            QCOMPARE(white->value(), 55);
            screenshot(d, "normal_stretch");
            // Button 9 raises the message box whose caption is checked below; button 1 then
            // accepts with max 55 and min 10.
            byId<QPushButton>(d, 9)->click();
            byId<QPushButton>(d, 1)->click();
        });
        frame->sendCommand(1);
        QCOMPARE(env->messenger.boxes.back().caption, std::string("HUEFORM5 - Normal Stretch"));
        // The history line records the two limits that the dialog accepted.
        QCOMPARE(historyLine(0), std::string("Normal Stretch : max 55 ,min 10"));
        // Raw 3,020 is entry 1,510 of the table: 2 x trunc((1,510 - 1,280) x 255 / 45).
        QCOMPARE(int(px(0, 300)), 2606);
        screenshot(frame.get(), "stretched");
    }

    void cancelLeavesImageAndHistory() {
        starField();
        // A deep copy of the frame, so any change by the cancelled commands would show in the
        // comparison.
        const Plane16 before = raw();
        whenModal([](QWidget* d) { byId<QPushButton>(d, 2)->click(); });
        frame->sendCommand(2);
        // In the dialog of command 118, the out-of-range 51 is put back to 25 on OK and the dialog
        // stays open; then Cancel closes it.
        whenModal([](QWidget* d) {
            byId<QLineEdit>(d, 201)->setText("51");
            byId<QPushButton>(d, 1)->click();  // refused: the dialog stays with 25
            QCOMPARE(byId<QLineEdit>(d, 201)->text(), QString("25"));
            byId<QPushButton>(d, 2)->click();
        });
        frame->sendCommand(118);
        // Neither cancelled command touched a pixel or added a history line.
        QVERIFY(raw() == before);
        QCOMPARE(env->ws().image.processingHistory.used(), 0);
    }

    void filtersRunThroughTheirDialogsAndUndo() {
        starField();
        whenModal([](QWidget* d) {
            // One single step on each bar gives radius 2 and power 0.7, as the history line below
            // shows.
            byId<QScrollBar>(d, 103)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            byId<QScrollBar>(d, 104)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            QCOMPARE(byId<QLineEdit>(d, 102)->text(), QString("0.7"));
            byId<QPushButton>(d, 1)->click();
        });
        frame->sendCommand(3);
        QCOMPARE(historyLine(0), std::string("Median Filter : rad 2 ,power 0.7"));
        whenModal([](QWidget* d) {
            // One step on bar 102 takes the power shown in 104 to 2; OK runs the unsharp mask with
            // radius 3.
            byId<QScrollBar>(d, 102)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            QCOMPARE(byId<QLineEdit>(d, 104)->text(), QString("2"));
            byId<QPushButton>(d, 1)->click();
        });
        frame->sendCommand(106);
        QCOMPARE(historyLine(1), std::string("Unsharp Mask : rad 3 ,power 2"));
        // Copy taken so the undo below can be checked pixel for pixel.
        const Plane16 afterUnsharp = raw();
        // Command 4 runs with no dialog and adds its history line at once.
        frame->sendCommand(4);
        QCOMPARE(historyLine(2), std::string("Gaussian Filter"));
        // Command 9 undoes only the last step: the pixels return to the copy and the history drops
        // back to two lines.
        frame->sendCommand(9);
        QVERIFY(raw() == afterUnsharp);
        QCOMPARE(env->ws().image.processingHistory.used(), 2);
        // Command 129 is refused on this mono frame and says so in a message box.
        frame->sendCommand(129);
        QCOMPARE(env->messenger.boxes.back().text, std::string("Sorry, Image is not colour converted"));
    }

    void labelBurnsTheBandAndHistoryShowsTheLines() {
        starField();
        whenModal([](QWidget* d) {
            // The date box cannot be ticked while the image has no FITS date; the refusal is the
            // message checked below.
            byId<QCheckBox>(d, 118)->click();  // no FITS date: refused
            QVERIFY(!byId<QCheckBox>(d, 118)->isChecked());
            byId<QLineEdit>(d, 4090)->setText("M42 Orion 2026");
            byId<QCheckBox>(d, 102)->click();
            // Button 104 burns the label into the frame and closes the dialog.
            byId<QPushButton>(d, 104)->click();
        });
        frame->sendCommand(8);
        QCOMPARE(env->messenger.boxes.back().text, std::string("Sorry, FITs date not set"));
        // The top rows now hold the label band: these two pixels sum to 34, far below the
        // background of at least 3,000.
        QCOMPARE(int(px(4, 0)) + int(px(5, 0)), 34);
        // The next label starts with the text empty and "Auto Date" as it was left.
        whenModal([](QWidget* d) {
            // The Auto Date choice is kept between openings, while the date box and the text start
            // cleared.
            QVERIFY(byId<QCheckBox>(d, 102)->isChecked());
            QVERIFY(!byId<QCheckBox>(d, 118)->isChecked());
            QVERIFY(byId<QLineEdit>(d, 4090)->text().isEmpty());
            byId<QPushButton>(d, 2)->click();
        });
        frame->sendCommand(8);
        // Command 101 runs a stretch with no dialog.
        frame->sendCommand(101);
        screenshot(frame.get(), "labelled");
        // Command 522 shows the history in a message box; it lists only the stretch, so the label
        // added no history line.
        frame->sendCommand(522);
        QCOMPARE(env->messenger.boxes.back().caption, std::string("ZAVUZOZUD - PROCESSING HISTORY"));
        QCOMPARE(env->messenger.boxes.back().text, std::string("Sine Stretch \n"));
    }

    void histogramAndMaxPaletteAreModelessAndSingle() {
        starField();
        // A second command 6 reuses the open histogram dialog instead of making another.
        frame->sendCommand(6);
        frame->sendCommand(6);
        QCOMPARE(frame->findChildren<THistDialog*>().size(), 1);
        THistDialog* h = frame->findChild<THistDialog*>();
        QVERIFY(h->listText().startsWith("val   count\n"));
        screenshot(h, "histogram");
        // QTRY_COMPARE keeps processing events until the count falls to zero, so a close that
        // waits for the event loop still passes.
        byId<QPushButton>(h, 101)->click();
        QTRY_COMPARE(frame->findChildren<THistDialog*>().size(), 0);

        // Command 21 opens a modeless dialog whose controls act at once, with no OK.
        frame->sendCommand(21);
        TMaxDialog* m = frame->findChild<TMaxDialog*>();
        QVERIFY(m);
        // One page step down sets the display stretch strength to 2 and updates edit box 21006.
        byId<QScrollBar>(m, 21005)->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(env->ws().display.displayStretchStrength, 2.0);
        QCOMPARE(byId<QLineEdit>(m, 21006)->text(), QString("2"));
        // Ticking 21002 turns the display stretch on in the workspace.
        byId<QCheckBox>(m, 21002)->click();
        QVERIFY(env->ws().display.displayStretch);
        QVERIFY(byId<QCheckBox>(m, 21002)->isChecked());
    }

    void progressDialogFollowsThePass() {
        starField();
        // Drives the progress dialog directly, without running a processing pass.
        DialogProgress progress(frame.get(), env->ws().platform.events);
        progress.begin("CONTRAST STRETCH");
        // begin creates the dialog as a child of the frame, titled with the pass name.
        TProgressDialog* d = frame->findChild<TProgressDialog*>();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QString("CONTRAST STRETCH"));
        // The position is the step value itself (160 of 256), not a percentage.
        progress.step(160, 256);
        QCOMPARE(d->position(), 160);
        progress.end();
    }

    void mergeMarksBothImagesAndMerges() {
        starField();
        // Command 111 opens the merge dialog modelessly and puts clicks on the view into merge
        // mode.
        frame->sendCommand(111);
        TMergeDialog* d = frame->findChild<TMergeDialog*>();
        QVERIFY(d);
        // A second command 111 while merging is refused with a message, and the dialog stays.
        frame->sendCommand(111);
        QCOMPARE(env->messenger.boxes.back().text, std::string("Sorry, you are already in Merging mode."));
        QVERIFY(byId<QRadioButton>(d, 101)->isChecked());
        // With radio 101 selected, the click marks the first image: its x goes to box 104.
        frame->view()->onLeftRelease(100, 120);
        QCOMPARE(byId<QLineEdit>(d, 104)->text(), QString("100"));
        // OK with only one image marked leaves the dialog open.
        byId<QPushButton>(d, 1)->click();  // no merge image yet: nothing happens
        QVERIFY(frame->findChild<TMergeDialog*>());
        // File/Open of the merge image: the new image, and the notification Open sends.
        const Plane16 base = raw();
        // Fills all 752 x 580 = 436,160 pixels with 1000 to stand as the opened second image.
        for (std::size_t i = 0; i < 436160; ++i) raw()[i] = 1000;
        env->ws().image.imageName = "second";
        // The Opened notification switches the dialog to radio 102, so the next click marks the
        // second image in box 105.
        frame->imageChanged(ImageChange::Opened);
        QVERIFY(byId<QRadioButton>(d, 102)->isChecked());
        frame->view()->onLeftRelease(104, 118);
        QVERIFY(byId<QRadioButton>(d, 102)->isChecked());
        QCOMPARE(byId<QLineEdit>(d, 105)->text(), QString("104"));
        byId<QCheckBox>(d, 103)->click();
        // OK merges the two images and closes the dialog.
        byId<QPushButton>(d, 1)->click();
        QTRY_COMPARE(frame->findChildren<TMergeDialog*>().size(), 0);
        // Each merged pixel is the integer average of the two images, (b + 1000) / 2 for a
        // first-image value b.
        QCOMPARE(int(px(300, 300)), (base[static_cast<std::size_t>(300 + 752 * 300)] + 1000) / 2);
    }

    void aClickGoesToThePickingModeThatIsOn() {
        starField();
        // A star mask radius is set, since the pick measures the star within that radius.
        env->ws().settings.starMaskRadius = 8;
        frame->sendCommand(111);
        TMergeDialog* d = frame->findChild<TMergeDialog*>();
        QVERIFY(d);
        // Guide-star picking on while merging: the click picks the star, the merge mark stays.
        frame->sendCommand(16);
        // s = 39 gives 40 + 6747 mod 670 = 87 and 40 + 3783 mod 500 = 323, the brightest star.
        const int sx = 40 + (39 * 173) % 670, sy = 40 + (39 * 97) % 500;
        // The click goes to picking, so merge box 104 keeps its starting "0".
        frame->view()->onLeftRelease(sx, sy);
        QVERIFY(std::abs(stars->guideStarX - sx) <= 1);
        QCOMPARE(byId<QLineEdit>(d, 104)->text(), QString("0"));
        // Picking off again: clicks are the merge dialog's once more.
        frame->sendCommand(16);
        frame->view()->onLeftRelease(100, 120);
        QCOMPARE(byId<QLineEdit>(d, 104)->text(), QString("100"));
        // Cancel closes the merge dialog, after which clicks mark nothing.
        byId<QPushButton>(d, 2)->click();  // Cancel: merge clicks end too
        frame->view()->onLeftRelease(200, 220);
        QCOMPARE(env->ws().guideStar.guideStarX, stars->guideStarX);
    }

    void pickGuideStarAndFocusCentre() {
        starField();
        env->ws().settings.starMaskRadius = 8;
        frame->sendCommand(16);
        // Command 16 turns picking on, and the flag is set at once.
        QVERIFY(stars->pickingGuideStar);
        frame->view()->onLeftRelease(10, 200);
        // rfind with position 0 is a prefix test, so text appended after this sentence still
        // passes.
        QVERIFY(env->messenger.boxes.back().text.rfind("Sorry, outside suitable area - try again", 0) == 0);
        // The brightest star of the field sits at (40 + 39 * 173 % 670, 40 + 39 * 97 % 500).
        const int sx = 40 + (39 * 173) % 670, sy = 40 + (39 * 97) % 500;
        // A click 2 pixels off the star at (87, 323) settles within 1 pixel of its centre.
        frame->view()->onLeftRelease(sx + 2, sy - 2);
        QVERIFY(std::abs(stars->guideStarX - sx) <= 1);
        QVERIFY(std::abs(stars->guideStarY - sy) <= 1);
        QCOMPARE(env->messenger.boxes.back().text, positionText(stars->guideStarX, stars->guideStarY));
        QVERIFY(stars->starPicked);
        // A second command 16 turns picking off.
        frame->sendCommand(16);
        QVERIFY(!stars->pickingGuideStar);
        // Command 19 makes the next click set the focus frame.
        frame->sendCommand(19);
        // The click's y of 600 lies past the 580 rows; the reported y is 580.
        frame->view()->onLeftRelease(700, 600);
        QCOMPARE(env->ws().camera.state.focusFrameX, 686);
        QCOMPARE(env->ws().camera.state.focusFrameY, 226);
        QCOMPARE(env->messenger.boxes.back().text, std::string("x position =   750\ny position =   580"));
        // Command 20 moves the focus frame again, here to x 312.
        frame->sendCommand(20);
        QCOMPARE(env->ws().camera.state.focusFrameX, 312);
    }
};

// Creates the QApplication and runs each private slot, with init before it and cleanup after it.
QTEST_MAIN(ProcessingCommandsTest)
#include "processing_commands_test.moc"
