/*
 * Draws at fixed pixel coordinates. The axis runs from (5, 5) down to (5, 213) and along to x 263,
 * ticks and bars come from the histogram module, and the Normal Stretch markers go in the strip
 * under the axis.
 */
#include "processing/ui/histogram_painter.h"

namespace vesperin::ui {

void paintHistogram(QPainter& p, const ImageHistogram& histogram) {
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(5, 5, 5, 213);
    p.drawLine(5, 213, 263, 213);
    for (const HistogramTick& t : histogramTicks()) p.drawLine(t.x, 213, t.x, t.bottom);
    const QPen bar(QColor(0, 0, 160), 1), cut(Qt::red, 1);
    for (const HistogramBar& b : histogramBars(histogram)) {
        // Empty bins draw nothing. Bars rise from y 210, three pixels above the axis, and capped
        // ones are red.
        if (b.height == 0) continue;
        p.setPen(b.capped ? cut : bar);
        p.drawLine(b.x, 210, b.x, 210 - b.height);
    }
}

void paintStretchMarkers(QPainter& p, int blackX, int whiteX) {
    // The strip is cleared to the background first, so markers from an earlier call disappear.
    p.fillRect(QRect(QPoint(4, 219), QPoint(268, 232)), p.background());
    p.setPen(QPen(Qt::black, 1));
    for (int x : {blackX, whiteX}) {
        p.drawLine(x, 230, x, 220);
        p.drawLine(x - 3, 224, x, 221);
        p.drawLine(x, 221, x + 3, 224);
    }
}

}  // namespace vesperin::ui
