/*
 * A self-deleting histogram window that recomputes the image histogram from the workspace on every
 * paint. It draws the bars and, to their right, the histogram's text listing, so it shows the
 * current image each time it repaints.
 */
#include "processing/ui/hist_dialog.h"

#include <QPainter>

#include "processing/ui/dialog_support.h"
#include "processing/ui/histogram_painter.h"

namespace vesperin::ui {

THistDialog::THistDialog(Workspace& ws, QWidget* parent) : QDialog(parent), ws_(ws) {
    setObjectName("HistogramOfCurrentImage");
    setWindowTitle("Histogram of Current Image");
    // Deleted on close; the command's QPointer then reads null, which lets a new window open.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(400, 270);
    connect(makeButton(this, 101, "Close", QRect(60, 232, 80, 28)), &QPushButton::clicked, this, &QDialog::close);
    connect(makeButton(this, 9, "Help", QRect(160, 232, 80, 28)), &QPushButton::clicked, this, [this] {
        showHelpBox(ws_.platform.messenger, kHistogramHelpCaption, kHistogramHelpText);
    });
}

QString THistDialog::listText() const { return QString::fromStdString(histogramListText(imageHistogram(ws_))); }

void THistDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintHistogram(p, imageHistogram(ws_));
    p.setPen(Qt::black);
    p.setFont(QFont("Monospace", 8));
    p.drawText(QRect(278, 5, 118, 220), Qt::AlignLeft | Qt::AlignTop, listText());
}

}  // namespace vesperin::ui
