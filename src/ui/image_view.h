#pragma once
// TZAVUZOZUDWindow: the scrolling view of the display bitmap, one to one,
// zoomed, fitted keeping its aspect, or stretched over the window ("Fit to
// window"), with the guide-star cross and the background margins. The layout
// rules are ViewZoom's.

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <functional>
#include <optional>

#include "core/view_zoom.h"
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

    // The zoom commands; each leaves "Fit to window" and keeps the point at
    // the middle of the view where it was.
    void zoomIn() { changeZoom(&ViewZoom::zoomIn); }
    void zoomOut() { changeZoom(&ViewZoom::zoomOut); }
    void actualSize() { changeZoom(&ViewZoom::actualSize); }
    void fitKeepingAspect() { changeZoom(&ViewZoom::fitKeepingAspect); }
    const ViewZoom& zoom() const { return zoom_; }
    // Where the image lies in the viewport now (a stretched fit has its own scales).
    ViewLayout layout() const;
    // "100%", "fit 78%", or "fit to window".
    QString zoomCaption() const;

    void setGuideCross(bool shown, QPoint at) {
        crossShown_ = shown;
        cross_ = at;
        viewport()->update();
    }
    bool guideCrossShown() const { return crossShown_; }
    QPoint guideCross() const { return cross_; }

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
    std::function<void()> onZoomChanged;
    std::function<void()> onMouseLeft;  // the pointer left the image

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor backgroundColour();
    void changeZoom(void (ViewZoom::*change)());
    void setScrollRanges();
    void centreOnZoomCentre();

    Workspace& ws_;
    QImage bitmap_;
    bool fitToWindow_ = false;
    ViewZoom zoom_;
    std::optional<ImagePlace> zoomCentre_;  // the image point a zoom keeps in the middle
    bool crossShown_ = false;
    QPoint cross_;
    QColor brush_;
};

}  // namespace vesperin::ui
