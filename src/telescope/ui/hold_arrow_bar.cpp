#include "telescope/ui/hold_arrow_bar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace vesperin::ui {

HoldArrowBar::HoldArrowBar(QWidget* parent, int id, Qt::Orientation orientation, QRect geometry,
                           std::function<void(ArrowEvent)> onArrow)
    : QWidget(parent), orientation_(orientation), onArrow_(std::move(onArrow)) {
    setObjectName(QStringLiteral("id%1").arg(id));
    setGeometry(geometry);
    setFocusPolicy(Qt::StrongFocus);
}

QStyleOptionSlider HoldArrowBar::styleOption() const {
    QStyleOptionSlider o;
    o.initFrom(this);
    o.orientation = orientation_;
    if (orientation_ == Qt::Horizontal) o.state |= QStyle::State_Horizontal;
    // A position between the ends, so that the style draws neither arrow as
    // spent; the thumb is left out, only the arrows and the groove are drawn.
    o.minimum = 0;
    o.maximum = 2;
    o.sliderPosition = o.sliderValue = 1;
    o.singleStep = 1;
    o.pageStep = 1;
    o.subControls = QStyle::SC_ScrollBarSubLine | QStyle::SC_ScrollBarAddLine | QStyle::SC_ScrollBarGroove |
                    QStyle::SC_ScrollBarSubPage | QStyle::SC_ScrollBarAddPage;
    if (held_) {
        o.activeSubControls =
            *held_ == ArrowEvent::LineBack ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine;
        o.state |= QStyle::State_Sunken;
    }
    return o;
}

QRect HoldArrowBar::arrowRect(ArrowEvent arrow) const {
    const QStyleOptionSlider o = styleOption();
    return style()->subControlRect(
        QStyle::CC_ScrollBar, &o,
        arrow == ArrowEvent::LineBack ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine, this);
}

void HoldArrowBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QStyleOptionSlider o = styleOption();
    style()->drawComplexControl(QStyle::CC_ScrollBar, &o, &painter, this);
}

void HoldArrowBar::press(ArrowEvent arrow) {
    if (held_) return;
    held_ = arrow;
    update();
    onArrow_(arrow);
}

void HoldArrowBar::letGo() {
    if (!held_) return;
    held_.reset();
    update();
    onArrow_(ArrowEvent::End);
}

void HoldArrowBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QStyleOptionSlider o = styleOption();
    const QStyle::SubControl hit =
        style()->hitTestComplexControl(QStyle::CC_ScrollBar, &o, event->position().toPoint(), this);
    if (hit == QStyle::SC_ScrollBarSubLine) press(ArrowEvent::LineBack);
    if (hit == QStyle::SC_ScrollBarAddLine) press(ArrowEvent::LineForward);
}

void HoldArrowBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) letGo();
}

std::optional<ArrowEvent> HoldArrowBar::arrowKey(int key) const {
    const bool horizontal = orientation_ == Qt::Horizontal;
    if (key == (horizontal ? Qt::Key_Left : Qt::Key_Up)) return ArrowEvent::LineBack;
    if (key == (horizontal ? Qt::Key_Right : Qt::Key_Down)) return ArrowEvent::LineForward;
    return std::nullopt;
}

// The keyboard holds an arrow as the mouse does; a held key's repeats are not
// new presses.
void HoldArrowBar::keyPressEvent(QKeyEvent* event) {
    const auto arrow = arrowKey(event->key());
    if (!arrow) return QWidget::keyPressEvent(event);
    if (!event->isAutoRepeat()) press(*arrow);
}

void HoldArrowBar::keyReleaseEvent(QKeyEvent* event) {
    const auto arrow = arrowKey(event->key());
    if (!arrow) return QWidget::keyReleaseEvent(event);
    if (!event->isAutoRepeat() && held_ == arrow) letGo();
}

// A bar that goes away or loses its window while held (a message box took the
// mouse) lets go, so that no move outlives the arrow.
void HoldArrowBar::hideEvent(QHideEvent* event) {
    letGo();
    QWidget::hideEvent(event);
}

void HoldArrowBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) letGo();
    QWidget::changeEvent(event);
}

}  // namespace vesperin::ui
