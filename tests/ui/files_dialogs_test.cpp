// The file dialogs and commands, offscreen: controls found by their ids drive
// the engine models.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "files/hot_pixel_dialog_model.h"
#include "files/ui/file_commands.h"
#include "ui/command_ids.h"
#include "files/ui/fits_details_dialog.h"
#include "files/ui/hot_pixel_dialog.h"
#include "support/test_platform.h"

using namespace vesperin;
using namespace vesperin::ui;

namespace {

// Stands in for the application context so the dialogs and commands can run without a main window:
// it hands over the test's workspace, reports no window and no fit-to-window, counts each
// refreshDisplay call and ignores every other request, so a command's effect can be seen only in
// the workspace, the messenger and this counter.
class FakeApp : public AppContext {
public:
    explicit FakeApp(Workspace& ws) : ws_(ws) {}
    Workspace& workspace() override { return ws_; }
    QWidget* window() override { return nullptr; }
    void refreshDisplay() override { ++refreshes; }
    void sendCommand(int) override {}
    void setBusy(bool) override {}
    void setPickHandler(PickMode, ClickHandler) override {}
    void setGuideCross(bool, int, int) override {}
    bool fitToWindow() const override { return false; }
    void addImageListener(ImageListener) override {}
    void imageChanged(ImageChange) override {}
    void addExitHook(std::function<void()>) override {}
    // Starts at zero; the apply-hot-pixel check expects it to stay 0 while no map is loaded and to
    // reach 1 after one dispatch with a map.
    int refreshes = 0;

private:
    // Held by reference, so the workspace must outlive this object; each test declares its TestEnv
    // before the FakeApp.
    Workspace& ws_;
};

// Looks up a child by the object name "id" plus the number, so id 32007 finds "id32007"; Qt's
// findChild gives null when no child of type T has that name, which the callers check with QVERIFY
// or use directly.
template <typename T>
T* byId(QWidget& w, int id) {
    return w.findChild<T*>(QStringLiteral("id%1").arg(id));
}

}  // namespace

class FilesDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Two bright pixels, 65535 and 65000, against a threshold that starts at 65535; each page step
    // lowers it by 100 and recounts, so the found count goes from 1 to 2 only once the threshold
    // passes below 65000.
    void hotPixelDialogRecountsOnEveryScrollAction() {
        testing::TestEnv env;
        env.makeAutosaveFolder();
        auto& raw = env.ws().images.rawFrameBuffer;
        // Pixels are indexed row-major in a 752-wide frame, so these are (100,100) and (200,100).
        raw[100 + 752 * 100] = 65535;
        raw[200 + 752 * 100] = 65000;
        FilesState files;
        HotPixelDialogModel model(env.ws(), files.hotPixels);
        THPMDialog dialog(model);
        auto* bar = byId<QScrollBar>(dialog, 32007);
        auto* found = byId<QLabel>(dialog, 32003);
        QVERIFY(bar && found);
        QCOMPARE(bar->value(), 65535);
        // One page step: 65535 - 100 = 65435, which only the 65535 pixel reaches, so one is found.
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(model.threshold(), 65435);
        QCOMPARE(found->text(), QString("1"));
        // Five more steps: 65435 - 500 = 64935, now below 65000, so both pixels count.
        for (int i = 0; i < 5; ++i) bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        QCOMPARE(model.threshold(), 64935);
        QCOMPARE(found->text(), QString("2"));
        QCOMPARE(byId<QLabel>(dialog, 32005)->text(), QString("64935"));
        QCOMPARE(bar->value(), 64935);

        // A name with a slash is refused with exactly one message box; a plain name is then
        // accepted and its full map path is shown.
        byId<QLineEdit>(dialog, 32002)->setText("bad/name");
        byId<QPushButton>(dialog, 32006)->click();
        QCOMPARE(env.messenger.boxes.size(), std::size_t{1});
        byId<QLineEdit>(dialog, 32002)->setText("Night");
        byId<QPushButton>(dialog, 32006)->click();
        QCOMPARE(byId<QLabel>(dialog, 32004)->text(), QString("c:\\AUTOSAVE\\Night.HPM"));
    }

    // Continue copies the dialog's fields into the model; Abort leaves the model as it was. apply
    // then writes the model back to the workspace settings.
    void fitsDialogContinueReadsBackAndAbortDoesNot() {
        testing::TestEnv env;
        FitsFields fields;
        env.ws().settings.hoursToUt = 3;
        FitsDetailsModel model(env.ws(), fields);
        {
            TFITSDialog dialog(model);
            QCOMPARE(byId<QLineEdit>(dialog, 105)->text(), QString("Corvane Optics CCD"));
            QCOMPARE(byId<QLineEdit>(dialog, 114)->text(), QString("0.000000"));
            auto* hours = byId<QScrollBar>(dialog, 111);
            // One single step down from the hoursToUt of 3 shows 2.
            hours->triggerAction(QAbstractSlider::SliderSingleStepSub);
            QCOMPARE(byId<QLabel>(dialog, 112)->text(), QString("2"));
            byId<QCheckBox>(dialog, 108)->click();
            QVERIFY(model.unsignedFormat);
            byId<QLineEdit>(dialog, 101)->setText("M 51");
            byId<QPushButton>(dialog, 1)->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        QCOMPARE(model.object, std::string("M 51"));
        // Only apply reaches the settings: hoursToUt moves from 3 to 2 here, not when the dialog
        // closes.
        model.apply(env.ws(), fields);
        QCOMPARE(env.ws().settings.hoursToUt, std::int16_t(2));
        {
            TFITSDialog dialog(model);
            byId<QLineEdit>(dialog, 101)->setText("changed");
            byId<QPushButton>(dialog, 2)->click();
            // The rejected dialog's "changed" text must not reach the model.
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        QCOMPARE(model.object, std::string("M 51"));
    }

    // Checks that each file command id is registered, that applying a hot pixel map is refused
    // with a message and no refresh until a map is loaded, and that a quick save numbers its file
    // from the last autosave number.
    void commandsAreRegisteredAndApplyAndQuickSaveWork() {
        testing::TestEnv env;
        env.makeAutosaveFolder();
        FakeApp app(env.ws());
        CommandMap commands;
        registerFileCommands(commands, app);
        FilesState* files = &env.ws().files;
        for (int id : {24332, 32102, 24333, 24334, 24335, 24336, 24337, 516, 123, 32101, 32110}) QVERIFY(commands.has(id));

        commands.dispatch(cmd::kApplyHotPixelMap);
        QCOMPARE(env.messenger.boxes.back().text, std::string("Sorry, you haven't loaded a hot pixel map"));
        QCOMPARE(app.refreshes, 0);
        files->hotPixels.mapLoaded = true;
        commands.dispatch(cmd::kApplyHotPixelMap);
        QCOMPARE(app.refreshes, 1);

        // Quick save uses the next number: 4 gives IMG5.FIT and leaves the setting at 5.
        env.ws().settings.lastAutosaveNumber = 4;
        commands.dispatch(cmd::kQuickSaveFits);
        QVERIFY(std::filesystem::exists(env.root() / "autosave" / "IMG5.FIT"));
        QCOMPARE(env.ws().settings.lastAutosaveNumber, std::int16_t(5));
        QCOMPARE(env.clock.now(), std::uint64_t(50));
    }
};

// Runs each private slot as a test case.
QTEST_MAIN(FilesDialogsTest)
#include "files_dialogs_test.moc"
