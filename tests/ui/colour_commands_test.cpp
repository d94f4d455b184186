// Synthesize Colour Image and Apply Anti-Alias Filter in the main window,
// offscreen: the dialog driven by its control ids.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "core/settings_file.h"
#include "support/qt_test_support.h"
#include "support/test_platform.h"
#include "ui/app.h"

using namespace vesperin;
using namespace vesperin::ui;
using vesperin::testing::byId;
using vesperin::testing::screenshot;
using vesperin::testing::whenModal;

// Drives command 115, which synthesises a colour image, and command 114, the anti-alias filter,
// through the main window.
class ColourCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::TestEnv> env;
    std::unique_ptr<MainFrame> frame;

    Workspace& ws() { return env->ws(); }

private slots:
    void init() {
        env = std::make_unique<testing::TestEnv>();
        frame = startMainWindow(ws());
        // 436160 is 752 * 580, so the whole raw frame becomes a flat grey of 12000.
        std::fill_n(ws().images.rawFrameBuffer.begin(), 436160, std::uint16_t{12000});
    }
    void cleanup() {
        frame.reset();
        env.reset();
    }

    void theDialogBeepsOnABadValueStoresTheGoodOnesAndCreates() {
        whenModal([this](QWidget* d) {
            QCOMPARE(d->windowTitle(), QString("SYNTHESIZE COLOUR IMAGE"));
            // The dialog must hold every checkbox and radio button it is driven by.
            for (int id : {118, 103, 116, 906, 109, 904, 111, 919})
                QVERIFY2(byId<QCheckBox>(d, id), qPrintable(QString::number(id)));
            for (int id : {107, 105, 106, 108}) QVERIFY(byId<QRadioButton>(d, id));
            QCOMPARE(byId<QCheckBox>(d, 103)->text(), QString("Light Pollution Correction"));
            QVERIFY(byId<QRadioButton>(d, 107)->isChecked());
            screenshot(d, "synthesize_colour_dialog");
            byId<QCheckBox>(d, 103)->click();
            byId<QRadioButton>(d, 105)->click();
            byId<QLineEdit>(d, 110)->setText("30");
            byId<QLineEdit>(d, 113)->setText("5");
            // After the beep, edit 110 shows 4 and edit 113 keeps the 5.
            byId<QPushButton>(d, 1)->click();  // user power 30: a beep, the dialog stays
            QCOMPARE(env->beeper.count, 1);
            QVERIFY(d->isVisible());
            QCOMPARE(byId<QLineEdit>(d, 110)->text(), QString("4"));
            QCOMPARE(byId<QLineEdit>(d, 113)->text(), QString("5"));
            // The second OK closes the dialog. The colour flag, both options set above and the
            // unsharp diameter of 5 must then be in memory, and the diameter in the settings file
            // as well.
            byId<QPushButton>(d, 9)->click();
            byId<QPushButton>(d, 1)->click();
        });
        frame->sendCommand(115);
        QCOMPARE(env->messenger.boxes.back().caption, std::string("ZAVUZOZUD - Synthesize Colour"));
        QVERIFY(ws().image.colourImage);
        QVERIFY(ws().settings.lightPollutionCorrection);
        QVERIFY(ws().settings.weakStretch);
        QCOMPARE(int(ws().settings.unsharpDiameter), 5);
        SettingsRecord stored;
        QCOMPARE(int(loadSettings(stored, ws().platform)), int(SettingsResult::Ok));
        QCOMPARE(int(stored.unsharpDiameter), 5);

        // The image is colour now, so a second synthesis is refused with a message.
        frame->sendCommand(115);  // already colour
        QCOMPARE(env->messenger.boxes.back().text, std::string("Already Colour Converted"));
        screenshot(frame.get(), "colour_image");
    }

    void cancelAndAntiAliasOnGrey() {
        // Button 2 cancels, which leaves the image grey. The anti-alias command then refuses the
        // grey image.
        whenModal([](QWidget* d) { byId<QPushButton>(d, 2)->click(); });
        frame->sendCommand(115);
        QVERIFY(!ws().image.colourImage);
        frame->sendCommand(114);
        QCOMPARE(env->messenger.boxes.back().text, std::string("Image not Colour Converted"));
    }
};

QTEST_MAIN(ColourCommandsTest)
#include "colour_commands_test.moc"
