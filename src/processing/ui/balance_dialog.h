#pragma once
// "Colour Starting Balance" (resource 10): start, minimum and maximum of each
// colour channel over its histogram, and the colour saturation factor.

#include <QDialog>
#include <array>

#include "core/platform.h"
#include "processing/colour_dialog_models.h"
#include "processing/colour_histogram.h"

class QLineEdit;
class QScrollBar;

namespace vesperin::ui {

// The dialog's control ids; the arrays run over the columns red, green, blue.
namespace balance_ids {
inline constexpr int kApply = 1;
inline constexpr int kCancel = 2;
inline constexpr int kHelp = 9;
inline constexpr std::array<int, 3> kStartBars{1014, 1015, 1016};
inline constexpr std::array<int, 3> kStartEdits{1071, 1072, 1073};
inline constexpr std::array<int, 3> kMinimumBars{1011, 1019, 1018};
inline constexpr std::array<int, 3> kMinimumEdits{104, 105, 106};
inline constexpr std::array<int, 3> kMaximumBars{1007, 1009, 1010};
inline constexpr std::array<int, 3> kMaximumEdits{111, 112, 113};
inline constexpr int kSaturationBar = 1003;
inline constexpr int kSaturationEdit = 108;
}  // namespace balance_ids

class TBalanceDialog : public QDialog {
    Q_OBJECT
public:
    TBalanceDialog(BalanceDialogModel& model, const ChannelHistograms& histograms, Messenger& messenger,
                   QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Column {
        QLineEdit *start, *minimum, *maximum;
        QScrollBar *startBar, *minimumBar, *maximumBar;
    };
    void show();
    void paintChannel(QPainter& painter, BalanceChannel channel, const QRect& panel);

    BalanceDialogModel& model_;
    ChannelHistograms histograms_;
    std::uint32_t tallest_;
    std::array<Column, 3> columns_{};
    QLineEdit* saturation_;
    QScrollBar* saturationBar_;
};

}  // namespace vesperin::ui
