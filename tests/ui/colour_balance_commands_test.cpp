// Set Colour Balance (116), Balance Colour Histogram (130) and Adjust
// Chromatism (119) in the main window, offscreen: the dialogs driven by their
// control ids, the colour planes and the settings file checked after.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <functional>

#include "core/settings_file.h"
#include "processing/ui/balance_dialog.h"
#include "processing/ui/chromatic_dialog.h"
#include "support/qt_test_support.h"
#include "support/test_platform.h"
#include "ui/app.h"

using namespace vesperin;
using namespace vesperin::ui;
using vesperin::testing::byId;
using vesperin::testing::screenshot;
using vesperin::testing::whenModal;

namespace {

// Finds the scroll bar with control id `id` in dialog `d` and fires `action` on it `times` times,
// as a click on an arrow or on the trough would. A missing bar fails the test with the id in the
// message, and no action is fired.
void press(QWidget* d, int id, QAbstractSlider::SliderAction action, int times = 1) {
    auto* bar = byId<QScrollBar>(d, id);
    QVERIFY2(bar, qPrintable(QString::number(id)));
    for (int i = 0; i < times; ++i) bar->triggerAction(action);
}

// The id must name a QLineEdit inside `d`, since the lookup result is used without a check.
QString text(QWidget* d, int id) { return byId<QLineEdit>(d, id)->text(); }

// Single steps act like the arrow buttons and page steps act like clicks in the trough, so each
// call to press reaches the dialog the way a user's click would.
constexpr auto kLineSub = QAbstractSlider::SliderSingleStepSub, kLineAdd = QAbstractSlider::SliderSingleStepAdd,
               kPageSub = QAbstractSlider::SliderPageStepSub, kPageAdd = QAbstractSlider::SliderPageStepAdd;

}  // namespace

class ColourBalanceCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::TestEnv> env;
    // Built on env's workspace, so cleanup destroys it before env.
    std::unique_ptr<MainFrame> frame;

    // Each plane is a 752 by 580 image stored row by row, so pixel (x, y) is at index x + 752 * y;
    // plane() indexes the array by the ColourPlane value.
    std::array<Plane16, 3>& planes() { return env->ws().images.colourPlanes; }
    Plane16& plane(ColourPlane p) { return planes()[static_cast<std::size_t>(p)]; }
    // A colour star field: each channel on its own sky level, with stars.
    void colourField() {
        // Each sample is its channel's sky plus a ripple of ((x*7 + y*13 + p*31) % 97) * 20, which
        // is 0 to 1920. For example, pixel (0, 0) of plane 0 is 9000.
        const int sky[3] = {9000, 5000, 12000};  // red, blue, green
        for (std::size_t p = 0; p < 3; ++p)
            for (int y = 0; y < 580; ++y)
                for (int x = 0; x < 752; ++x)
                    planes()[p][static_cast<std::size_t>(x + 752 * y)] =
                        static_cast<std::uint16_t>(sky[p] + ((x * 7 + y * 13 + static_cast<int>(p) * 31) % 97) * 20);
        // The 60 star centres fall in 40..709 by 40..539, so every 17 by 17 patch (±8) stays
        // inside the image. Each star adds peak * exp(-r²/8), scaled by 1 + 0.3p per plane and
        // capped at 65535. Star 59 peaks at 50200, which becomes 80320 in plane 2 before the cap.
        for (int s = 0; s < 60; ++s) {
            const int cx = 40 + (s * 173) % 670, cy = 40 + (s * 97) % 500, peak = 3000 + s * 800;
            for (std::size_t p = 0; p < 3; ++p)
                for (int dy = -8; dy <= 8; ++dy)
                    for (int dx = -8; dx <= 8; ++dx) {
                        auto& v = planes()[p][static_cast<std::size_t>(cx + dx + 752 * (cy + dy))];
                        v = static_cast<std::uint16_t>(
                            std::min(65535.0, v + peak * std::exp(-(dx * dx + dy * dy) / 8.0) * (1.0 + 0.3 * p)));
                    }
        }
        // All three commands refuse unless the image is marked colour.
        env->ws().image.colourImage = true;
        frame->refreshDisplay();
    }
    // Reads the settings file back through the platform. A failed load gives -1, which no
    // saturation check accepts.
    int savedSaturation() {
        SettingsRecord r;
        return loadSettings(r, env->ws().platform) == SettingsResult::Ok ? r.colourSaturation : -1;
    }

