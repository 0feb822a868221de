// The message dialog's two picture sets: a flat, friendly set and a glossy
// set in the manner of the system dialogs.
#include "devtools/drawart/art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace drawart {
namespace {

// The "i" sign as a shape: a dot over a stem, centred on cx.
QPainterPath infoGlyph(qreal cx, qreal top, qreal height) {
    // u is a tenth of the height. The dot spans 1.2u around top + 1.1u, and the stem runs from top
    // + 3.2u to top + 10u; for height 28, u is 2.8.
    const qreal u = height / 10;
    QPainterPath path;
    path.addEllipse(QPointF(cx, top + 1.1 * u), 1.2 * u, 1.2 * u);
    path.addRoundedRect(QRectF(cx - 1.0 * u, top + 3.2 * u, 2.0 * u, 6.8 * u), 0.5 * u, 0.5 * u);
    // simplified() gives the shadow and the fill a single outline to draw.
    return path.simplified();
}

// The "!" sign: a tapering bar over a dot.
QPainterPath exclamationGlyph(qreal cx, qreal top, qreal height) {
    const qreal u = height / 10;
    QPainterPath path;
    // The bar's top bulges up through a control point 0.4u above top. Its width narrows from 2.4u
    // to 1.2u at top + 6.6u, and its bottom is rounded.
    path.moveTo(cx - 1.2 * u, top + 0.6 * u);
    path.quadTo(cx, top - 0.4 * u, cx + 1.2 * u, top + 0.6 * u);
    path.lineTo(cx + 0.6 * u, top + 6.6 * u);
    path.quadTo(cx, top + 7.2 * u, cx - 0.6 * u, top + 6.6 * u);
    path.closeSubpath();
    // The dot's radius 1.1u at top + 8.9u brings its bottom to top + 10u, the same as the info
    // stem.
    path.addEllipse(QPointF(cx, top + 8.9 * u), 1.1 * u, 1.1 * u);
    return path.simplified();
}

// A thick diagonal cross centred on c.
QPainterPath crossGlyph(QPointF c, qreal size, qreal thickness) {
    QPainterPath bar;
    // The bar is centred on the origin, so each transform rotates it about its own middle and then
    // moves it to c.
    bar.addRoundedRect(QRectF(-size / 2, -thickness / 2, size, thickness), thickness / 2,
                       thickness / 2);
    QTransform a;
    a.translate(c.x(), c.y());
    a.rotate(45);
    QTransform b;
    b.translate(c.x(), c.y());
    b.rotate(-45);
    // Uniting the arms keeps the crossing from being painted twice, which a translucent shadow
    // would show.
    return a.map(bar).united(b.map(bar));
}

void glyphWithShadow(QPainter& p, const QPainterPath& glyph, const QColor& colour, qreal shadow) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    // The shadow is offset half as far right as down: shadow 1 gives (0.5, 1).
    p.drawPath(glyph.translated(shadow * 0.5, shadow));
    p.setBrush(colour);
    // Leaves the pen off and the brush at colour for the caller.
    p.drawPath(glyph);
}

// A glass-like disc: dark rim, light glow from below, a shine over the top
// half. The symbol is drawn between the glow and the shine.
void glossyDisc(QPainter& p, QPointF c, qreal r, const QColor& base,
                const std::function<void()>& symbol) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    // The drop shadow sits 0.05r lower than the disc.
    p.drawEllipse(c + QPointF(0, r * 0.05), r, r);
    QLinearGradient rim(0, c.y() - r, 0, c.y() + r);
    rim.setColorAt(0, base.darker(115));
    rim.setColorAt(1, base.darker(220));
    p.setBrush(rim);
    p.drawEllipse(c, r * 0.97, r * 0.97);
    // The radial centre is 0.6r below the middle with radius 1.35r, so the lightest part is low in
    // the disc.
    QRadialGradient body(c + QPointF(0, r * 0.6), r * 1.35);
    body.setColorAt(0, base.lighter(175));
    body.setColorAt(0.45, base);
    body.setColorAt(1, base.darker(170));
    p.setBrush(body);
    p.drawEllipse(c, r * 0.88, r * 0.88);
    // The symbol is drawn after the body and before the shine, so the shine lies over the glyph.
    symbol();
    QLinearGradient shine(0, c.y() - r * 0.86, 0, c.y() + r * 0.05);
    shine.setColorAt(0, QColor(255, 255, 255, 200));
    shine.setColorAt(1, QColor(255, 255, 255, 25));
    // The pen is reset because the symbol callback may have changed it.
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    // The shine ellipse is 1.4r wide and runs from 0.86r above the centre to 0.06r below it.
    p.drawEllipse(QRectF(c.x() - r * 0.7, c.y() - r * 0.86, r * 1.4, r * 0.92));
}

} // namespace

QImage funnyInformation() {
    return render(48, 48, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 50));
        p.drawEllipse(QPointF(24.5, 25.5), 22, 22);
        QRadialGradient blue(QPointF(18, 16), 34);
        blue.setColorAt(0, QColor(100, 180, 255));
        blue.setColorAt(1, QColor(16, 90, 190));
        // A 2.2 px white border on the disc, then a dark 1 px ring just outside it at radius 22.3.
        p.setPen(QPen(QColor(255, 255, 255), 2.2));
        p.setBrush(blue);
        p.drawEllipse(QPointF(24, 24), 21, 21);
        p.setPen(QPen(QColor(12, 70, 150), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(24, 24), 22.3, 22.3);
        glyphWithShadow(p, infoGlyph(24, 10, 28), Qt::white, 1);
    });
}

