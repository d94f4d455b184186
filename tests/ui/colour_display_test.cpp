// A colour image in the main window, offscreen: the 24-bit display bitmap
// painted one to one and fitted, and the Pixel Value window's values and
// colour views.

#include <QAbstractButton>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include "support/test_platform.h"
#include "ui/app.h"

using namespace vesperin;
using namespace vesperin::ui;

namespace {

struct Disc {
    int x, y;
    std::uint16_t red, green, blue;
};

// Three coloured discs and a white one on a dim grey sky.
constexpr Disc kDiscs[] = {{200, 200, 40000, 4000, 4000},
                           {376, 380, 4000, 40000, 4000},
                           {560, 200, 4000, 4000, 40000},
                           {376, 120, 30000, 30000, 30000}};
constexpr int kRadius = 60;

void paintDiscs(Workspace& ws) {
    auto& im = ws.images;
    for (int y = 0; y < 580; ++y) {
        for (int x = 0; x < 752; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * 752 + x);
            im.rawFrameBuffer[i] = 2000;
            im.colourPlanes[kRed][i] = im.colourPlanes[kGreen][i] = im.colourPlanes[kBlue][i] = 500;
            for (const Disc& d : kDiscs) {
                if ((x - d.x) * (x - d.x) + (y - d.y) * (y - d.y) > kRadius * kRadius) continue;
                im.rawFrameBuffer[i] = 40000;
                im.colourPlanes[kRed][i] = d.red;
                im.colourPlanes[kGreen][i] = d.green;
                im.colourPlanes[kBlue][i] = d.blue;
            }
        }
    }
    ws.image.colourImage = true;
}

}  // namespace

class ColourDisplayTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::TestEnv> env;
    std::unique_ptr<MainFrame> frame;

    QImage shown() { return frame->view()->viewport()->grab().toImage(); }
    // The colour shown at an image point: the image is centred in a larger window, and scrolled.
    QColor shownAt(int x, int y) {
        const QPoint at = frame->view()->viewPosition(QPoint(x, y));
        return QColor(shown().pixel(at));
    }
    QString field(int id) { return frame->pixelValueDialog()->findChild<QLabel*>(QString("id%1").arg(id))->text(); }
    void click(int id) { frame->pixelValueDialog()->findChild<QAbstractButton*>(QString("id%1").arg(id))->click(); }

private slots:
    void init() {
        env = std::make_unique<testing::TestEnv>();
        frame = startMainWindow(env->ws());
        paintDiscs(env->ws());
        frame->refreshDisplay();
        QApplication::processEvents();
    }
    void cleanup() {
        frame.reset();
        env.reset();
    }

    void discsShowInTheirColours() {
        QCOMPARE(std::filesystem::file_size(env->root() / "autosave" / "zavuzozud.bmp"), 1308534u);
        if (QByteArray dir = qgetenv("VESPERIN_SCREENSHOT_DIR"); !dir.isEmpty())
            frame->grab().save(QString::fromLocal8Bit(dir) + "/colour_window.png");
        // Display byte 156 at 1.2 times in the disc's own channel, the others below zero: pure colours.
        QCOMPARE(shownAt(200, 200), QColor(187, 0, 0));
        QCOMPARE(shownAt(376, 380), QColor(0, 187, 0));
        QCOMPARE(shownAt(560, 200), QColor(0, 0, 187));
        QCOMPARE(shownAt(376, 120), QColor(187, 187, 187));
        QCOMPARE(shownAt(20, 500), QColor(8, 8, 8));  // the sky: display byte 7, grey
    }

    void scrolledAndFittedViewsKeepTheColours() {
        frame->resize(500, 400);
        QApplication::processEvents();
        TZAVUZOZUDWindow* view = frame->view();
        view->horizontalScrollBar()->setValue(100);
        view->verticalScrollBar()->setValue(80);
        QCOMPARE(shownAt(200, 200), QColor(187, 0, 0));
        frame->sendCommand(301);
        const QImage fitted = shown();
        const auto at = [&](int x, int y) {
            return QColor(fitted.pixel(x * fitted.width() / 752, y * fitted.height() / 580));
        };
        QCOMPARE(at(560, 200), QColor(0, 0, 187));
        QCOMPARE(at(376, 380), QColor(0, 187, 0));
    }

    void pixelValueShowsThePlanesAndItsButtonsChooseTheView() {
        frame->sendCommand(124);
        QVERIFY(frame->pixelValueDialog());
        frame->pixelValueDialog()->showPoint(560, 200);
        QCOMPARE(field(1801), QString("560"));
        QCOMPARE(field(1802), QString("200"));
        QCOMPARE(field(1803), QString("4000"));
        QCOMPARE(field(1804), QString("4000"));
        QCOMPARE(field(1805), QString("40000"));
        QCOMPARE(field(1806), QString(" 40000"));

        // Row 200 of the planes holds values above 256: a single channel is shown divided by 256.
        click(1808);
        QCOMPARE(env->ws().display.colourDisplayMode, 'R');
        QCOMPARE(shownAt(200, 200), QColor(156, 0, 0));
        QCOMPARE(shownAt(560, 200), QColor(15, 0, 0));
        click(1809);
        QCOMPARE(shownAt(376, 380), QColor(0, 156, 0));
        click(1810);
        QCOMPARE(shownAt(560, 200), QColor(0, 0, 156));
        click(1812);
        QCOMPARE(shownAt(200, 200), QColor(156, 156, 156));
        click(1811);
        QCOMPARE(shownAt(200, 200), QColor(187, 0, 0));

        click(1810);
        click(1807);  // Finished: the normal view again, and the window closes
        QCOMPARE(env->ws().display.colourDisplayMode, 'N');
        QCOMPARE(shownAt(560, 200), QColor(0, 0, 187));
        QApplication::processEvents();
        QVERIFY(!frame->pixelValueDialog());
    }

    void fitToWindowEndsTheColourViewsToo() {
        frame->sendCommand(124);
        click(1809);
        frame->sendCommand(301);
        QCOMPARE(env->ws().display.colourDisplayMode, 'N');
        QApplication::processEvents();
        QVERIFY(!frame->pixelValueDialog());
        frame->sendCommand(301);
        QCOMPARE(shownAt(200, 200), QColor(187, 0, 0));
    }

    void greyImageShowsNoPlaneValues() {
        env->ws().image.colourImage = false;
        frame->refreshDisplay();
        QCOMPARE(std::filesystem::file_size(env->root() / "autosave" / "zavuzozud.bmp"), 437238u);
        frame->sendCommand(124);
        frame->pixelValueDialog()->showPoint(200, 200);
        QCOMPARE(field(1803), QString("0"));
        QCOMPARE(field(1804), QString("0"));
        QCOMPARE(field(1805), QString("0"));
        QCOMPARE(field(1806), QString(" 40000"));
        click(1808);  // the views belong to the colour display: a grey image stays as it is
        QCOMPARE(qGray(shownAt(200, 200).rgb()), 156);
    }
};

QTEST_MAIN(ColourDisplayTest)
#include "colour_display_test.moc"
