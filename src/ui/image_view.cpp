#include "ui/image_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "core/background_level.h"

namespace vesperin::ui {

TZAVUZOZUDWindow::TZAVUZOZUDWindow(Workspace& ws, QWidget* parent) : QAbstractScrollArea(parent), ws_(ws) {
    setObjectName("TZAVUZOZUDWindow");
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setRange(0, 200);
    verticalScrollBar()->setRange(0, 200);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    brush_ = backgroundColour();
}

QColor TZAVUZOZUDWindow::backgroundColour() {
    const Rgb& c = ws_.settings.backgroundColour;
    return QColor(c.red, c.green, c.blue);
}

void TZAVUZOZUDWindow::setBitmap(const QImage& bitmap) {
    bitmap_ = bitmap;
    viewport()->update();
}

void TZAVUZOZUDWindow::updateScroller() {
    const QSize client = viewport()->size();
    if (fitToWindow_ || bitmap_.isNull()) {
        horizontalScrollBar()->setRange(0, 0);
        verticalScrollBar()->setRange(0, 0);
    } else {
        horizontalScrollBar()->setRange(0, std::max(0, bitmap_.width() - client.width()));
        verticalScrollBar()->setRange(0, std::max(0, bitmap_.height() - client.height()));
    }
    horizontalScrollBar()->setPageStep(client.width());
    verticalScrollBar()->setPageStep(client.height());
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

QPoint TZAVUZOZUDWindow::imagePosition(QPoint p) const {
    return p + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QPoint TZAVUZOZUDWindow::viewPosition(QPoint imagePoint) const {
    if (fitToWindow_ && !bitmap_.isNull()) {
        const QSize client = viewport()->size();
        return QPoint(imagePoint.x() * client.width() / bitmap_.width(),
                      imagePoint.y() * client.height() / bitmap_.height());
    }
    return imagePoint - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TZAVUZOZUDWindow::paintEvent(QPaintEvent*) {
    if (ws_.image.displayNeedsRebuild) {
        ws_.image.displayNeedsRebuild = false;
        if (onRebuild) onRebuild();
    }
    if (ws_.settings.backgroundChanged) {  // the defaults dialog picked another colour
        brush_ = backgroundColour();
        ws_.settings.backgroundChanged = false;
    }
    QPainter p(viewport());
    const QRect client = viewport()->rect();
    if (bitmap_.isNull()) {
        p.fillRect(client, brush_);
    } else if (fitToWindow_) {
        p.drawImage(client, bitmap_);
    } else {
        const int sx = horizontalScrollBar()->value(), sy = verticalScrollBar()->value();
        p.drawImage(QPoint(-sx, -sy), bitmap_);
        const int right = bitmap_.width() - sx, bottom = bitmap_.height() - sy;
        if (right < client.width()) p.fillRect(QRect(right, 0, client.width() - right, client.height()), brush_);
        if (bottom < client.height()) p.fillRect(QRect(0, bottom, client.width(), client.height() - bottom), brush_);
    }
    if (crossShown_) {
        // The cross marks a place in the image: it moves with the scrolled or fitted picture.
        const QPoint at = viewPosition(cross_);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(at.x(), at.y() - 20, at.x(), at.y() + 20);
        p.drawLine(at.x() - 20, at.y(), at.x() + 20, at.y());
    }
    p.end();
    ws_.display.displayBlackLevel = backgroundLevel(ws_);
    if (onPainted) onPainted();
}

void TZAVUZOZUDWindow::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (!isMinimized()) updateScroller();
}

void TZAVUZOZUDWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && onLeftRelease) {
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

void TZAVUZOZUDWindow::scrollContentsBy(int, int) { viewport()->update(); }

}  // namespace vesperin::ui
