/*
 * Factory helpers that create Qt controls parented to a dialog, place them at fixed geometry and
 * name them "id" plus their numeric id. Each widget is owned by its parent through Qt's
 * parent-child tree. makeScrollBar routes every slider action through a caller rule that decides
 * the final thumb position. showHelpBox turns a caption and text into a MessageBoxRequest for the
 * Messenger.
 */
#include "processing/ui/dialog_support.h"

namespace vesperin::ui {

namespace {
template <typename W>
W* named(W* w, int id, QRect geometry) {
    // For example, id 103 gives the object name "id103".
    w->setObjectName(QString("id%1").arg(id));
    w->setGeometry(geometry);
    return w;
}
}  // namespace

QPushButton* makeButton(QWidget* parent, int id, const QString& caption, QRect geometry) {
    auto* b = named(new QPushButton(caption, parent), id, geometry);
    // With auto-default off, a button does not become the dialog's default just by taking focus,
    // so Enter does not press it.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* makeEdit(QWidget* parent, int id, const QString& text, QRect geometry) {
    return named(new QLineEdit(text, parent), id, geometry);
}

QCheckBox* makeCheck(QWidget* parent, int id, const QString& caption, QRect geometry) {
    return named(new QCheckBox(caption, parent), id, geometry);
}

QRadioButton* makeRadio(QWidget* parent, int id, const QString& caption, QRect geometry) {
    auto* r = named(new QRadioButton(caption, parent), id, geometry);
    r->setAutoExclusive(false);  // the dialog sets them from its state
    return r;
}

void drawStarCross(QPainter& p, QPoint centre, int arm) {
    p.setPen(QPen(Qt::red, 1));
    // Two lines of length 2 * arm cross at centre. With arm 5 and centre (100, 50), the vertical
    // line runs from y 45 to 55 and the horizontal one from x 95 to 105.
    p.drawLine(centre.x(), centre.y() - arm, centre.x(), centre.y() + arm);
    p.drawLine(centre.x() - arm, centre.y(), centre.x() + arm, centre.y());
}

QLabel* makeField(QWidget* parent, int id, QRect geometry) {
    auto* l = named(new QLabel(parent), id, geometry);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// Unlike the other helpers, static text gets no id-based object name.
QLabel* makeStatic(QWidget* parent, const QString& text, QRect geometry) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(geometry);
    l->setWordWrap(true);
    return l;
}

QScrollBar* makeScrollBar(QWidget* parent, int id, Qt::Orientation orientation, int minimum, int maximum, int value,
                          QRect geometry, std::function<int(ScrollAction)> rule) {
    auto* bar = named(new QScrollBar(orientation, parent), id, geometry);
    bar->setRange(minimum, maximum);
    bar->setSingleStep(1);
    // These are the bar's own steps, but whatever position they produce is replaced by the rule's
    // return value.
    bar->setPageStep(10);
    bar->setValue(value);
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, rule](int action) {
        // sliderPosition already holds Qt's stepped position when the action fires, and the rule
        // receives it along with the action kind. Actions not listed stay Other.
        ScrollAction a{ScrollKind::Other, bar->sliderPosition()};
        switch (action) {
            case QAbstractSlider::SliderSingleStepSub: a.kind = ScrollKind::LineLeft; break;
            case QAbstractSlider::SliderSingleStepAdd: a.kind = ScrollKind::LineRight; break;
            case QAbstractSlider::SliderPageStepSub: a.kind = ScrollKind::PageLeft; break;
            case QAbstractSlider::SliderPageStepAdd: a.kind = ScrollKind::PageRight; break;
            case QAbstractSlider::SliderMove: a.kind = ScrollKind::Thumb; break;
            default: break;
        }
        // The rule decides where the thumb goes, not the scroll bar's own step.
        bar->setSliderPosition(rule(a));
    });
    return bar;
}

void showHelpBox(Messenger& messenger, const char* caption, const char* text) {
    // Only caption and text are set; every other field keeps MessageBoxRequest's defaults.
    MessageBoxRequest box;
    box.caption = caption;
    box.text = text;
    messenger.show(box);
}

}  // namespace vesperin::ui
