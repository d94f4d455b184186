/*
 * Shows a guiding run in a non-modal window in one of two layouts: the guider camera's, with its
 * picture and star fields, or the main camera's, with the guiding frame. The run uses it as its
 * view: frameTaken refreshes the picture, passDone and setCaption redraw, and stopRequested
 * processes pending events and reports whether Stop or closing the window set the stop flag, which
 * also clears the run's active flag in the workspace. All painting goes through a Canvas behind
 * the controls and draws the picture, the movement plot and the error graph from the workspace's
 * guiding state; the figures are read again from that state on each redraw.
 */
#include "guiding/ui/guiding_display.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <functional>
#include <map>
#include <vector>

#include "guiding/error_graph.h"
#include "guiding/guiding_display_ids.h"
#include "guiding/guiding_frame_picture.h"
#include "guiding/movement_plot.h"
#include "processing/ui/dialog_support.h"

namespace vesperin::ui {

namespace {

using namespace gd_id;

// Where each kind puts its parts. The picture, the plot and the fields keep
// the places they have always had; the figures and the graph sit below them.
struct Layout {
    QSize size;
    const char* title;
    // The square of the movement plot, whose centre stands for zero error.
    PlotSquare plot;
    QPoint picture;  // the guider bitmap or the guiding frame
    QRect stopButton;
    QPoint figures;  // top left of the RMS table
    GraphArea graph;
};

// The guider picture's top left, the same offset that star_pick.h gives for the guider frame in
// the guider dialog.
constexpr int kGuiderPictureX = 10, kGuiderPictureY = 45;
// The main layout's guiding frame; its "Guiding Frame" caption sits 22 pixels above it, at y = 44.
constexpr int kFrameX = 75, kFrameY = 66;

// clang-format off
const Layout kGuiderLayout{QSize(740, 680), "AutoGuider Camera Guiding", kGuiderMovementPlot,
                           QPoint(kGuiderPictureX, kGuiderPictureY), QRect(10, 350, 120, 30), QPoint(150, 346),
                           GraphArea{60, 460, 640, 170}};
const Layout kMainLayout{QSize(520, 570), "Guiding Info", kGuidingInfoMovementPlot, QPoint(kFrameX, kFrameY),
                         QRect(75, 206, 128, 30), QPoint(10, 246), GraphArea{60, 386, 430, 150}};
// clang-format on

// The RMS table's columns: RA, Dec, Total.
constexpr int kFigureColumn0 = 150, kFigureColumnStep = 70, kFigureWidth = 64;

// The two axes of the graph, and the colours both the lines and the legend use.
const QColor kXColour(200, 40, 40);
const QColor kYColour(30, 90, 210);

// Error figures are shown with two decimals; for example 0.347 becomes "0.35".
QString pixels(double v) { return QString::number(v, 'f', 2); }

}  // namespace

struct GuidingDisplay::Impl {
    Impl(GuidingDisplayKind k, AppContext& app) : kind(k), ws(app.workspace()) {}

    GuidingDisplayKind kind;
    Workspace& ws;
    // The layout is chosen from the kind, which never changes after construction, so every call
    // gives the same layout.
    const Layout& layout() const { return kind == GuidingDisplayKind::Guider ? kGuiderLayout : kMainLayout; }

