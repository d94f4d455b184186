/*
 * Builds the fixed-size "Move Telescope" dialog: labels, a horizontal and a vertical HoldArrowBar,
 * and a "Finished" button that accepts. Each bar passes its own control id and every scroll event
 * to the model's guidePortArrow.
 */
#include "telescope/ui/guide_port_dialog.h"

#include <QPushButton>

#include "processing/ui/dialog_support.h"
#include "telescope/ui/hold_arrow_bar.h"

namespace vesperin::ui {

TCBDialog::TCBDialog(TelescopeControlModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName("TCBDialog");
    setWindowTitle(kGuidePortDialogCaption);
    setFixedSize(250, 156);
    // Returns a handler bound to one bar's id, so both bars share a single forwarding lambda.
    auto onArrow = [this](int id) { return [this, id](ArrowEvent event) { model_.guidePortArrow(id, event); }; };
    makeStatic(this, "Left", QRect(12, 58, 36, 20));
    new HoldArrowBar(this, scopeid::kLeftRightBar, Qt::Horizontal, QRect(50, 60, 100, 18),
                     onArrow(scopeid::kLeftRightBar));
    makeStatic(this, "Right", QRect(156, 58, 40, 20));
    makeStatic(this, "Up", QRect(202, 8, 40, 20))->setAlignment(Qt::AlignHCenter);
    new HoldArrowBar(this, scopeid::kUpDownBar, Qt::Vertical, QRect(213, 30, 18, 78), onArrow(scopeid::kUpDownBar));
    makeStatic(this, "Down", QRect(202, 110, 40, 20))->setAlignment(Qt::AlignHCenter);
    connect(makeButton(this, scopeid::kFinished, "Finished", QRect(12, 120, 90, 28)), &QPushButton::clicked, this,
            &QDialog::accept);
}

void TCBDialog::done(int result) {
    // Any close path, not only "Finished", sends End on the left-right bar id while the model
    // reports movement, before the dialog goes away.
    if (model_.moving()) model_.guidePortArrow(scopeid::kLeftRightBar, ArrowEvent::End);
    QDialog::done(result);
}

}  // namespace vesperin::ui
