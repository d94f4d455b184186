/*
 * A fixed-size dialog that shows and edits a BalanceDialogModel: one column per colour with a
 * histogram panel, and read-only edits with scroll bars for start, minimum and maximum, then a
 * saturation edit and bar. Every bar's callback hands its action to the model, refreshes all edits
 * and thumbs from the model through show, and returns the model's thumb for that bar. The tallest
 * bin over all channels is found once at construction and used for every panel. Apply and Cancel
 * only accept or reject the dialog.
 */
#include "processing/ui/balance_dialog.h"

#include <QPainter>

#include "processing/ui/dialog_support.h"

namespace vesperin::ui {

namespace {

// The column order: index i picks the panel, the caption and the balance_ids entries for that
// channel.
constexpr std::array<BalanceChannel, 3> kColumns{BalanceChannel::Red, BalanceChannel::Green, BalanceChannel::Blue};
// Panels start at x 70, 230 and 390, leaving 10 pixels between them.
constexpr int kColumnLeft = 70, kColumnStep = 160, kColumnWidth = 150;
constexpr int kPanelTop = 28, kPanelHeight = 110, kBarsHeight = 90;

QRect panelOf(std::size_t column) {
    return QRect(kColumnLeft + static_cast<int>(column) * kColumnStep, kPanelTop, kColumnWidth, kPanelHeight);
}

// Blue leaves the switch and takes the final return.
QColor colourOf(BalanceChannel c) {
    switch (c) {
        case BalanceChannel::Red:
            return QColor(200, 30, 30);
        case BalanceChannel::Green:
            return QColor(20, 150, 40);
        case BalanceChannel::Blue:
            break;
    }
    return QColor(30, 60, 210);
}

// The values change only through the bars.
QLineEdit* valueEdit(QWidget* parent, int id, QRect geometry) {
    QLineEdit* e = makeEdit(parent, id, QString(), geometry);
    e->setReadOnly(true);
    return e;
}

}  // namespace

TBalanceDialog::TBalanceDialog(BalanceDialogModel& model, const ChannelHistograms& histograms, Messenger& messenger,
                               QWidget* parent)
    : QDialog(parent), model_(model), histograms_(histograms), tallest_(tallestBin(histograms)) {
    using namespace balance_ids;
    setObjectName("ColourStartingBalance");
    setWindowTitle("Colour Starting Balance");
    setFixedSize(560, 330);
    const char* captions[] = {"Red", "Green", "Blue"};
    const int rows[] = {150, 180, 210};
    makeStatic(this, "Start", QRect(10, rows[0], 55, 20));
    makeStatic(this, "Min", QRect(10, rows[1], 55, 20));
    makeStatic(this, "Max", QRect(10, rows[2], 55, 20));
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        const BalanceChannel c = kColumns[i];
        const int x = panelOf(i).left();
        makeStatic(this, captions[i], QRect(x, 6, kColumnWidth, 18))->setAlignment(Qt::AlignHCenter);
        Column& col = columns_[i];
        col.start = valueEdit(this, kStartEdits[i], QRect(x, rows[0], 44, 22));
        col.minimum = valueEdit(this, kMinimumEdits[i], QRect(x, rows[1], 44, 22));
        col.maximum = valueEdit(this, kMaximumEdits[i], QRect(x, rows[2], 44, 22));
        // The bar sits right of the 44-pixel edit and takes the remaining 100 pixels of the
        // column.
        const int barX = x + 50, barWidth = kColumnWidth - 50;
        col.startBar =
            makeScrollBar(this, kStartBars[i], Qt::Horizontal, kStartBarRange.minimum, kStartBarRange.maximum,
                          model_.startThumb(c), QRect(barX, rows[0] + 2, barWidth, 18), [this, c](ScrollAction a) {
                              // The channel is captured by value, so each column's three callbacks
                              // act on their own channel.
                              model_.scrollStart(c, a);
                              show();
                              return model_.startThumb(c);
                          });
        col.minimumBar =
            makeScrollBar(this, kMinimumBars[i], Qt::Horizontal, kLevelBarRange.minimum, kLevelBarRange.maximum,
                          model_.minimumThumb(c), QRect(barX, rows[1] + 2, barWidth, 18), [this, c](ScrollAction a) {
                              model_.scrollMinimum(c, a);
                              show();
                              return model_.minimumThumb(c);
                          });
        col.maximumBar =
            makeScrollBar(this, kMaximumBars[i], Qt::Horizontal, kLevelBarRange.minimum, kLevelBarRange.maximum,
                          model_.maximumThumb(c), QRect(barX, rows[2] + 2, barWidth, 18), [this, c](ScrollAction a) {
                              model_.scrollMaximum(c, a);
                              show();
                              return model_.maximumThumb(c);
                          });
    }
    makeStatic(this, "Saturation Factor", QRect(10, 252, 120, 20));
    saturation_ = valueEdit(this, kSaturationEdit, QRect(kColumnLeft + 60, 250, 44, 22));
    saturationBar_ =
        makeScrollBar(this, kSaturationBar, Qt::Horizontal, kSaturationBarRange.minimum, kSaturationBarRange.maximum,
                      model_.saturationThumb(), QRect(kColumnLeft + 110, 252, 150, 18), [this](ScrollAction a) {
                          model_.scrollSaturation(a);
                          show();
                          return model_.saturationThumb();
                      });
    saturationBar_->setPageStep(1);
    connect(makeButton(this, kApply, "Apply", QRect(10, 292, 80, 28)), &QPushButton::clicked, this, &QDialog::accept);
    connect(makeButton(this, kCancel, "Cancel", QRect(100, 292, 80, 28)), &QPushButton::clicked, this,
            &QDialog::reject);
    // The Messenger is captured by reference and must outlive the dialog.
    connect(makeButton(this, kHelp, "Help", QRect(190, 292, 80, 28)), &QPushButton::clicked, this,
            [&messenger] { showHelpBox(messenger, BalanceDialogModel::kHelpCaption, BalanceDialogModel::kHelpText); });
    // This class's own show, which hides QDialog::show, only fills the edits and bars from the
    // model; it doesn't open the window.
    show();
}

