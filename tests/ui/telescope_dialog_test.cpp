// Telescope Control, offscreen, with the simulated box and mount behind the
// box's serial port: every control by its id, the GoTos and their refusals as
// the bytes that reach the mount, the hold-to-move arrows, the focuser, the
// guide-port dialog, and a mount that never answers.

#include "telescope/ui/telescope_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <functional>

#include "core/paths.h"
#include "core/settings_file.h"
#include "sim/simulated_box.h"
#include "sim/simulated_scope.h"
#include "support/qt_test_support.h"
#include "support/test_platform.h"
#include "telescope/telescope_control_model.h"
#include "telescope/ui/guide_port_dialog.h"
#include "telescope/ui/hold_arrow_bar.h"
#include "ui/app.h"
#include "ui/command_ids.h"

using namespace vesperin;
using namespace vesperin::ui;
using vesperin::testing::byId;
using vesperin::testing::click;
using vesperin::testing::shown;
using vesperin::testing::screenshot;
using vesperin::testing::whenModal;

namespace {

// QVERIFY2 returns only from this helper on failure; the test is marked failed, but the caller
// goes on.
void type(QWidget* w, int id, const char* text) {
    auto* e = byId<QLineEdit>(w, id);
    QVERIFY2(e, qPrintable(QString::number(id)));
    e->setText(text);
}

// Holds an arrow of a bar down with the mouse, and lets it go.
void press(QWidget* w, int id, ArrowEvent arrow) {
    // Presses at the centre of the arrow's own rectangle, so the bar takes the press as that
    // arrow.
    auto* bar = byId<HoldArrowBar>(w, id);
    QVERIFY2(bar, qPrintable(QString::number(id)));
    QTest::mousePress(bar, Qt::LeftButton, {}, bar->arrowRect(arrow).center());
}
// Releases at the bar's centre, not at an arrow: the release ends whatever arrow is held.
void release(QWidget* w, int id) {
    auto* bar = byId<HoldArrowBar>(w, id);
    QVERIFY2(bar, qPrintable(QString::number(id)));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->rect().center());
}

// VESPERIN_SCREENSHOT_DIR set: the dialog as it looks now, for the README.
struct DialogEnv {
    // Declared first, because paths is built from its path and members are built in the order they
    // are declared.
    testing::TempDir root;
    RootPaths paths{root.path()};
    VirtualClock clock;
    NoEvents events;
    CountingBeeper beeper;
    // Collects each message box request, so tests read captions and texts instead of showing a
    // window.
    testing::RecordingMessenger messenger;
    // Declared last, so the clock, events, beeper, messenger and paths it refers to already exist.
    Workspace ws{Platform{clock, events, beeper, messenger, paths}};
};

using Sent = QStringList;  // the commands as sent, one a string

}  // namespace

// Each test gets a fresh temporary root, a main window, the simulated devices and a serial mount
// drive; the serial trace puts every byte string sent to the mount into sent.
class TelescopeDialogTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DialogEnv> env;
    std::unique_ptr<MainFrame> frame;
    // Gives the simulated box and scope, so tests can read mount positions and guide relays.
    InstalledDevices devices;
    // Collected sent strings, each emptied by taken.
    Sent sent;
    // Owned here so it outlives the dialogs built on it, and cleanup can destroy it before the
    // workspace it refers to.
    std::unique_ptr<TelescopeControlModel> model;

    Workspace& ws() { return env->ws; }
    const std::vector<MessageBoxRequest>& boxes() const { return env->messenger.boxes; }
    // What went to the mount since the last call.
    Sent taken() { return std::exchange(sent, {}); }

    // The program's drive choice, saved, as the program defaults dialog leaves it.
    void useDrive(DriveMethod drive) {
        // The drive is saved as well as set, because Telescope Control reads it from the saved
        // settings.
        ws().settings.driveMethod = drive;
        QVERIFY(saveSettings(ws().settings, ws().platform) == SettingsResult::Ok);
    }
    // The dialog's model, opened as Telescope Control opens it.
    TelescopeControlModel& openedModel() {
        // Built on the workspace's telescope state and opened, as the menu command does before
        // showing a dialog.
        model = std::make_unique<TelescopeControlModel>(ws().telescope);
        model->open();
        return *model;
    }