    // Set by stop, cleared by openGuidingInfo, and read by stopRequested.
    bool stop = false;
    QImage picture;  // the guider bitmap as loaded, or the guiding frame (made once, refilled per frame)
    QLabel* status = nullptr;
    std::map<int, QLabel*> fields;
    // Kept between paints so its storage can be reused for each axis's line.
    std::vector<PixelPoint> line;  // reused for each graph line
};

namespace {

// The painting surface behind the controls; it asks its display what to draw.
class Canvas : public QWidget {
public:
    // The canvas lets mouse events through, so it catches none of the clicks meant for the dialog.
    Canvas(QWidget* parent, std::function<void(QPainter&)> paint) : QWidget(parent), paint_(std::move(paint)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paint_(p);
    }

private:
    std::function<void(QPainter&)> paint_;
};

// Draws the title, the white square, axes through the centre, and tick marks every
// kPlotTickSpacing pixels outward. The scale text is placed so that its '0' is centred under the
// centre: textLeft is the centre x, minus the width of the text before the '0', minus half the
// width of a '0'.
void drawMovementPlot(QPainter& p, const PlotSquare& sq, GuideError error) {
    const PixelPoint c = sq.centre();
    p.setPen(Qt::black);
    p.drawText(QRect(sq.left - 20, sq.top - 20, sq.right - sq.left + 40, 16), Qt::AlignCenter, kMovementPlotTitle);
    p.fillRect(QRect(QPoint(sq.left, sq.top), QPoint(sq.right, sq.bottom)), Qt::white);
    p.drawRect(QRect(QPoint(sq.left, sq.top), QPoint(sq.right, sq.bottom)));
    p.setPen(Qt::darkGray);
    p.drawLine(sq.left, c.y, sq.right, c.y);
    p.drawLine(c.x, sq.top, c.x, sq.bottom);
    const int half = kPlotTickLength / 2;
    // Only the left edge bounds the loop; the same distance d is used on the right and vertically,
    // so the ticks on all four sides reach as far as on the left.
    for (int d = kPlotTickSpacing; c.x - d >= sq.left; d += kPlotTickSpacing) {
        for (int x : {c.x - d, c.x + d}) p.drawLine(x, c.y - half, x, c.y + half);
        for (int y : {c.y - d, c.y + d}) p.drawLine(c.x - half, y, c.x + half, y);
    }
    // The scale's "0" stands under the centre; "-5" and "+5" fall at the edges.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(9);
    p.setFont(mono);
    const QFontMetrics fm(mono);
    const int zeroAt = QString(kMovementPlotScale).indexOf('0');
    const int textLeft =
        c.x - fm.horizontalAdvance(QString(kMovementPlotScale).left(zeroAt)) - fm.horizontalAdvance('0') / 2;
    p.setPen(Qt::black);
    p.drawText(textLeft, sq.bottom + 4 + fm.ascent(), kMovementPlotScale);
    const std::optional<PixelPoint> at = movementCross(sq, error);
    // With no point from movementCross, only the empty plot and its scale are drawn.
    if (!at) return;
    p.setPen(QPen(Qt::red, 2));
    const int arm = kPlotCrossSize / 2;
    p.drawLine(at->x - arm, at->y, at->x + arm, at->y);
    p.drawLine(at->x, at->y - arm, at->x, at->y + arm);
}

}  // namespace

GuidingDisplay::GuidingDisplay(GuidingDisplayKind kind, AppContext& app, QWidget* parent)
    : QDialog(parent), impl_(new Impl(kind, app)) {
    const Layout& l = impl_->layout();
    const bool guider = kind == GuidingDisplayKind::Guider;
    // The object name tells the two kinds apart.
    setObjectName(guider ? "TGInfoDialog" : "TInfoDialog");
    setWindowTitle(l.title);
    setFixedSize(l.size);
    setModal(false);

    // The canvas covers the whole dialog and is lowered beneath every control, so the controls
    // appear over what it paints.
    auto* canvas = new Canvas(this, [this](QPainter& p) { paint(p); });
    canvas->setGeometry(rect());
    canvas->lower();

    impl_->status = makeStatic(this, l.title, QRect(10, 8, guider ? 500 : 400, 22));
    impl_->status->setObjectName(QStringLiteral("id%1").arg(kStatusCaption));
    QFont bold = impl_->status->font();
    bold.setBold(true);
    impl_->status->setFont(bold);

    if (guider) {
        struct Place {
            int id;
            const char* caption;
        } places[] = {{kStarX, "x"},
                      {kStarY, "y"},
                      {kErrorX, "dx"},
                      {kErrorY, "dy"},
                      {kSlewTimeX, "Slew time x axis"},
                      {kSlewTimeY, "Slew time y axis"},
                      {kAoX, "AO x pos"},
                      {kAoY, "AO y pos"},
                      {kAoMovingMount, "moving mount"}};
        // Nine fields 24 pixels apart from y = 178; the last one, moving mount, is at 178 + 8 * 24
        // = 370.
        int y = 178;
        for (const Place& pl : places) {
            makeStatic(this, pl.caption, QRect(524, y, 120, 20));
            impl_->fields[pl.id] = makeField(this, pl.id, QRect(648, y, 80, 20));
            y += 24;
        }
    } else {
        makeStatic(this, "Guiding Frame", QRect(kFrameX, kFrameY - 22, 128, 20))->setAlignment(Qt::AlignCenter);
        // The main layout's picture is a kFocusSize square in 8-bit grey, black until the first
        // frame refills it.
        impl_->picture = QImage(kFocusSize, kFocusSize, QImage::Format_Grayscale8);
        impl_->picture.fill(0);
    }

    QPushButton* stopButton = makeButton(this, kStopGuiding, "Stop Guiding", l.stopButton);
    connect(stopButton, &QPushButton::clicked, this, [this] { stop(); });
    // Closing the window stops the run too: nothing would show it otherwise.
    connect(this, &QDialog::rejected, this, [this] { stop(); });

    // The figures: RMS over the last passes and the whole run, the peak.
    const QPoint f = l.figures;
    makeStatic(this, "RMS error (pixels)", QRect(f.x(), f.y(), 150, 20));
    const char* columns[] = {"RA", "Dec", "Total"};
    // Row r of the table is at figures.y + 24 * r; row 0 holds the column headings.
    auto column = [&f](int i, int row) {
        return QRect(f.x() + kFigureColumn0 + i * kFigureColumnStep, f.y() + row * 24, kFigureWidth, 20);
    };
    for (int i = 0; i < 3; ++i) makeStatic(this, columns[i], column(i, 0))->setAlignment(Qt::AlignCenter);
    const int rows[2][3] = {{kRmsRecentRa, kRmsRecentDec, kRmsRecentTotal},
                            {kRmsWholeRa, kRmsWholeDec, kRmsWholeTotal}};
    const char* rowCaptions[] = {"Last 50 passes", "Whole run"};
    for (int r = 0; r < 2; ++r) {
        makeStatic(this, rowCaptions[r], QRect(f.x(), f.y() + (r + 1) * 24, 146, 20));
        for (int i = 0; i < 3; ++i) impl_->fields[rows[r][i]] = makeField(this, rows[r][i], column(i, r + 1));
    }
    // y + 72 is row 3, below the two RMS rows, where the peak and the pass count share the
    // columns.
    makeStatic(this, "Peak error", QRect(f.x(), f.y() + 72, 146, 20));
    impl_->fields[kPeakError] = makeField(this, kPeakError, column(0, 3));
    makeStatic(this, "Passes", column(1, 3))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    impl_->fields[kPassCount] = makeField(this, kPassCount, column(2, 3));

    // Fills the figures once, so they show current values before the first frame or pass.
    showFigures();
}

// impl_ is a raw owning pointer, deleted only here.
GuidingDisplay::~GuidingDisplay() { delete impl_; }

// The caption goes to both the window title and the bold status line, then everything is redrawn.
void GuidingDisplay::setCaption(const std::string& caption) {
    const QString text = QString::fromStdString(caption);
    setWindowTitle(text);
    impl_->status->setText(text);
    redraw();
}

// For the guider kind the picture is the guider bitmap file read again; for the main kind the
// frame is converted in place into the existing image's bits, using its bytes per line as the
// stride.
void GuidingDisplay::frameTaken() {
    Workspace& ws = impl_->ws;
    if (impl_->kind == GuidingDisplayKind::Guider) {
        QImage image;
        // A missing bitmap leaves the picture as it was.
        if (image.load(QString::fromStdString(ws.platform.paths.map(kGuiderBitmapFile).string()), "BMP"))
            impl_->picture = image;
    } else {
        // The focus exposure leaves the 128 x 128 guiding frame at the start of the raw frame buffer.
        guidingFramePicture(ws.images.rawFrameBuffer.data(), impl_->picture.bits(),
                            static_cast<std::size_t>(impl_->picture.bytesPerLine()));
    }
    redraw();
}

// The report itself is not read: the figures and graph come from the workspace's guiding state.
void GuidingDisplay::passDone(const GuidePassReport&) { redraw(); }

void GuidingDisplay::openGuidingInfo() {
    // The flag is cleared so that a display stopped in an earlier run does not stop the new one at
    // once.
    impl_->stop = false;
    show();
    raise();
}

// Hiding does not emit rejected, so closing the display this way does not set the stop flag.
void GuidingDisplay::closeGuidingInfo() { hide(); }

bool GuidingDisplay::stopRequested() {
    // Pending events are handled first, so a Stop click or a close waiting in the queue sets the
    // flag before it is read.
    QCoreApplication::processEvents();
    return impl_->stop;
}

// Clears only the active flag that belongs to this display's kind: guider guiding or main guiding.
void GuidingDisplay::stop() {
    impl_->stop = true;
    GuidingState& g = impl_->ws.guiding;
    if (impl_->kind == GuidingDisplayKind::Guider)
        g.guiderGuidingActive = false;
    else
        g.guidingActive = false;
    redraw();
}

void GuidingDisplay::redraw() {
    showFigures();
    // The figures are updated even while hidden; painting happens only when the window is visible.
    if (isVisible()) repaint();
}

void GuidingDisplay::showFigures() {
    const Workspace& ws = impl_->ws;
    const GuidingState& g = ws.guiding;
    auto set = [this](int id, const QString& text) {
        // Ids with no field are skipped, so the main layout, which lacks the star and AO fields,
        // ignores them.
        if (auto it = impl_->fields.find(id); it != impl_->fields.end()) it->second->setText(text);
    };
    if (impl_->kind == GuidingDisplayKind::Guider) {
        set(kStarX, QString::number(g.measured.x));
        set(kStarY, QString::number(g.measured.y));
        set(kErrorX, QString::number(g.error.dx));
        set(kErrorY, QString::number(g.error.dy));
        set(kSlewTimeX, QString::number(g.slewTimeX));
        set(kSlewTimeY, QString::number(g.slewTimeY));
        set(kAoX, QString::number(ws.telescope.ao.x));
        set(kAoY, QString::number(ws.telescope.ao.y));
        set(kAoMovingMount, QString(QChar(ws.telescope.ao.lastBumpLetter)));
    }
    const RmsFigures recent = g.stats.recent(), whole = g.stats.whole();
    set(kRmsRecentRa, pixels(recent.ra));
    set(kRmsRecentDec, pixels(recent.dec));
    set(kRmsRecentTotal, pixels(recent.total));
    set(kRmsWholeRa, pixels(whole.ra));
    set(kRmsWholeDec, pixels(whole.dec));
    set(kRmsWholeTotal, pixels(whole.total));
    set(kPeakError, pixels(g.stats.peak()));
    set(kPassCount, QString::number(whole.passes));
}

void GuidingDisplay::paint(QPainter& p) {
    const Workspace& ws = impl_->ws;
    const Layout& l = impl_->layout();
    const bool guider = impl_->kind == GuidingDisplayKind::Guider;
    if (guider) {
        // The guider picture's area is filled black at the full guider size, so a missing or
        // smaller bitmap leaves black around it.
        const QRect area(l.picture, QSize(kGuiderWidth, kGuiderHeight));
        p.fillRect(area, Qt::black);
        if (!impl_->picture.isNull()) p.drawImage(l.picture, impl_->picture);
        const GuideStarState& star = ws.guideStar;
        if (star.guiderStarPicked) {
            const QPoint c = l.picture + QPoint(star.guiderStarX, star.guiderStarY);
            // Clipped to the picture's area, so the cross of a star near an edge does not spread
            // over the rest of the window.
            p.setClipRect(area);
            drawStarCross(p, c, 20);
            p.setClipping(false);
        }
    } else {
        p.drawImage(l.picture, impl_->picture);
        p.setPen(Qt::gray);
        // A grey border one pixel outside the frame: with kFrameX = 75 it runs from x = 74 to x =
        // 75 + kFocusSize.
        p.drawRect(QRect(l.picture - QPoint(1, 1), QSize(kFocusSize + 1, kFocusSize + 1)));
    }
    drawMovementPlot(p, l.plot, ws.guiding.error);
    paintGraph(p);
}

void GuidingDisplay::paintGraph(QPainter& p) {
    const auto& history = impl_->ws.guiding.stats.history();
    const GraphArea a = impl_->layout().graph;
    const QRect box(a.left, a.top, a.width, a.height);
    // The vertical range and time span of the graph come from the history, so its labels change as
    // the history changes.
    const GraphScale scale = errorGraphScale(history);
    p.setFont(font());
    p.fillRect(box, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(box);
    // Dashed lines at the middle and the quarters; for the guider graph (top 460, height 170) they
    // fall at 545, 502 and 587.
    const int middle = a.top + a.height / 2;
    p.setPen(QPen(Qt::lightGray, 1, Qt::DashLine));
    p.drawLine(a.left, middle, a.left + a.width, middle);
    p.drawLine(a.left, a.top + a.height / 4, a.left + a.width, a.top + a.height / 4);
    p.drawLine(a.left, a.top + 3 * a.height / 4, a.left + a.width, a.top + 3 * a.height / 4);

    // The pixel scale on the left, the time along the bottom.
    p.setPen(Qt::black);
    const QFontMetrics fm(font());
    auto leftLabel = [&](int y, const QString& t) {
        p.drawText(QRect(a.left - 48, y - 8, 44, 16), Qt::AlignRight | Qt::AlignVCenter, t);
    };
    leftLabel(a.top + 6, "+" + QString::number(scale.rangePx));
    leftLabel(middle, "0");
    leftLabel(a.top + a.height - 6, "-" + QString::number(scale.rangePx));
    p.save();
    // The "pixels" label is drawn rotated a quarter turn, reading upward, left of the scale
    // numbers.
    p.translate(a.left - 44, middle);
    p.rotate(-90);
    p.drawText(QRect(-40, -14, 80, 14), Qt::AlignCenter, "pixels");
    p.restore();
    const int below = a.top + a.height + 2;
    p.drawText(QRect(a.left - 20, below, 80, 16), Qt::AlignLeft, "-" + QString::number(scale.spanS) + " s");
    p.drawText(QRect(a.left + a.width - 60, below, 60, 16), Qt::AlignRight, "now");
    p.drawText(QRect(a.left, below, a.width, 16), Qt::AlignHCenter, "time");

    // The legend above the graph's right end.
    int x = a.left + a.width - 200;
    const int y = a.top - 10;
    for (auto [colour, caption] : {std::pair{kXColour, "dx (RA / x)"}, std::pair{kYColour, "dy (Dec / y)"}}) {
        p.setPen(QPen(colour, 2));
        p.drawLine(x, y, x + 18, y);
        p.setPen(Qt::black);
        p.drawText(x + 22, y + fm.ascent() / 2 - 1, caption);
        x += 100;
    }
    p.drawText(a.left, a.top - 6, "Guide error");

    // Clipped one pixel inside the box, so the error lines never draw over its border.
    p.setClipRect(box.adjusted(1, 1, -1, -1));
    for (auto [axis, colour] : {std::pair{GraphAxis::X, kXColour}, std::pair{GraphAxis::Y, kYColour}}) {
        errorGraphLine(history, scale, a, axis, impl_->line);
        p.setPen(QPen(colour, 1.5));
        // Consecutive points are joined by segments; a line of a single point gets a dot instead,
        // and an empty line draws nothing.
        for (std::size_t i = 1; i < impl_->line.size(); ++i)
            p.drawLine(impl_->line[i - 1].x, impl_->line[i - 1].y, impl_->line[i].x, impl_->line[i].y);
        if (impl_->line.size() == 1) p.drawPoint(impl_->line[0].x, impl_->line[0].y);
    }
    p.setClipping(false);
}

}  // namespace vesperin::ui
