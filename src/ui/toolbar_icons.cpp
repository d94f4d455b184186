/*
 * Paints the control-bar button pictures in code instead of loading images. controlBarIcon makes a
 * transparent 24 by 24 pixmap, picks a drawing by bitmap number, and builds it from a few shared
 * helpers: a floppy disk, a camera body, a plotted curve and centred letters. Each helper changes
 * the painter's brush, pen or font and leaves them changed. Later steps in the same case therefore
 * draw with what the helper set, unless they set their own. A number with no case gets a question
 * mark.
 */
#include "ui/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace vesperin::ui {

namespace {

// This is the edge of every icon in pixels; the helpers' coordinates assume it, and most drawings
// keep a 2 or 3 pixel margin.
constexpr int kSize = 24;

// The body fills 3..21 both ways; the white label sits on its top edge and the dark shutter
// reaches its bottom edge.
void floppy(QPainter& p, const QColor& body) {
    p.setBrush(body);
    p.drawRoundedRect(3, 3, 18, 18, 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(7, 3, 10, 6);
    p.setBrush(QColor(60, 60, 60));
    p.drawRect(7, 13, 10, 8);
}

// Plots f over x in [0, 1] as 19 points on an 18 pixel square, with axes along the left and
// bottom. Screen y grows downwards, so y is subtracted from 21: for 25x/(24x+1) at x = 0.5, y =
// 12.5/13 ≈ 0.96, and the point lands at (12, 3.7). Values of f outside [0, 1] are drawn past the
// axes' square.
void curve(QPainter& p, double (*f)(double), const QColor& colour) {
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawLine(3, 21, 21, 21);
    p.drawLine(3, 21, 3, 3);
    QPainterPath path;
    for (int i = 0; i <= 18; ++i) {
        double x = i / 18.0, y = f(x);
        QPointF pt(3 + 18 * x, 21 - 18 * y);
        if (i == 0) path.moveTo(pt);
        else path.lineTo(pt);
    }
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Centres the text in the whole icon; the font and pen colour set here stay in force after the
// call.
void letters(QPainter& p, const char* text, const QColor& colour, int pixelSize = 11) {
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(pixelSize);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, text);
}

void camera(QPainter& p, const QColor& body) {
    p.setBrush(body);
    p.drawRoundedRect(2, 7, 20, 13, 2, 2);
    p.drawRect(8, 4, 8, 4);
    p.setBrush(QColor(30, 30, 60));
    // The lens is two circles with one centre: a dark ring around a light middle.
    p.drawEllipse(QPointF(12, 13.5), 4.5, 4.5);
    p.setBrush(QColor(120, 160, 230));
    p.drawEllipse(QPointF(12, 13.5), 2, 2);
}

}  // namespace

QIcon controlBarIcon(int bitmap) {
    QPixmap pm(kSize, kSize);
    // The transparent fill lets the bar behind show through the parts that are not drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // This is the default outline for the shapes below; cases that want no outline set NoPen.
    p.setPen(QPen(QColor(40, 40, 40), 1));
    switch (bitmap) {
        case 24333: floppy(p, QColor(70, 110, 200)); break;  // Save
        case 24336:                                           // Save as FITS
            floppy(p, QColor(60, 150, 90));
            p.setPen(Qt::white);
            letters(p, "F", QColor(255, 255, 255), 9);
            break;
        case 24332:  // Open
            p.setBrush(QColor(230, 190, 80));
            p.drawRect(2, 7, 20, 13);
            p.drawRect(2, 5, 8, 3);
            p.setBrush(QColor(250, 215, 120));
            // A lighter flap, slanted to the right at the top, is drawn over the folder's body.
            p.drawPolygon(QPolygonF({QPointF(5, 11), QPointF(23, 11), QPointF(20, 20), QPointF(2, 20)}));
            break;
        case 1000: camera(p, QColor(150, 150, 160)); break;  // main camera
        case 1001:                                            // guider camera
            camera(p, QColor(110, 150, 110));
            p.setPen(QPen(Qt::red, 1));
            // A red crosshair goes through the lens centre.
            p.drawLine(12, 9, 12, 18);
            p.drawLine(7, 13, 17, 13);
            break;
        case 1002:  // use display stretch
            curve(p, [](double x) { return 25 * x / (24 * x + 1); }, QColor(30, 120, 220));
            break;
        case 1003:  // stop using display stretch
            curve(p, [](double x) { return x; }, QColor(120, 120, 120));
            p.setPen(QPen(QColor(200, 40, 40), 2));
            p.drawLine(6, 6, 19, 19);
            break;
        case 1904: {  // max palette stretch
            QLinearGradient g(3, 0, 21, 0);
            g.setColorAt(0, Qt::black);
            g.setColorAt(1, Qt::white);
            p.setBrush(g);
            p.drawRect(3, 6, 18, 12);
            p.setPen(QPen(QColor(220, 60, 60), 2));
            p.drawLine(3, 20, 21, 20);
            break;
        }
        case 122:  // program defaults: sliders
            for (int i = 0; i < 3; ++i) {
                p.setPen(QPen(QColor(80, 80, 80), 2));
                // The three tracks lie at y = 6, 12 and 18; knob i spans y 4+6i to 9+6i around its
                // track and moves 5 pixels right per row, at x = 6, 11 and 16.
                p.drawLine(4, 6 + 6 * i, 20, 6 + 6 * i);
                p.setBrush(QColor(70, 110, 200));
                p.setPen(QPen(QColor(30, 30, 30), 1));
                p.drawRect(6 + 5 * i, 4 + 6 * i, 4, 5);
            }
            break;
        case 124:  // show values: magnifier
            p.setBrush(QColor(220, 235, 255));
            p.setPen(QPen(QColor(40, 40, 40), 2));
            p.drawEllipse(QPointF(10, 10), 6, 6);
            p.drawLine(14, 14, 21, 21);
            break;
        case 115:  // synthesize colour
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(230, 40, 40, 200));
            p.drawEllipse(QPointF(9, 9), 6, 6);
            p.setBrush(QColor(40, 200, 40, 200));
            p.drawEllipse(QPointF(15, 9), 6, 6);
            p.setBrush(QColor(40, 80, 240, 200));
            p.drawEllipse(QPointF(12, 15), 6, 6);
            break;
        case 116:  // colour balance: three bars
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(220, 40, 40));
            p.drawRect(4, 8, 4, 13);
            p.setBrush(QColor(40, 180, 40));
            p.drawRect(10, 4, 4, 17);
            p.setBrush(QColor(40, 80, 230));
            p.drawRect(16, 11, 4, 10);
            break;
        case 114: letters(p, "AA", QColor(180, 40, 160)); break;  // anti-alias
        case 129:                                                 // low pass colour
            // 0.5 ± 0.35 keeps the wave between 0.15 and 0.85 of the height, with about one period
            // across.
            curve(p, [](double x) { return 0.5 + 0.35 * std::sin(x * 6.28); }, QColor(200, 60, 200));
            break;
        case 1: curve(p, [](double x) { return x; }, QColor(30, 30, 30)); break;                    // normal
        case 118: curve(p, [](double x) { return std::sqrt(x); }, QColor(200, 100, 30)); break;     // non-linear
        case 2: curve(p, [](double x) { return x * x; }, QColor(30, 140, 60)); break;               // power law
        case 103:                                                                                   // background
            p.setBrush(QColor(200, 200, 200));
            p.drawRect(3, 3, 18, 18);
            p.setBrush(Qt::black);
            p.drawRect(3, 14, 18, 7);
            break;
        case 106:  // unsharp mask: a sharp star
            p.setBrush(Qt::black);
            p.drawRect(2, 2, 20, 20);
            p.setPen(QPen(Qt::white, 2));
            p.drawLine(12, 5, 12, 19);
            p.drawLine(5, 12, 19, 12);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
            break;
        case 32110:  // apply hot pixel map
            p.setBrush(QColor(30, 30, 30));
            p.drawRect(2, 2, 20, 20);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 60, 60));
            // Five 2 by 2 red dots sit on a dark field.
            for (QPoint pt : {QPoint(6, 7), QPoint(15, 5), QPoint(11, 14), QPoint(18, 17), QPoint(5, 18)})
                p.drawRect(pt.x(), pt.y(), 2, 2);
            break;
        case 3:  // median: 3 x 3 grid
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    // Nine 6 pixel cells cover 3..21; only the centre cell (i = j = 1) is
                    // coloured.
                    p.setBrush(i == 1 && j == 1 ? QColor(70, 110, 200) : QColor(230, 230, 230));
                    p.drawRect(3 + 6 * i, 3 + 6 * j, 6, 6);
                }
            break;
        case 173:  // subtract dark frame
            p.setBrush(QColor(20, 20, 20));
            p.drawRect(3, 3, 18, 18);
            p.setPen(QPen(Qt::white, 2));
            p.drawLine(7, 12, 17, 12);
            break;
        case 117: {  // flat field
            QRadialGradient g(12, 12, 11);
            g.setColorAt(0, Qt::white);
            g.setColorAt(1, QColor(120, 120, 120));
            p.setBrush(g);
            p.drawRect(2, 2, 20, 20);
            letters(p, "F", QColor(40, 40, 40), 10);
            break;
        }
        case 111:  // merge
            p.setBrush(QColor(70, 110, 200, 180));
            p.drawRect(3, 3, 12, 12);
            p.setBrush(QColor(230, 150, 40, 180));
            p.drawRect(9, 9, 12, 12);
            break;
        // Unknown numbers still get a visible picture.
        default: letters(p, "?", Qt::black); break;
    }
    // Painting ends before the pixmap goes into the icon.
    p.end();
    return QIcon(pm);
}

}  // namespace vesperin::ui
