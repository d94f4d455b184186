// The main window as a person used to other astronomy programs meets it:
// zoom and the keys for it, a status bar that reads the pointer, tooltips on
// the control bar, the guide-star cross that stays on its star, the Save
// changes prompt before Exit and Open, and a refused Open that changes nothing.

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <optional>

#include "files/fits_standard_writer.h"
#include "files/unsaved_changes.h"
#include "support/qt_test_support.h"
#include "support/test_platform.h"
#include "ui/app.h"
#include "ui/menu_table.h"

using namespace vesperin;
using namespace vesperin::ui;
using vesperin::testing::byId;
using vesperin::testing::screenshot;
using vesperin::testing::whenModal;

namespace {

// Runs `drive` on the modal window that the next step opens.
// Picks `path` in the next file dialog (an empty path cancels it).
void chooseFile(const std::filesystem::path& path) {
    whenModal([path](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        QVERIFY(dialog);
        if (path.empty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(QString::fromStdString(path.string()));
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

// Answers the Save changes box with one of its buttons, then (Save) the file dialog that follows.
void answerSaveChanges(QMessageBox::StandardButton button, QString* question = nullptr,
                       std::optional<std::filesystem::path> then = std::nullopt) {
    whenModal([button, question, then](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QVERIFY(box);
        QCOMPARE(box->objectName(), QString("SaveChangesBox"));
        if (question) *question = box->text();
        if (then) chooseFile(*then);
        box->button(button)->click();
    });
}

}  // namespace

class InteropWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::TestEnv> env;
    std::unique_ptr<MainFrame> frame;

    Workspace& ws() { return env->ws(); }
    TZAVUZOZUDWindow* view() { return frame->view(); }
    QImage shown() { return view()->viewport()->grab().toImage(); }
    int greyAt(int x, int y) { return qGray(shown().pixel(view()->viewPosition(QPoint(x, y)))); }
    // A star field of sorts: a dark sky, a bright square at (300..309, 200..209).
    void paintSquare() {
        auto& raw = ws().images.rawFrameBuffer;
        std::fill_n(raw.begin(), kFullPixels, 2000);
        for (int y = 200; y < 210; ++y)
            for (int x = 300; x < 310; ++x) raw[static_cast<std::size_t>(x + kFullWidth * y)] = 60000;
        frame->refreshDisplay();
        QApplication::processEvents();
    }

private slots:
    void init() {
        env = std::make_unique<testing::TestEnv>();
        frame = startMainWindow(env->ws());
        QApplication::processEvents();
    }
    void cleanup() {
        frame.reset();
        env.reset();
    }

    void zoomStepsCentreAndScroll() {
        frame->resize(1000, 800);
        paintSquare();
        // One to one in a larger window: centred, no scroll bars.
        const ViewLayout one = view()->layout();
        QCOMPARE(one.scale, 1.0);
        QVERIFY(one.left > 0 && one.top > 0);
        QVERIFY(std::abs(view()->viewport()->width() - 752 - 2 * one.left) <= 1);
        QVERIFY(!view()->horizontalScrollBar()->isVisible() && !view()->verticalScrollBar()->isVisible());
        QCOMPARE(greyAt(305, 205), 234);                                  // 60000 >> 8
        QCOMPARE(qGray(shown().pixel(one.left - 3, one.top + 10)), 192);  // the background margin

        frame->sendCommand(cmd::kZoomIn);
        frame->sendCommand(cmd::kZoomIn);
        QApplication::processEvents();
        QCOMPARE(view()->layout().scale, 2.0);
        QVERIFY(view()->horizontalScrollBar()->maximum() > 0 && view()->verticalScrollBar()->maximum() > 0);
        QVERIFY(view()->horizontalScrollBar()->isVisible());
        QCOMPARE(frame->sizeLabel()->text(), QString("752 × 580  200%"));
        // Each image pixel is a block of 2 x 2 screen pixels, the square's edge sharp.
        QCOMPARE(greyAt(300, 205), 234);
        QCOMPARE(greyAt(299, 205), 7);
        screenshot(frame.get(), "zoomed_in");

        frame->sendCommand(cmd::kFitKeepingAspect);
        QApplication::processEvents();
        const ViewLayout fit = view()->layout();
        const QSize client = view()->viewport()->size();
        QVERIFY(fit.width <= client.width() && fit.height <= client.height());
        QVERIFY(fit.width == client.width() || fit.height == client.height());
        QVERIFY(std::abs(fit.width * 580.0 / fit.height - 752.0) < 2.0);  // the aspect kept
        QCOMPARE(view()->horizontalScrollBar()->maximum(), 0);
        QVERIFY(!view()->horizontalScrollBar()->isVisible() && !view()->verticalScrollBar()->isVisible());
        QVERIFY(frame->sizeLabel()->text().startsWith("752 × 580  fit "));
        QCOMPARE(greyAt(305, 205), 234);
        screenshot(frame.get(), "fitted");

        frame->sendCommand(cmd::kZoomOut);
        frame->sendCommand(cmd::kActualSize);
        QCOMPARE(view()->layout().scale, 1.0);
        // Zooming leaves the stretched "Fit to window".
        frame->sendCommand(cmd::kFitToWindow);
        QVERIFY(view()->fitToWindow());
        frame->sendCommand(cmd::kZoomIn);
        QVERIFY(!view()->fitToWindow());
    }

    void zoomKeysCollideWithNoAccelerator() {
        QStringList keys;
        for (const Accelerator& a : accelerators()) {
            const QString k = QKeySequence(QString::fromUtf8(a.keys)).toString();
            QVERIFY2(!keys.contains(k), qPrintable(k));
            keys << k;
        }
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame.get()));
        QTest::keyClick(frame.get(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(view()->layout().scale, 1.5);
        QTest::keyClick(frame.get(), Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(frame.get(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(view()->layout().scale, 0.5);
        QTest::keyClick(frame.get(), Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(view()->layout().scale, 1.0);
        QTest::keyClick(frame.get(), Qt::Key_0, Qt::ControlModifier);
        QVERIFY(view()->zoom().fitting());
    }

    void statusBarReadsThePointerAndTheSize() {
        paintSquare();
        frame->sendCommand(cmd::kZoomIn);
        frame->sendCommand(cmd::kZoomIn);
        QApplication::processEvents();
        const QPoint at = view()->viewPosition(QPoint(305, 207));
        QTest::mouseMove(view()->viewport(), at);
        QCOMPARE(frame->pointLabel()->text(), QString("x 305  y 207  value 60000"));
        QCOMPARE(view()->imagePosition(at), QPoint(305, 207));
        screenshot(frame->statusBar(), "status_bar");
        screenshot(frame.get(), "status_bar_window");

        // A colour image reads its three planes.
        ws().image.colourImage = true;
        const std::size_t i = 305 + kFullWidth * 207;
        ws().images.colourPlanes[kRed][i] = 11;
        ws().images.colourPlanes[kGreen][i] = 22;
        ws().images.colourPlanes[kBlue][i] = 33;
        frame->refreshDisplay();
        QTest::mouseMove(view()->viewport(), view()->viewPosition(QPoint(305, 207)));
        QCOMPARE(frame->pointLabel()->text(), QString("x 305  y 207  r 11  g 22  b 33"));
        QVERIFY(frame->sizeLabel()->text().startsWith("752 × 580 colour"));
    }

    void controlBarButtonsShowTheirHintAsTooltip() {
        int withHint = 0;
        for (QAction* a : frame->controlBar()->actions()) {
            if (a->statusTip().isEmpty()) continue;
            QCOMPARE(a->toolTip(), a->statusTip());
            ++withHint;
        }
        QVERIFY(withHint > 20);
        QCOMPARE(frame->controlBarAction(cmd::kOpen)->toolTip(), QString("Get an image from Disk"));
    }

    void guideCrossFollowsZoomAndMirrorAndGoesWithANewImage() {
        std::fill_n(ws().images.rawFrameBuffer.begin(), kFullPixels, 65535);
        frame->refreshDisplay();
        frame->setGuideCross(true, 200, 150);
        frame->sendCommand(cmd::kZoomIn);
        frame->sendCommand(cmd::kZoomIn);
        const QPoint centre = view()->viewPosition(QPoint(200, 150));
        QCOMPARE(qGray(shown().pixel(centre + QPoint(0, 12))), 0);
        QCOMPARE(qGray(shown().pixel(centre + QPoint(12, 0))), 0);
        frame->sendCommand(cmd::kMirror);
        QCOMPARE(view()->guideCross(), QPoint(551, 150));

        std::filesystem::create_directories(env->root() / "in");
        QCOMPARE(
            writeStandardFits(ws(), ws().files.fits, env->root() / "in" / "m42.fits", StandardFitsSample::Integer16),
            FitsWriteResult::Ok);
        markImageSaved(ws(), ws().files);  // nothing to ask before the Open
        chooseFile(env->root() / "in" / "m42.fits");
        frame->sendCommand(cmd::kOpen);
        QVERIFY(!view()->guideCrossShown());
        QCOMPARE(frame->windowTitle(), QString("DIDAVIZUR_URO - m42.fits"));
    }

    void exitAsksBeforeChangedWorkIsLost() {
        QVERIFY(frame->isVisible());
        frame->close();  // the start-up ramp is nothing to save
        QVERIFY(!frame->isVisible());
        frame->show();

        paintSquare();  // a change, as any command makes one
        QString question;
        answerSaveChanges(QMessageBox::Cancel, &question);
        frame->sendCommand(cmd::kExit);
        QVERIFY(frame->isVisible());
        QCOMPARE(question, QString("Save changes to (Untitled)?"));

        // Save: the Save dialog; cancelled there, the program stays.
        answerSaveChanges(QMessageBox::Save, nullptr, std::filesystem::path());
        frame->close();
        QVERIFY(frame->isVisible());

        // Save, and the file written: it closes, and the file is there.
        answerSaveChanges(QMessageBox::Save, nullptr, env->root() / "~work");
        frame->close();
        QVERIFY(!frame->isVisible());
        QCOMPARE(std::filesystem::file_size(env->root() / "~work"), 872330u);

        // Undoing back to the saved image leaves nothing to ask about; Discard closes.
        frame->show();
        ws().images.rawFrameBuffer[5] ^= 1;
        QVERIFY(imageChangedSinceSaved(ws(), ws().files));
        ws().images.rawFrameBuffer[5] ^= 1;
        QVERIFY(!imageChangedSinceSaved(ws(), ws().files));
        ws().images.rawFrameBuffer[5] ^= 1;
        answerSaveChanges(QMessageBox::Discard);
        frame->close();
        QVERIFY(!frame->isVisible());
    }

    void saveAsStandardFitsFromTheFileMenu() {
        paintSquare();
        QVERIFY(frame->action(cmd::kSaveStandardFits));
        QCOMPARE(frame->action(cmd::kSaveStandardFits)->text(), QString("Save as Sta&ndard FITS..."));
        const std::filesystem::path out = env->root() / "m42.fits";
        // The FITS details first ("Continue", control id 1), then the file dialog.
        whenModal([out](QWidget* details) {
            chooseFile(out);
            auto* ok = details->findChild<QAbstractButton*>("id1");
            QVERIFY(ok);
            ok->click();
        });
        frame->sendCommand(cmd::kSaveStandardFits);
        QCOMPARE(std::filesystem::file_size(out), 2880u + 872640u);
        QCOMPARE(frame->windowTitle(), QString("DIDAVIZUR_URO - m42.fits"));
        QVERIFY(!imageChangedSinceSaved(ws(), ws().files));
        frame->close();  // saved: nothing to ask
        QVERIFY(!frame->isVisible());
    }

    void openAsksOverAChangedImage() {
        paintSquare();
        answerSaveChanges(QMessageBox::Cancel);
        frame->sendCommand(cmd::kOpen);
        QVERIFY(!QApplication::activeModalWidget());  // no file dialog followed
        QCOMPARE(ws().images.rawFrameBuffer[305 + kFullWidth * 205], 60000);
    }

    void refusedOpenKeepsImageTitleAndHistory() {
        paintSquare();
        markImageSaved(ws(), ws().files);
        frame->sendCommand(cmd::kRemoveBackground);
        const QString title = frame->windowTitle();
        const int history = ws().image.processingHistory.used();
        QVERIFY(history > 0);
        const Plane16 before = ws().images.rawFrameBuffer;
        // A FITS image of another size: its header, then the data it announces.
        std::string header;
        for (const char* card :
             {"SIMPLE  =                    T", "BITPIX  =                   16", "NAXIS   =                    2",
              "NAXIS1  =                 4096", "NAXIS2  =                 4096", "END"}) {
            std::string c = card;
            c.resize(80, ' ');
            header += c;
        }
        header.resize(2880, ' ');
        testing::writeFile(env->root() / "big.fits", header + std::string(4096 * 4096 * 2, '\0'));
        answerSaveChanges(QMessageBox::Discard, nullptr, env->root() / "big.fits");
        frame->sendCommand(cmd::kOpen);
        QCOMPARE(env->messenger.boxes.back().text,
                 std::string("big.fits is a FITS image of 4096 × 4096 pixels; this camera's images are 752 × 580 or "
                             "376 × 290"));
        QCOMPARE(frame->windowTitle(), title);
        QCOMPARE(ws().image.processingHistory.used(), history);
        QVERIFY(ws().images.rawFrameBuffer == before);
    }
};

QTEST_MAIN(InteropWindowTest)
#include "interop_window_test.moc"
