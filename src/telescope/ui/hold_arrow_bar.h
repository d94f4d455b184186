#pragma once
// The move arrows of the telescope dialogs: a scroll bar's two arrows, drawn
// as the style draws a scroll bar, where pressing an arrow starts a move and
// releasing it ends the move. A scroll bar repeats its arrow while it is held;
// here a held arrow says so once, so the mount gets one move command however
// long the user holds it. The bar has no thumb and no page steps.

#include <QStyleOptionSlider>
#include <QWidget>
#include <functional>
#include <optional>

#include "telescope/telescope_control_model.h"

namespace vesperin::ui {

class HoldArrowBar : public QWidget {
public:
    // `onArrow` hears LineBack (left or up arrow pressed), LineForward (right
    // or down pressed) and End (the arrow let go).
    HoldArrowBar(QWidget* parent, int id, Qt::Orientation orientation, QRect geometry,
                 std::function<void(ArrowEvent)> onArrow);

    // Where the back (left or up) and forward (right or down) arrows are.
    QRect arrowRect(ArrowEvent arrow) const;
    bool held() const { return held_.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QStyleOptionSlider styleOption() const;
    std::optional<ArrowEvent> arrowKey(int key) const;
    void press(ArrowEvent arrow);
    void letGo();

    Qt::Orientation orientation_;
    std::function<void(ArrowEvent)> onArrow_;
    std::optional<ArrowEvent> held_;
};

}  // namespace vesperin::ui