private slots:
    // The environment comes first, the window and devices then use its workspace, and the trace
    // hook is installed last.
    void init() {
        env = std::make_unique<DialogEnv>();
        sent.clear();
        frame = startMainWindow(ws());
        devices = installDevices(ws(), testing::simulatedDevices());
        useDrive(DriveMethod::Lx200);
        // Only sent entries are kept, one string per write; Latin-1 maps each byte 0..255 to one
        // character, so relay bytes such as 0 survive.
        ws().telescope.trace = [this](const SerialTraceEntry& e) {
            if (e.direction == TraceDirection::Sent)
                sent << QString::fromLatin1(e.bytes.data(), qsizetype(e.bytes.size()));
        };
        // Drops any boxes from start-up, so each test counts only its own.
        env->messenger.boxes.clear();
    }
    // The model, then the window, then the environment, so nothing outlives the workspace it uses.
    void cleanup() {
        model.reset();
        frame.reset();
        env.reset();
    }

    void controlsCarryTheirIdsAndCaptions() {
        TMTDialog dialog(openedModel(), frame.get());
        QCOMPARE(dialog.windowTitle(), QString("ROOK_R7C Move Telescope"));
        // Each button id with its exact caption; a missing id fails with that id.
        const std::pair<int, const char*> captions[] = {
            {103, "GoTo Object"}, {104, "Mercury"}, {105, "Venus"}, {106, "Mars"},   {107, "Jupiter"}, {108, "Saturn"},
            {109, "Uranus"},      {110, "Neptune"}, {111, "Pluto"}, {116, "Go To "}, {120, "Slew"},    {121, "Find"},
            {122, "Centre"},      {123, "Guide"},   {125, "fast"},  {126, "slow"},   {9, "Help"},      {2, "Finished"}};
        for (auto [id, caption] : captions) {
            auto* b = byId<QAbstractButton>(&dialog, id);
            QVERIFY2(b, qPrintable(QString::number(id)));
            QCOMPARE(b->text(), QString(caption));
        }
        // The text fields, with 117 read-only for the object information.
        for (int id : {101, 130, 112, 113, 114, 115, 117})
            QVERIFY2(byId<QLineEdit>(&dialog, id), qPrintable(QString::number(id)));
        QVERIFY(byId<QLineEdit>(&dialog, 117)->isReadOnly());
        // 118 and 119 are the mount arrow bars and 124 is the focuser bar.
        for (int id : {118, 119, 124}) QVERIFY(byId<HoldArrowBar>(&dialog, id));
        QStringList labels;
        for (QLabel* l : dialog.findChildren<QLabel*>()) labels << l->text();
        for (const char* label :
             {"Messier Object", "CNGC Object", "R.A.", "hrs", "mins", "Dec.", "Deg", "Info from Scope", "focus"})
            QVERIFY2(labels.contains(label), label);

        // The speed starts at "Slew" and the focuser at "slow"; each radio of a group excludes the others.
        const auto checked = [&dialog] {
            // Lists which of the speed and focuser radios are checked, in id order.
            QList<int> ids;
            for (int id : {120, 121, 122, 123, 125, 126})
                if (byId<QAbstractButton>(&dialog, id)->isChecked()) ids << id;
            return ids;
        };
        // Slew and slow start checked.
        QCOMPARE(checked(), (QList<int>{120, 126}));
        // Each click unchecks only the other radios of its own group: the speed radios or the
        // focuser radios.
        click(&dialog, 122);
        click(&dialog, 125);
        QCOMPARE(checked(), (QList<int>{122, 125}));
        click(&dialog, 123);
        QCOMPARE(checked(), (QList<int>{123, 125}));
        // Changing a radio sends nothing to the mount.
        QVERIFY(taken().empty());  // a radio only changes what the next move sends

        // Help gives one box and sends nothing.
        click(&dialog, 9);
        QCOMPARE(boxes().size(), std::size_t{1});
        QCOMPARE(boxes()[0].caption, std::string("Rook_R5C - Control Telescope"));
        QCOMPARE(boxes()[0].text, std::string("Enter a Messier or CNGC number and press the GoTo Object button.\n\n"
                                              "If you enter both numbers the Messier will be favoured. To use CGNC "
                                              "numbers ensure the Messier number is 0"));
    }

    void goToM42SendsTheLibraryCommandsAndShowsTheObjectInfo() {
        TMTDialog dialog(openedModel(), frame.get());
        dialog.show();
        // Messier 42 with CNGC empty goes out as a zero-padded four-digit library number, then the
        // info and move commands.
        type(&dialog, 101, "42");
        click(&dialog, 103);
        QCOMPARE(taken(), (Sent{"#:LM 0042#", "#:LI#", "#:MS#"}));
        QCOMPARE(shown(&dialog, 117), QString("M42 Orion Nebula NEB MAG 4.0"));
        // A GoTo that succeeds beeps once and shows no box.
        QCOMPARE(env->beeper.count, 1);
        QVERIFY(boxes().empty());
        // The model keeps the reply to the move command.
        QCOMPARE(model->slewResult(), '0');
        // The simulated mount slews to the Orion Nebula (05h 35.4m, -5 27').
        QVERIFY(std::abs(devices.simulatedScope->mount().raHours() - (5 + 35.4 / 60)) < 0.01);
        screenshot(&dialog, "telescope_dialog");

        // The highest Messier number, the Messier number winning over a CNGC one, and CNGC alone.
        const std::tuple<const char*, const char*, const char*> library[] = {{"110", "0", "#:LM 0110#"},
                                                                             {"1", "7815", "#:LM 0001#"},
                                                                             {"0", "7815", "#:LC 7815#"},
                                                                             {"-3", "1", "#:LC 0001#"}};
        // 110 is the highest Messier number accepted; any Messier number wins over a CNGC number,
        // and 0 or a negative Messier number sends the CNGC one.
        for (auto [messier, cngc, bytes] : library) {
            type(&dialog, 101, messier);
            type(&dialog, 130, cngc);
            click(&dialog, 103);
            QCOMPARE(taken(), (Sent{bytes, "#:LI#", "#:MS#"}));
        }
        QVERIFY(boxes().empty());
    }

    void planetsGoToTheirLibraryNumbers() {
        TMTDialog dialog(openedModel(), frame.get());
        // Buttons 104 to 111 send library numbers 0901 to 0909, with no 0903 between Venus and
        // Mars.
        const std::pair<int, const char*> planets[] = {{104, "#:LS 0901#"}, {105, "#:LS 0902#"}, {106, "#:LS 0904#"},
                                                       {107, "#:LS 0905#"}, {108, "#:LS 0906#"}, {109, "#:LS 0907#"},
                                                       {110, "#:LS 0908#"}, {111, "#:LS 0909#"}};
        for (auto [id, bytes] : planets) {
            click(&dialog, id);
            QCOMPARE(taken(), (Sent{bytes, "#:LI#", "#:MS#"}));
            // Each planet GoTo also fills the information field.
            QVERIFY(!shown(&dialog, 117).isEmpty());
        }
    }

    void outOfRangeObjectsAndCoordinatesAreRefusedWithoutSending() {
        TMTDialog dialog(openedModel(), frame.get());
        // Messier 111, both numbers 0, CNGC 7816 and text that is not a number are each refused.
        const std::pair<const char*, const char*> objects[] = {{"111", "0"}, {"0", "0"}, {"0", "7816"}, {"", "abc"}};
        for (auto [messier, cngc] : objects) {
            env->messenger.boxes.clear();
            type(&dialog, 101, messier);
            type(&dialog, 130, cngc);
            click(&dialog, 103);
            // A refusal sends nothing and shows exactly one box; the name of the refused value
            // labels a failure.
            QVERIFY2(taken().empty(), messier);
            QCOMPARE(boxes().size(), std::size_t{1});
            QCOMPARE(boxes()[0].text, std::string("Object out of range - try again"));
            QCOMPARE(boxes()[0].caption, std::string("Rook_R7C - Control Telescope"));
        }
        // R.A. hours, minutes, Dec degrees, minutes.
        const std::array<const char*, 4> refused[] = {
            {"5", "35", "-90", "0"}, {"5", "35", "90", "0"}, {"24", "0", "10", "0"}, {"5", "60", "10", "0"},
            {"5", "35", "10", "60"}, {"-1", "0", "10", "0"}, {"5", "35", "10", "-1"}};
        for (const auto& c : refused) {
            env->messenger.boxes.clear();
            // Fields 112 to 115 take R.A. hours, R.A. minutes, Dec degrees and Dec minutes, in
            // that order.
            for (int i = 0; i < 4; ++i) type(&dialog, 112 + i, c[i]);
            // Dec ±90, R.A. hour 24, either minutes at 60 and any negative hours or minutes are
            // refused, with one box each.
            click(&dialog, 116);
            QVERIFY2(taken().empty(), c[2]);
            QCOMPARE(boxes().size(), std::size_t{1});
            QCOMPARE(boxes()[0].text, std::string("Invalid Co-ordinates set.\n\nRange is R.A. 0hr 00min, to 23hr "
                                                  "59mins\n        Dec  -89deg 00min, to +89deg 59mins"));
            QCOMPARE(boxes()[0].caption, std::string("Rook_R5 - Control Telescope"));
        }
        // The edges that are accepted. The R.A. and Dec commands go without their
        // closing '#': the '#' that leads the next command closes them.
        const std::pair<std::array<const char*, 4>, Sent> accepted[] = {
            {{"5", "35", "-89", "59"}, {"#:Sr 05:35.0", "#:Sd -89*59", "#:LI#", "#:MS#"}},
            {{"23", "59", "89", "59"}, {"#:Sr 23:59.0", "#:Sd +89*59", "#:LI#", "#:MS#"}},
            {{"0", "0", "-0", "30"}, {"#:Sr 00:00.0", "#:Sd -00*30", "#:LI#", "#:MS#"}}};
        env->messenger.boxes.clear();
        // Whole minutes go out with one decimal, and "-0" keeps its sign, so Dec -0° 30' stays
        // south.
        for (const auto& [c, bytes] : accepted) {
            for (int i = 0; i < 4; ++i) type(&dialog, 112 + i, c[i]);
            click(&dialog, 116);
            QCOMPARE(taken(), bytes);
        }
        QVERIFY(boxes().empty());
    }

    void holdingAnArrowMovesTheMountUntilItIsLetGo() {
        TMTDialog dialog(openedModel(), frame.get());
        dialog.show();
        // Guide speed, so the first move sends the guide rate.
        click(&dialog, 123);  // "Guide"
        sim::SimulatedBox& box = *devices.simulatedBox;
        // The position of the next frame's stars before the move, for the distance check below.
        const sim::Vec2 before = box.mainPosition({0, 0});
        // A press sends the rate and then the move; here the west arrow sends Mw.
        press(&dialog, 118, ArrowEvent::LineBack);  // west
        QCOMPARE(taken(), (Sent{"#:RG#", "#:Mw#"}));
        QVERIFY(model->moving());
        // Held past the time a scroll bar starts repeating its arrow: no further move.
        QTest::qWait(700);
        env->clock.advance(2000);
        QVERIFY(taken().empty());
        release(&dialog, 118);
        // A release sends the stop for all four directions, whichever arrow was held.
        QCOMPARE(taken(), (Sent{"#:Qn#", "#:Qs#", "#:Qe#", "#:Qw#"}));
        QVERIFY(!model->moving());
        // Two seconds at the guide rate of 5 pixels a second: the next frame's stars are 10 pixels on, and stay.
        const sim::Vec2 held = box.mainPosition({0, 0});
        // 2 s at 5 pixels a second gives 10 pixels, allowed within half a pixel.
        QVERIFY(std::abs(std::hypot(held.x - before.x, held.y - before.y) - 10.0) < 0.5);
        // After the stop, another two seconds moves the stars less than half a pixel.
        env->clock.advance(2000);
        const sim::Vec2 after = box.mainPosition({0, 0});
        QVERIFY(std::hypot(after.x - held.x, after.y - held.y) < 0.5);

        // The other arrows, at the other speeds; a second arrow while one is held is ignored.
        const std::tuple<int, int, ArrowEvent, const char*, const char*> moves[] = {
            {120, 118, ArrowEvent::LineForward, "#:RS#", "#:Me#"},
            {121, 119, ArrowEvent::LineBack, "#:RM#", "#:Mn#"},
            {122, 119, ArrowEvent::LineForward, "#:RC#", "#:Ms#"}};
        // For each speed, the first arrow's rate and move go out, while a press on the other bar
        // while the first is held sends nothing.
        for (auto [speed, bar, arrow, rate, move] : moves) {
            click(&dialog, speed);
            press(&dialog, bar, arrow);
            press(&dialog, bar == 118 ? 119 : 118, ArrowEvent::LineBack);
            QCOMPARE(taken(), (Sent{rate, move}));
            // Releasing the ignored bar sends nothing; only the release of the held bar sends the
            // stops.
            release(&dialog, bar == 118 ? 119 : 118);
            release(&dialog, bar);
            QCOMPARE(taken(), (Sent{"#:Qn#", "#:Qs#", "#:Qe#", "#:Qw#"}));
        }
        // A release with nothing held sends nothing.
        release(&dialog, 118);
        QVERIFY(taken().empty());
    }

    void theFocuserRunsWhileItsArrowIsHeld() {
        TMTDialog dialog(openedModel(), frame.get());
        dialog.show();
        // At the default slow speed, the back arrow sends FS and then F+; the release sends FQ.
        press(&dialog, 124, ArrowEvent::LineBack);
        QTest::qWait(700);
        release(&dialog, 124);
        QCOMPARE(taken(), (Sent{"#:FS#", "#:F+#", "#:FQ#"}));
        // Fast focusing sends FF, and the forward arrow sends F-.
        click(&dialog, 125);
        press(&dialog, 124, ArrowEvent::LineForward);
        // focusMoving is true from the press until the release.
        QVERIFY(model->focusMoving());
        release(&dialog, 124);
        QCOMPARE(taken(), (Sent{"#:FF#", "#:F-#", "#:FQ#"}));
        QVERIFY(!model->focusMoving());
    }

    void closingWhileAnArrowIsHeldStopsTheMount() {
        TMTDialog dialog(openedModel(), frame.get());
        dialog.show();
        // A focuser arrow may be held together with a mount arrow; both are sent.
        press(&dialog, 119, ArrowEvent::LineForward);
        press(&dialog, 124, ArrowEvent::LineForward);
        QCOMPARE(taken(), (Sent{"#:RS#", "#:Ms#", "#:FS#", "#:F-#"}));
        // Closing the dialog stops the mount in all four directions and then the focuser.
        dialog.reject();  // Escape
        QCOMPARE(taken(), (Sent{"#:Qn#", "#:Qs#", "#:Qe#", "#:Qw#", "#:FQ#"}));
        QVERIFY(!model->moving() && !model->focusMoving());
    }

    void theMenuCommandOpensTheDialogOfTheDrive() {
        // Greyed with no drive.
        ws().settings.driveMethod = DriveMethod::None;
        frame->updateCommandStates();
        QVERIFY(!frame->action(cmd::kTelescopeControl)->isEnabled());

        useDrive(DriveMethod::Lx200);
        frame->updateCommandStates();
        QVERIFY(frame->action(cmd::kTelescopeControl)->isEnabled());
        QString title;
        // Records the title and closes the dialog with Finished, so that sendCommand returns.
        whenModal([&title](QWidget* w) {
            title = w->windowTitle();
            click(w, 2);
        });
        frame->sendCommand(cmd::kTelescopeControl);
        QCOMPARE(title, QString("ROOK_R7C Move Telescope"));

        // The drive is read from the settings once, on the first opening in a run.
        ws().telescope.prepared = false;
        useDrive(DriveMethod::GuidePort);
        whenModal([&title](QWidget* w) {
            title = w->windowTitle();
            // The guide-port dialog has two arrow bars, 101 and 102, and the four direction labels
            // in this order.
            QVERIFY(byId<HoldArrowBar>(w, 101) && byId<HoldArrowBar>(w, 102));
            QCOMPARE(byId<QAbstractButton>(w, 2)->text(), QString("Finished"));
            QStringList labels;
            for (QLabel* l : w->findChildren<QLabel*>()) labels << l->text();
            QCOMPARE(labels, (QStringList{"Left", "Right", "Up", "Down"}));
            click(w, 2);
        });
        frame->sendCommand(cmd::kTelescopeControl);
        QCOMPARE(title, QString("Move Telescope"));
        // Opening and closing the guide-port dialog sends nothing over the mount port.
        QVERIFY(taken().empty());
    }

    void moveTelescopeHoldsAGuideRelayAlongTheDirectionMap() {
        useDrive(DriveMethod::GuidePort);
        // Opened after the drive is saved, so the model takes the guide port.
        TelescopeControlModel& m = openedModel();
        TCBDialog dialog(m, frame.get());
        dialog.show();
        screenshot(&dialog, "move_telescope_dialog");
        sim::SimulatedBox& box = *devices.simulatedBox;
        // The directions map's -x, +x, +y and -y: west 1, east 8, north 4, south 2.
        const std::tuple<int, ArrowEvent, int> arrows[] = {{101, ArrowEvent::LineBack, 1},
                                                           {101, ArrowEvent::LineForward, 8},
                                                           {102, ArrowEvent::LineBack, 4},
                                                           {102, ArrowEvent::LineForward, 2}};
        // Each press sets exactly the relay bits of its direction and sends those bits as one
        // byte; each release sends byte 0 and clears the relays.
        for (auto [bar, arrow, bits] : arrows) {
            press(&dialog, bar, arrow);
            // The horizontal bar is also held through 600 ms of real time, so a repeating arrow
            // would show up as extra bytes.
            QTest::qWait(bar == 101 ? 600 : 0);
            QCOMPARE(int{box.guideRelays()}, bits);
            QCOMPARE(taken(), (Sent{QString(QChar(bits))}));
            release(&dialog, bar);
            QCOMPARE(int{box.guideRelays()}, 0);
            QCOMPARE(taken(), (Sent{QString(QChar(0))}));
        }
        // Closing with an arrow held opens the relays.
        press(&dialog, 102, ArrowEvent::LineBack);
        // Accepting with an arrow held clears the relays and ends the move.
        dialog.accept();
        QCOMPARE(int{box.guideRelays()}, 0);
        QVERIFY(!m.moving());
    }

    void aMountThatNeverAnswersIsReportedOnceAndTheDialogCarriesOn() {
        // The faults are read, changed and written back, so the other fault settings stay as they
        // were.
        sim::SimulatedFaults faults = devices.simulatedBox->faults();
        faults.serialSilent = true;
        devices.simulatedBox->setFaults(faults);
        TMTDialog dialog(openedModel(), frame.get());
        dialog.show();
        type(&dialog, 101, "42");
        click(&dialog, 103);
        // The commands still go out; the silence shows up as one box and an empty information
        // field.
        QCOMPARE(taken(), (Sent{"#:LM 0042#", "#:LI#", "#:MS#"}));
        QCOMPARE(boxes().size(), std::size_t{1});
        QCOMPARE(boxes()[0].text, std::string("No reply from the telescope"));
        QCOMPARE(shown(&dialog, 117), QString());
        // The window still answers: a timer set before runs, the arrows and Finished work.
        bool timerRan = false;
        // A zero-delay timer runs only if the event loop is free, so it shows the dialog is not
        // stuck waiting for the mount.
        QTimer::singleShot(0, &dialog, [&timerRan] { timerRan = true; });
        QTRY_VERIFY(timerRan);
        press(&dialog, 118, ArrowEvent::LineForward);
        release(&dialog, 118);
        // The arrows still send rate, move and stops, each without waiting for a reply.
        QCOMPARE(taken(), (Sent{"#:RS#", "#:Me#", "#:Qn#", "#:Qs#", "#:Qe#", "#:Qw#"}));
        click(&dialog, 2);
        QVERIFY(!dialog.isVisible());
        // The silent mount was reported once only, however many commands followed.
        QCOMPARE(boxes().size(), std::size_t{1});
    }
};

// Creates the QApplication and runs each private slot, with init before it and cleanup after it.
QTEST_MAIN(TelescopeDialogTest)
#include "telescope_dialog_test.moc"