private slots:
    // Every test gets a fresh environment and main window, so no planes, settings or message boxes
    // carry over between tests.
    void init() {
        env = std::make_unique<testing::TestEnv>();
        frame = startMainWindow(env->ws());
    }
    void cleanup() {
        frame.reset();
        env.reset();
    }

    void aGreyImageIsRefusedByAllThree() {
        env->ws().image.colourImage = false;
        const auto before = planes();
        // With an interval of 0, the timer fires each time the event loop runs, including inside
        // any modal loop a command might start.
        QTimer guard;  // a dialog that opened anyway is closed, and the test fails
        bool opened = false;
        connect(&guard, &QTimer::timeout, [&opened] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = true;
                static_cast<QDialog*>(w)->reject();
            }
        });
        guard.start(0);
        for (int id : {116, 130, 119}) {
            const std::size_t boxes = env->messenger.boxes.size();
            frame->sendCommand(id);
            // Each command must add exactly one message box and must not open a dialog.
            QCOMPARE(env->messenger.boxes.size(), boxes + 1);
            QCOMPARE(env->messenger.boxes.back().text, std::string("Image not Colour Converted"));
        }
        QVERIFY(!opened);
        QVERIFY(planes() == before);
    }

    void balanceDialogAppliesItsValuesAndSavesTheSaturation() {
        colourField();
        env->ws().settings.colourSaturation = 3;
        const auto before = planes();
        whenModal([](QWidget* d) {
            using namespace balance_ids;
            QCOMPARE(d->windowTitle(), QString("Colour Starting Balance"));
            for (const char* caption : {"Red", "Green", "Blue", "Start", "Min", "Max", "Saturation Factor"}) {
                bool found = false;
                for (QLabel* l : d->findChildren<QLabel*>()) found = found || l->text() == caption;
                QVERIFY2(found, caption);
            }
            QCOMPARE(text(d, kSaturationEdit), QString("3"));
            QCOMPARE(text(d, kMaximumEdits[0]), QString("255"));
            // Twelve page steps and seven line steps together lower the red maximum by 127, from
            // 255 to 128.
            press(d, kMaximumBars[0], kPageSub, 12);
            press(d, kMaximumBars[0], kLineSub, 7);
            QCOMPARE(text(d, kMaximumEdits[0]), QString("128"));
            QCOMPARE(byId<QScrollBar>(d, kMaximumBars[0])->value(), 128);
            // One page step takes the minimum from 0 to -10.
            press(d, kMinimumBars[2], kPageSub);  // blue minimum down to -10: the thumb stays at 1
            QCOMPARE(text(d, kMinimumEdits[2]), QString("-10"));
            QCOMPARE(byId<QScrollBar>(d, kMinimumBars[2])->value(), 1);
            press(d, kMinimumBars[2], kPageAdd);  // and back to 0
            press(d, kSaturationBar, kPageAdd);
            QCOMPARE(text(d, kSaturationEdit), QString("4"));
            screenshot(d, "colour_balance");
            // Help adds a message box to the messenger, which the test reads after sendCommand
            // returns.
            byId<QPushButton>(d, kHelp)->click();
            QCOMPARE(byId<QPushButton>(d, kApply)->text(), QString("Apply"));
            byId<QPushButton>(d, kApply)->click();
        });
        // The dialog is modal, so sendCommand returns only after the callback given to whenModal
        // has clicked Apply.
        frame->sendCommand(116);
        const auto& help = env->messenger.boxes.back();
        QCOMPARE(help.caption, std::string("HUEFORM5 - Balance Colours"));
        QVERIFY(help.text.rfind("Use controls to vary the starting value for each colour.", 0) == 0);
        // The samples start at row 10 and take every 997th pixel. A red maximum of 128 stretches
        // 0..32768 over the full 16-bit range and caps anything above it. For example, 9000
        // becomes 9000 * 65535 / 32768 = 17999.
        for (std::size_t i = 7520; i < kFullPixels; i += 997) {
            const std::uint32_t v = before[kRed][i];
            QCOMPARE(std::uint32_t(plane(kRed)[i]), v < 32768 ? v * 65535 / 32768 : 65535u);
        }
        // Blue's minimum went back to 0, so blue is untouched along with green.
        QVERIFY(plane(kGreen) == before[kGreen]);
        QVERIFY(plane(kBlue) == before[kBlue]);
        QCOMPARE(int(env->ws().settings.colourSaturation), 4);
        QCOMPARE(savedSaturation(), 4);
        screenshot(frame.get(), "colour_balanced");
        // The undo must restore all three planes exactly, the red stretch included.
        frame->sendCommand(10);  // Undo Last Colour Filter
        QVERIFY(planes() == before);
    }

    void cancelAndUnchangedValuesDoNothing() {
        colourField();
        const auto before = planes();
        // A marker in the undo planes: if any path took an undo snapshot, it would be overwritten.
        env->ws().images.colourFilterUndoPlanes[0][100] = 4321;
        const std::string settings = testing::readFile(env->map(kSettingsFile));
        whenModal([](QWidget* d) {
            // Values are changed and then cancelled, so none of them may reach the planes, the
            // settings or the file.
            press(d, balance_ids::kStartBars[1], kPageAdd);
            press(d, balance_ids::kSaturationBar, kLineSub);
            byId<QPushButton>(d, balance_ids::kCancel)->click();
        });
        frame->sendCommand(116);
        whenModal([](QWidget* d) { byId<QPushButton>(d, balance_ids::kApply)->click(); });
        // Apply with nothing changed must leave the planes, the undo planes, the settings and the
        // settings file as they were.
        frame->sendCommand(116);  // Apply with every value at its default
        whenModal([](QWidget* d) {
            press(d, chromatic_ids::kRedHorizontalBar, kLineAdd);
            byId<QPushButton>(d, chromatic_ids::kCancel)->click();
        });
        frame->sendCommand(119);
        QVERIFY(planes() == before);
        QCOMPARE(int(env->ws().images.colourFilterUndoPlanes[0][100]), 4321);
        QCOMPARE(int(env->ws().settings.colourSaturation), 3);
        // The file is compared byte for byte with its contents from before the three dialogs.
        QVERIFY(testing::readFile(env->map(kSettingsFile)) == settings);
    }

    void chromaticDialogShiftsRedAndBlue() {
        colourField();
        const auto before = planes();
        whenModal([](QWidget* d) {
            using namespace chromatic_ids;
            QCOMPARE(d->windowTitle(), QString("CHROMATIC ADJUSTMENT"));
            press(d, kRedHorizontalBar, kLineAdd, 4);
            QCOMPARE(text(d, kRedHorizontalEdit), QString("3"));
            // The vertical edits show the negated bar value: a bar value of -1 reads as 1, and +1
            // reads as -1.
            press(d, kBlueVerticalBar, kLineSub);  // the up arrow
            QCOMPARE(text(d, kBlueVerticalEdit), QString("1"));
            QCOMPARE(byId<QScrollBar>(d, kBlueVerticalBar)->value(), -1);
            press(d, kRedVerticalBar, kLineAdd);
            QCOMPARE(text(d, kRedVerticalEdit), QString("-1"));
            QCOMPARE(text(d, kBlueHorizontalEdit), QString("0"));
            screenshot(d, "chromatic");
            byId<QPushButton>(d, kHelp)->click();
            byId<QPushButton>(d, kOk)->click();
        });
        frame->sendCommand(119);
        QCOMPARE(env->messenger.boxes.back().caption, std::string("HUEFORM5 - Adjust Chromatism"));
        auto old = [&](ColourPlane p, int x, int y) { return before[p][static_cast<std::size_t>(x + 752 * y)]; };
        auto now = [&](ColourPlane p, int x, int y) { return plane(p)[static_cast<std::size_t>(x + 752 * y)]; };
        // Red pixel (x, y) now holds the old red at (x + 3, y - 1).
        QCOMPARE(now(kRed, 100, 200), old(kRed, 103, 199));
        // The source for (750, 0) would be (753, -1), which is outside the image, so the pixel
        // keeps its old value.
        QCOMPARE(now(kRed, 750, 0), old(kRed, 750, 0));
        // Blue pixel (x, y) now holds the old blue at (x, y + 1).
        QCOMPARE(now(kBlue, 100, 200), old(kBlue, 100, 201));
        QVERIFY(plane(kGreen) == before[kGreen]);
        frame->sendCommand(10);
        QVERIFY(planes() == before);
    }

    void histogramBalanceLiftsTheLaggingChannel() {
        colourField();
        // Blue's sky sits lowest: its foot lags the green's by 14 bins.
        const auto before = planes();
        frame->sendCommand(130);
        // With bins of 512, green's sky falls in bin 12000/512 = 23 and blue's in 5000/512 = 9.
        // The gap of 14 bins gives 14 * 3072 / 10 = 4300.
        const int lift = (12000 / 512 - 5000 / 512) * 3072 / 10;
        QCOMPARE(int(plane(kBlue)[20000]), before[kBlue][20000] + lift);
        QVERIFY(plane(kRed) == before[kRed]);
        QVERIFY(plane(kGreen) == before[kGreen]);
        frame->sendCommand(10);
        QVERIFY(planes() == before);
    }
};

QTEST_MAIN(ColourBalanceCommandsTest)
#include "colour_balance_commands_test.moc"
