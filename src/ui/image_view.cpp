/*
 * Shows the display bitmap in a scroll area, either stretched to the viewport (fitToWindow_) or
 * laid out by ViewZoom with scroll bars whose values are the view offset. layout() gives the size
 * and scale used by painting, the scroll ranges and the conversions between view and image points.
 * A zoom step records the image point at the middle of the view in zoomCentre_ and scrolls it back
 * there; updateScroller drops that point and returns to the origin. Painting also triggers the
 * rebuild the workspace asks for and stores the display black level.
 */
#include "ui/image_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <algorithm>

#include "core/background_level.h"

namespace vesperin::ui {

TZAVUZOZUDWindow::TZAVUZOZUDWindow(Workspace& ws, QWidget* parent) : QAbstractScrollArea(parent), ws_(ws) {
    setObjectName("TZAVUZOZUDWindow");
    // Scroll bars only where the image is larger than the window.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Read once here; paintEvent reads it again when the settings mark the colour as changed.
    brush_ = backgroundColour();
}

QColor TZAVUZOZUDWindow::backgroundColour() {
    const Rgb& c = ws_.settings.backgroundColour;
    return QColor(c.red, c.green, c.blue);
}

void TZAVUZOZUDWindow::setBitmap(const QImage& bitmap) {
    // Only stores and repaints; the scroll ranges follow only after updateScroller, a zoom step or
    // a resize.
    bitmap_ = bitmap;
    viewport()->update();
}

ViewLayout TZAVUZOZUDWindow::layout() const {
    const QSize client = viewport()->size();
    // A null bitmap gives a default ViewLayout; paintEvent checks isNull before using one.
    if (bitmap_.isNull()) return {};
    if (fitToWindow_) {
        ViewLayout l;
        l.width = client.width();
        l.height = client.height();
        // Fit mode fills the viewport and reports the horizontal scale alone: a 400-pixel wide
        // image in an 800-pixel viewport gives 2.0, whatever the height ratio.
        l.scale = static_cast<double>(client.width()) / bitmap_.width();
        return l;
    }
    return zoom_.layout(bitmap_.width(), bitmap_.height(), client.width(), client.height());
}

QString TZAVUZOZUDWindow::zoomCaption() const {
    if (fitToWindow_) return "fit to window";
    return QString::fromStdString(zoom_.caption(layout()));
}

void TZAVUZOZUDWindow::setScrollRanges() {
    const QSize client = viewport()->size();
    const ViewLayout l = layout();
    // Fit mode needs no scrolling, so both ranges collapse to 0.
    horizontalScrollBar()->setRange(0, fitToWindow_ ? 0 : l.scrollX);
    verticalScrollBar()->setRange(0, fitToWindow_ ? 0 : l.scrollY);
    horizontalScrollBar()->setPageStep(client.width());
    verticalScrollBar()->setPageStep(client.height());
    // Single step is the whole part of the scale, at least 1: at scale 3 an arrow click moves one
    // image pixel, at 0.5 one view pixel.
    horizontalScrollBar()->setSingleStep(std::max(1, static_cast<int>(l.scale)));
    verticalScrollBar()->setSingleStep(std::max(1, static_cast<int>(l.scale)));
}

void TZAVUZOZUDWindow::updateScroller() {
    // Forgetting the centre makes a later resize return to the origin instead of keeping a middle.
    zoomCentre_.reset();
    setScrollRanges();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void TZAVUZOZUDWindow::changeZoom(void (ViewZoom::*change)()) {
    // The image point at the middle of the view stays there.
    const QSize client = viewport()->size();
    // Taken before the zoom changes, from the old layout and scroll values.
    zoomCentre_ = middleOfView(layout(), client.width(), client.height(), horizontalScrollBar()->value(),
                               verticalScrollBar()->value());
    // Any zoom step leaves fit mode, since zoom_ then sets the layout.
    fitToWindow_ = false;
    (zoom_.*change)();
    centreOnZoomCentre();
    if (onZoomChanged) onZoomChanged();
}

void TZAVUZOZUDWindow::centreOnZoomCentre() {
    // Ranges first, so the new scroll values are not clamped to the previous zoom's range.
    setScrollRanges();
    const QSize client = viewport()->size();
    int x = 0, y = 0;
    // Needs zoomCentre_ set; changeZoom sets it and resizeEvent checks it before calling.
    scrollToMiddle(layout(), *zoomCentre_, client.width(), client.height(), x, y);
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
    viewport()->update();
}

QPoint TZAVUZOZUDWindow::imagePosition(QPoint p) const {
    if (fitToWindow_ && !bitmap_.isNull()) {
        const QSize client = viewport()->size();
        // Each axis maps by its own ratio, and max(1, …) keeps an empty viewport from dividing by
        // zero: view x 400 in an 800-wide viewport on a 1600-wide image gives image x 800.
        return QPoint(p.x() * bitmap_.width() / std::max(1, client.width()),
                      p.y() * bitmap_.height() / std::max(1, client.height()));
    }
    int x = 0, y = 0;
    vesperin::imagePoint(layout(), p.x(), p.y(), horizontalScrollBar()->value(), verticalScrollBar()->value(), x, y);
    return QPoint(x, y);
}

QPoint TZAVUZOZUDWindow::viewPosition(QPoint imagePoint) const {
    if (fitToWindow_ && !bitmap_.isNull()) {
        const QSize client = viewport()->size();
        // The inverse of imagePosition's fit-mode mapping, with the same integer truncation.
        return QPoint(imagePoint.x() * client.width() / bitmap_.width(),
                      imagePoint.y() * client.height() / bitmap_.height());
    }
    int x = 0, y = 0;
    vesperin::viewPoint(layout(), imagePoint.x(), imagePoint.y(), horizontalScrollBar()->value(),
                        verticalScrollBar()->value(), x, y);
    return QPoint(x, y);
}

void TZAVUZOZUDWindow::paintEvent(QPaintEvent*) {
    if (ws_.image.displayNeedsRebuild) {
        // Cleared before onRebuild runs, so one request gives one rebuild even if a repaint
        // follows.
        ws_.image.displayNeedsRebuild = false;
        if (onRebuild) onRebuild();
    }
    if (ws_.settings.backgroundChanged) {  // the defaults dialog picked another colour
        brush_ = backgroundColour();
        ws_.settings.backgroundChanged = false;
    }
    QPainter p(viewport());
    const QRect client = viewport()->rect();
    // With WA_OpaquePaintEvent Qt does not clear the viewport first, so each branch covers the
    // whole client area.
    if (bitmap_.isNull()) {
        p.fillRect(client, brush_);
    } else if (fitToWindow_) {
        p.drawImage(client, bitmap_);
    } else {
        const ViewLayout l = layout();
        // The image rectangle in viewport coordinates: the layout's offset minus the scroll
        // position.
        const QRect image(l.left - horizontalScrollBar()->value(), l.top - verticalScrollBar()->value(), l.width,
                          l.height);
        // The margins around the image in the background colour.
        QRegion margins(client);
        margins -= QRegion(image);
        for (const QRect& r : margins) p.fillRect(r, brush_);
        // Enlarged pixels stay square blocks; a reduced image is smoothed.
        p.setRenderHint(QPainter::SmoothPixmapTransform, l.scale < 1.0);
        // At exactly 1:1 the image is drawn unscaled at its corner.
        if (l.scale == 1.0)
            p.drawImage(image.topLeft(), bitmap_);
        else
            p.drawImage(image, bitmap_);
    }
    if (crossShown_) {
        // The cross marks a place in the image: it moves with the scrolled, zoomed or fitted picture.
        const QPoint at = viewPosition(cross_);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(at.x(), at.y() - 20, at.x(), at.y() + 20);
        p.drawLine(at.x() - 20, at.y(), at.x() + 20, at.y());
    }
    p.end();
    // Stored on every paint, before onPainted runs, so that callback sees the new level.
    ws_.display.displayBlackLevel = backgroundLevel(ws_);
    if (onPainted) onPainted();
}

void TZAVUZOZUDWindow::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // One to one the view goes back to the origin; a zoomed view keeps its
    // middle (scroll bars coming or going resize it too).
    const bool zoomed = zoom_.fitting() || zoom_.stepScale() != 1.0;
    if (zoomed && zoomCentre_ && !fitToWindow_)
        centreOnZoomCentre();
    else if (!isMinimized())
        updateScroller();
    // Called after the scroll handling, so the callback sees the view's new scale.
    if (zoom_.fitting() && onZoomChanged) onZoomChanged();  // the fitted scale follows the window
}

void TZAVUZOZUDWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onLeftRelease) {
        // A click is reported on release, not on press, in image coordinates.
        QPoint at = imagePosition(event->position().toPoint());
        onLeftRelease(at.x(), at.y());
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void TZAVUZOZUDWindow::mouseMoveEvent(QMouseEvent* event) {
    if (onMouseMove) {
        QPoint at = imagePosition(event->position().toPoint());
        onMouseMove(at.x(), at.y());
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

// The deltas are not needed: paintEvent reads the scroll values itself, so a full repaint is
// enough.
void TZAVUZOZUDWindow::scrollContentsBy(int, int) { viewport()->update(); }

void TZAVUZOZUDWindow::leaveEvent(QEvent* event) {
    if (onMouseLeft) onMouseLeft();
    QAbstractScrollArea::leaveEvent(event);
}

}  // namespace vesperin::ui