QImage funnyConfirmation() {
    return render(48, 48, [](QPainter& p) {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(3, 3, 42, 33), 14, 14);
        QPainterPath tail;
        tail.moveTo(12, 30);
        tail.quadTo(13, 40, 6, 46);
        tail.quadTo(18, 44, 24, 34);
        tail.closeSubpath();
        // The tail is united with the bubble so the 1.2 px outline runs around one shape, with no
        // seam.
        bubble = bubble.united(tail);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 50));
        p.drawPath(bubble.translated(0.8, 1.2));
        QLinearGradient green(0, 3, 0, 40);
        green.setColorAt(0, QColor(140, 225, 100));
        green.setColorAt(1, QColor(40, 150, 40));
        p.setPen(QPen(QColor(24, 100, 24), 1.2));
        p.setBrush(green);
        p.drawPath(bubble);
        glyphWithShadow(p, textPath(QStringLiteral("?"), 30, true, QPointF(24, 19.5)), Qt::white,
                        1);
    });
}

QImage funnyWarning() {
    return render(48, 48, [](QPainter& p) {
        QPainterPath triangle;
        triangle.moveTo(24, 4);
        triangle.lineTo(45, 42);
        triangle.lineTo(3, 42);
        triangle.closeSubpath();
        // Wide pens with round joins round the triangle's corners.
        p.setPen(QPen(QColor(0, 0, 0, 50), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0, 0, 0, 50));
        p.drawPath(triangle.translated(0.6, 1.4));
        QLinearGradient orange(0, 4, 0, 44);
        orange.setColorAt(0, QColor(255, 200, 90));
        orange.setColorAt(1, QColor(240, 120, 0));
        p.setPen(QPen(QColor(170, 80, 0), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(170, 80, 0));
        p.drawPath(triangle);
        // The 3 px orange stroke over the 5 px brown one leaves a 1 px brown edge outside the
        // outline (2.5 − 1.5).
        p.setPen(QPen(orange, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(orange);
        p.drawPath(triangle);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 30, 0));
        p.drawPath(exclamationGlyph(24, 16, 23));
    });
}

QImage funnyError() {
    return render(48, 48, [](QPainter& p) {
        const QPainterPath cross = crossGlyph(QPointF(24, 24), 50, 13);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 55));
        p.drawPath(cross.translated(0.8, 1.4));
        QLinearGradient red(0, 4, 0, 44);
        red.setColorAt(0, QColor(255, 110, 100));
        red.setColorAt(1, QColor(190, 20, 20));
        p.setPen(QPen(QColor(120, 0, 0), 1.3));
        p.setBrush(red);
        p.drawPath(cross);
        // Two translucent white strokes along the upper arms act as highlights.
        p.setPen(QPen(QColor(255, 255, 255, 120), 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 11), QPointF(16, 18));
        p.drawLine(QPointF(32, 18), QPointF(37, 13));
    });
}

QImage vistaInformation() {
    // Canvas sizes differ by picture (48 x 47, 32 x 32, 48 x 45, 41 x 42), and each disc is
    // centred in its canvas.
    return render(48, 47, [](QPainter& p) {
        glossyDisc(p, QPointF(24, 23.5), 22.5, QColor(30, 110, 220),
                   [&] { glyphWithShadow(p, infoGlyph(24, 10.5, 26), Qt::white, 0.8); });
    });
}

QImage vistaConfirmation() {
    return render(32, 32, [](QPainter& p) {
        const QRectF box(1.5, 1.5, 29, 29);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 45));
        p.drawRoundedRect(box.translated(0.5, 0.8), 5, 5);
        QLinearGradient blue(0, box.top(), 0, box.bottom());
        blue.setColorAt(0, QColor(90, 160, 240));
        blue.setColorAt(1, QColor(20, 70, 170));
        p.setPen(QPen(QColor(14, 50, 130), 1));
        p.setBrush(blue);
        p.drawRoundedRect(box, 5, 5);
        glyphWithShadow(p, textPath(QStringLiteral("?"), 24, true, QPointF(16, 16)), Qt::white,
                        0.7);
        QLinearGradient shine(0, box.top(), 0, 16);
        shine.setColorAt(0, QColor(255, 255, 255, 150));
        shine.setColorAt(1, QColor(255, 255, 255, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(shine);
        // The shine box is inset 1.5 px from the 29 px box and covers roughly its top half.
        p.drawRoundedRect(QRectF(3, 3, 26, 12), 4, 4);
    });
}

QImage vistaWarning() {
    return render(48, 45, [](QPainter& p) {
        glossyDisc(p, QPointF(24, 22.5), 21.5, QColor(245, 140, 10),
                   [&] { glyphWithShadow(p, exclamationGlyph(24, 11, 24), Qt::white, 0.8); });
    });
}

QImage vistaError() {
    return render(41, 42, [](QPainter& p) {
        glossyDisc(p, QPointF(20.5, 21), 19.5, QColor(220, 30, 30), [&] {
            glyphWithShadow(p, crossGlyph(QPointF(20.5, 21), 22, 5), Qt::white, 0.8);
        });
    });
}

} // namespace drawart
