#pragma once
// Draws the image histogram as the histogram window and the Normal Stretch
// dialog show it: the axis, the tick marks and one bar per bin, cut bars in red.

#include <QPainter>

#include "processing/histogram.h"

namespace vesperin::ui {

void paintHistogram(QPainter& painter, const ImageHistogram& histogram);
// The two markers of the Normal Stretch dialog under the axis.
void paintStretchMarkers(QPainter& painter, int blackX, int whiteX);

}  // namespace vesperin::ui
