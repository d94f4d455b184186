#pragma once
// TZAVUZOZUDWindow: the scrolling view of the display bitmap, one to one or
// fitted to the window, with the guide-star cross and the background margins.

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <functional>

#include "workspace/workspace.h"

namespace vesperin::ui {

class TZAVUZOZUDWindow : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TZAVUZOZUDWindow(Workspace& ws, QWidget* parent = nullptr);

    void setBitmap(const QImage& bitmap);
    const QImage& bitmap() const { return bitmap_; }
    bool hasBitmap() const { return !bitmap_.isNull(); }

    bool fitToWindow() const { return fitToWindow_; }
    void setFitToWindow(bool on) { fitToWindow_ = on; }

    void setGuideCross(bool shown, QPoint at) {
        crossShown_ = shown;
        cross_ = at;
        viewport()->update();
    }

    // Scroll ranges from the bitmap and client sizes, back to the origin, repaint.
    void updateScroller();
    // The image position under a point of the view (the scroll offset added).
    QPoint imagePosition(QPoint viewPoint) const;
    // Where a place of the image is drawn in the viewport (scrolled, or fitted to the window).
    QPoint viewPosition(QPoint imagePoint) const;

    std::function<void(int x, int y)> onLeftRelease;
    std::function<void(int x, int y)> onMouseMove;
    std::function<void()> onPainted;
    std::function<void()> onRebuild;  // `refresh display`, when the paint finds it needed

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QColor backgroundColour();

    Workspace& ws_;
    QImage bitmap_;
    bool fitToWindow_ = false;
    bool crossShown_ = false;
    QPoint cross_;
    QColor brush_;
};

}  // namespace vesperin::ui
