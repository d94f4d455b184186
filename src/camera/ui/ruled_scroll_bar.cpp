/*
 * Makes a scroll bar named "id<N>" that maps each action to a ScrollStep and hands it, with the
 * thumb's position, to the dialog's rule. The rule's answer becomes the thumb's position, and then
 * `after` runs.
 */
#include "camera/ui/ruled_scroll_bar.h"

#include <QScrollBar>

namespace vesperin::ui {

namespace {

ScrollStep stepOf(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub: return ScrollStep::LineUp;
        case QAbstractSlider::SliderSingleStepAdd: return ScrollStep::LineDown;
        case QAbstractSlider::SliderPageStepSub: return ScrollStep::PageUp;
        case QAbstractSlider::SliderPageStepAdd: return ScrollStep::PageDown;
        case QAbstractSlider::SliderMove: return ScrollStep::Thumb;
        // Jumps to the minimum or maximum, and no action at all, come out as Other.
        default: return ScrollStep::Other;
    }
}

}  // namespace

QScrollBar* makeRuledScrollBar(QWidget* dialog, int id, QRect geometry, Qt::Orientation orientation,
                               std::function<int(DialogScroll)> rule, std::function<void()> after) {
    auto* bar = new QScrollBar(orientation, dialog);
    bar->setObjectName(QStringLiteral("id%1").arg(id));
    bar->setGeometry(geometry);
    bar->setSingleStep(1);
    QObject::connect(bar, &QAbstractSlider::actionTriggered, dialog, [bar, rule, after](int action) {
        // actionTriggered fires before the new value is propagated, so setting the position here
        // replaces the bar's own step.
        bar->setSliderPosition(rule(DialogScroll{stepOf(action), bar->sliderPosition()}));
        after();
    });
    return bar;
}

}  // namespace vesperin::ui