// The final update schedules a repaint so the minimum and maximum markers follow the model.
void TBalanceDialog::show() {
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        const ChannelBalance& b = model_.channel(kColumns[i]);
        Column& col = columns_[i];
        col.start->setText(QString::number(b.start));
        col.minimum->setText(QString::number(b.minimum));
        col.maximum->setText(QString::number(b.maximum));
        col.startBar->setValue(model_.startThumb(kColumns[i]));
        col.minimumBar->setValue(model_.minimumThumb(kColumns[i]));
        col.maximumBar->setValue(model_.maximumThumb(kColumns[i]));
    }
    saturation_->setText(QString::number(model_.saturation()));
    saturationBar_->setValue(model_.saturationThumb());
    update();
}

void TBalanceDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (std::size_t i = 0; i < kColumns.size(); ++i) paintChannel(p, kColumns[i], panelOf(i));
}

// The channel's bars on a white ground, one pixel a bin, with its minimum and
// maximum marked under the axis.
void TBalanceDialog::paintChannel(QPainter& p, BalanceChannel channel, const QRect& panel) {
    // The bins are centred in the 150-pixel panel, one pixel each.
    const int left = panel.left() + (panel.width() - kChannelHistogramBins) / 2;
    // The axis lies 94 pixels below the panel top, leaving 90 for the bars and 4 above them.
    const int axis = panel.top() + 4 + kBarsHeight;
    p.fillRect(QRect(panel.left(), panel.top(), panel.width(), axis - panel.top() + 1), Qt::white);
    p.setPen(QPen(Qt::gray, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(panel.left(), panel.top(), panel.width() - 1, axis - panel.top() + 1));
    p.setPen(QPen(colourOf(channel), 1));
    // The same tallest_ is passed for all three channels, so each is scaled against one count.
    const auto heights = channelHistogramHeights(histograms_[planeOf(channel)], tallest_, kBarsHeight);
    for (int b = 0; b < kChannelHistogramBins; ++b) {
        const int h = heights[static_cast<std::size_t>(b)];
        // A bar of height h covers the h pixels from the axis up; empty bins draw nothing.
        if (h > 0) p.drawLine(left + b, axis, left + b, axis - h + 1);
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    for (int bin : {model_.minimumBin(channel), model_.maximumBin(channel)}) {
        const int x = left + bin;
        // A filled triangle pointing up at the bin, its tip 3 pixels below the axis and its base 8
        // pixels wide at axis + 10.
        const QPoint marker[] = {{x, axis + 3}, {x - 4, axis + 10}, {x + 4, axis + 10}};
        p.drawPolygon(marker, 3);
    }
}

}  // namespace vesperin::ui
