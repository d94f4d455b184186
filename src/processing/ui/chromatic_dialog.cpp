/*
 * A fixed-size dialog around ChromaticModel with four scroll bars, red and blue shifts left-right
 * and up-down, each beside a read-only edit showing the model's value. kBars and kLayouts are
 * parallel, so index i pairs one bar with its ids, caption and geometry, and edits_ is filled in
 * the same order. Each bar's callback passes the action to the model, rewrites the edits and
 * returns the model's thumb. OK and Cancel only accept or reject.
 */
#include "processing/ui/chromatic_dialog.h"

#include "processing/ui/dialog_support.h"

namespace vesperin::ui {

namespace {

// The index order here must match kLayouts and the show loop over edits_.
constexpr std::array<ChromaticBar, 4> kBars{ChromaticBar::RedHorizontal, ChromaticBar::BlueHorizontal,
                                            ChromaticBar::RedVertical, ChromaticBar::BlueVertical};

// The ids, caption, and geometry of the label, bar and edit for one bar.
struct BarLayout {
    int barId, editId;
    const char* caption;
    QRect label, bar, edit;
    Qt::Orientation orientation;
};

// In the order of kBars.
constexpr std::array<BarLayout, 4> kLayouts{{
    {chromatic_ids::kRedHorizontalBar, chromatic_ids::kRedHorizontalEdit, "Red", QRect(10, 36, 40, 20),
     QRect(50, 38, 110, 18), QRect(166, 36, 36, 22), Qt::Horizontal},
    {chromatic_ids::kBlueHorizontalBar, chromatic_ids::kBlueHorizontalEdit, "Blue", QRect(10, 76, 40, 20),
     QRect(50, 78, 110, 18), QRect(166, 76, 36, 22), Qt::Horizontal},
    {chromatic_ids::kRedVerticalBar, chromatic_ids::kRedVerticalEdit, "Red", QRect(230, 30, 40, 18),
     QRect(238, 50, 18, 80), QRect(229, 134, 36, 22), Qt::Vertical},
    {chromatic_ids::kBlueVerticalBar, chromatic_ids::kBlueVerticalEdit, "Blue", QRect(290, 30, 40, 18),
     QRect(298, 50, 18, 80), QRect(289, 134, 36, 22), Qt::Vertical},
}};

}  // namespace

TChromaticDialog::TChromaticDialog(ChromaticModel& model, Messenger& messenger, QWidget* parent)
    : QDialog(parent), model_(model) {
    using namespace chromatic_ids;
    setObjectName("ChromaticAdjustment");
    setWindowTitle("CHROMATIC ADJUSTMENT");
    setFixedSize(350, 210);
    makeStatic(this, "Left / Right", QRect(10, 8, 180, 20));
    makeStatic(this, "Up / Down", QRect(230, 8, 110, 20));
    for (std::size_t i = 0; i < kBars.size(); ++i) {
        const ChromaticBar which = kBars[i];
        const BarLayout& l = kLayouts[i];
        makeStatic(this, l.caption, l.label);
        edits_[i] = makeEdit(this, l.editId, QString(), l.edit);
        edits_[i]->setReadOnly(true);
        // The range is symmetric, -kChromaticShiftLimit to +kChromaticShiftLimit, and the bar
        // starts at the model's thumb.
        QScrollBar* bar = makeScrollBar(this, l.barId, l.orientation, -kChromaticShiftLimit, kChromaticShiftLimit,
                                        model_.thumb(which), l.bar, [this, which](ScrollAction a) {
                                            model_.scroll(which, a);
                                            show();
                                            return model_.thumb(which);
                                        });
        bar->setPageStep(1);  // a page moves one pixel as a line does
    }
    connect(makeButton(this, kOk, "OK", QRect(10, 172, 80, 28)), &QPushButton::clicked, this, &QDialog::accept);
    connect(makeButton(this, kCancel, "Cancel", QRect(100, 172, 80, 28)), &QPushButton::clicked, this,
            &QDialog::reject);
    // The Messenger is captured by reference and must outlive the dialog.
    connect(makeButton(this, kHelp, "Help", QRect(190, 172, 80, 28)), &QPushButton::clicked, this,
            [&messenger] { showHelpBox(messenger, ChromaticModel::kHelpCaption, ChromaticModel::kHelpText); });
    // This class's show, which hides QDialog::show, only writes the edits and doesn't open the
    // window.
    show();
}

void TChromaticDialog::show() {
    // Only the edits are written; bar positions come from each callback's returned thumb.
    for (std::size_t i = 0; i < kBars.size(); ++i) edits_[i]->setText(QString::number(model_.value(kBars[i])));
}

}  // namespace vesperin::ui
