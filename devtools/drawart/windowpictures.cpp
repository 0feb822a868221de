// The six pictures of the reminder windows. The windows' background shows
// through their transparent parts, so each keeps a soft shadow for depth.
#include "devtools/drawart/art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>
#include <QtMath>

namespace drawart {
namespace {

// All six window pictures are square images of this size.
constexpr int kSize = 128;

// Lower arc of an ellipse of horizontal extent [x0, x0 + w], vertical radius
// ry and centre height cy, as a list of points from left to right.
QPolygonF lowerArc(qreal x0, qreal w, qreal cy, qreal ry, int steps = 48) {
    QPolygonF points;
    for (int i = 0; i <= steps; ++i) {
        // u runs from −1 to 1 across steps + 1 points. x maps linearly onto x0…x0 + w, and y = cy
        // + ry·√(1 − u²) gives the lower half of the ellipse, since y grows downward. With steps =
        // 48, i = 0 gives (x0, cy) and i = 24 gives (x0 + w/2, cy + ry). qMax stops rounding at
        // the ends from making the root negative.
        const qreal u = -1.0 + 2.0 * i / steps;
        points << QPointF(x0 + w * (u + 1) / 2, cy + ry * std::sqrt(qMax(0.0, 1 - u * u)));
    }
    return points;
}

// A band following the front of a cylinder: between the lower arcs at
// heights top and top + thickness.
QPainterPath frontBand(qreal x0, qreal w, qreal top, qreal ry, qreal thickness) {
    QPolygonF upper = lowerArc(x0, w, top, ry);
    QPolygonF lower = lowerArc(x0, w, top + thickness, ry);
    QPolygonF outline = upper;
    // The upper arc runs left to right and the lower arc is appended in reverse. The outline
    // therefore travels round the band once without crossing itself.
    for (qsizetype i = lower.size() - 1; i >= 0; --i) {
        outline << lower[i];
    }
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}

void groundShadow(QPainter& p, QRectF box) {
    // The gradient's radius is half the box width. A circle of that width is drawn and then
    // squashed vertically by height / width about the box centre, giving a soft ellipse that fills
    // the box. For the cake's 112×20 box the factor is 20/112.
    QRadialGradient g(box.center(), box.width() / 2);
    g.setColorAt(0, QColor(0, 0, 0, 70));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    // save() and restore() keep the squashing transform from affecting whatever the caller draws
    // next.
    p.save();
    p.translate(box.center());
    p.scale(1, box.height() / box.width());
    p.translate(-box.center());
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(box.left(), box.center().y() - box.width() / 2, box.width(), box.width()));
    p.restore();
}

void drawCake(QPainter& p) {
    groundShadow(p, QRectF(8, 104, 112, 20));

    // Plate.
    QLinearGradient plate(0, 100, 0, 118);
    plate.setColorAt(0, QColor(255, 255, 255));
    plate.setColorAt(1, QColor(190, 200, 212));
    p.setPen(QPen(QColor(120, 130, 145), 1.2));
    p.setBrush(plate);
    p.drawEllipse(QRectF(10, 96, 108, 22));

    // The cylinder spans x 22–106. Its top ellipse is centred at y 66 and its bottom ellipse at y
    // 102, both with vertical radius 10.
    const qreal x0 = 22, w = 84, ry = 10, top = 66, bottom = 102;

    // Sponge: a cylinder.
    QPainterPath body;
    body.addRect(QRectF(x0, top, w, bottom - top));
    body.addEllipse(QRectF(x0, bottom - ry, w, 2 * ry));
    // Winding fill together with simplified() turns the rectangle and the bottom ellipse into one
    // outline. The pen then does not stroke the ellipse's upper half across the body. The straight
    // top edge at y 66 is later hidden under the icing.
    body.setFillRule(Qt::WindingFill);
    body = body.simplified();
    QLinearGradient sponge(x0, 0, x0 + w, 0);
    sponge.setColorAt(0, QColor(196, 128, 62));
    sponge.setColorAt(0.35, QColor(243, 196, 128));
    sponge.setColorAt(1, QColor(180, 112, 52));
    p.setPen(QPen(QColor(120, 70, 30), 1.2));
    p.setBrush(sponge);
    p.drawPath(body);

    // Cream layer across the middle of the sponge.
    QLinearGradient cream(x0, 0, x0 + w, 0);
    cream.setColorAt(0, QColor(235, 215, 220));
    cream.setColorAt(0.35, QColor(255, 250, 250));
    cream.setColorAt(1, QColor(220, 196, 204));
    p.setPen(Qt::NoPen);
    p.setBrush(cream);
    // The band is inset 0.6 on each side so it stays inside the sponge's 1.2 pen. It covers y
    // 84–89 and follows the front curve.
    p.drawPath(frontBand(x0 + 0.6, w - 1.2, 84, ry, 5));

    // Pink icing with drips over the front.
    QPolygonF rim = lowerArc(x0 - 1, w + 2, top, ry);
    QPolygonF icingOutline;
    icingOutline << QPointF(x0 - 1, top);
    QPolygonF dripEdge;
    const int n = 96;
    for (int i = 0; i <= n; ++i) {
        const qreal u = -1.0 + 2.0 * i / n;
        const qreal x = x0 - 1 + (w + 2) * (u + 1) / 2;
        const qreal arc = top + ry * std::sqrt(qMax(0.0, 1 - u * u));
        // The sine is cut off at zero and cubed, so drips appear only where the sine is positive
        // and have narrow rounded ends. Its period is 2π/0.30 ≈ 21 units, which gives about four
        // drips across the 86-unit width.
        const qreal wave = std::pow(qMax(0.0, std::sin((x - x0) * 0.30)), 3.0);
        // The drip edge lies 3 units below the rim arc everywhere, and drips add up to 9 more.
        // That extra is scaled by √(1 − u²), so drips shrink to nothing at the sides where the
        // cylinder turns away.
        dripEdge << QPointF(x, arc + 3 + 9 * wave * std::sqrt(qMax(0.0, 1 - u * u)));
    }
    QPainterPath icing;
    icing.moveTo(x0 - 1, top);
    // Starting at 180° with a −180° sweep traces the far, upper half of the top ellipse to its
    // right end. The drip edge then leads the path back from right to left.
    icing.arcTo(QRectF(x0 - 1, top - ry, w + 2, 2 * ry), 180, -180);
    for (qsizetype i = dripEdge.size() - 1; i >= 0; --i) {
        icing.lineTo(dripEdge[i]);
    }
    icing.closeSubpath();
    QLinearGradient icingFill(x0, 0, x0 + w, 0);
    icingFill.setColorAt(0, QColor(232, 92, 150));
    icingFill.setColorAt(0.35, QColor(255, 160, 200));
    icingFill.setColorAt(1, QColor(214, 70, 130));
    p.setPen(QPen(QColor(160, 40, 95), 1.2));
    p.setBrush(icingFill);
    p.drawPath(icing);

    // Top surface of the icing.
    QRadialGradient topFill(QPointF(52, 62), 50);
    topFill.setColorAt(0, QColor(255, 214, 232));
    topFill.setColorAt(1, QColor(245, 140, 186));
    p.setBrush(topFill);
    // The full top ellipse is painted over the icing shape. This hides the far arc and leaves only
    // the front band and the drips showing.
    p.drawEllipse(QRectF(x0 - 1, top - ry, w + 2, 2 * ry));

    // Sprinkles.
    const struct {
        qreal x, y, angle;
        QColor colour;
    } sprinkles[] = {
        {36, 64, 20, QColor(255, 213, 0)},  {46, 70, -30, QColor(76, 175, 80)},
        {80, 61, 60, QColor(33, 150, 243)}, {88, 69, -10, QColor(255, 213, 0)},
        {50, 60, 80, QColor(33, 150, 243)}, {76, 71, 35, QColor(255, 255, 255)},
        {94, 64, 100, QColor(76, 175, 80)}, {40, 69, 140, QColor(255, 255, 255)},
    };
    p.setPen(Qt::NoPen);
    for (const auto& s : sprinkles) {
        p.save();
        // Translating before rotating turns each 6×2 sprinkle about its own centre.
        p.translate(s.x, s.y);
        p.rotate(s.angle);
        p.setBrush(s.colour);
        p.drawRoundedRect(QRectF(-3, -1, 6, 2), 1, 1);
        p.restore();
    }

    // Candle with spiral stripes.
    const QRectF candle(59, 30, 10, 38);
    QPainterPath candlePath;
    candlePath.addRoundedRect(candle, 2, 2);
    QLinearGradient wax(candle.left(), 0, candle.right(), 0);
    wax.setColorAt(0, QColor(200, 225, 255));
    wax.setColorAt(0.4, QColor(255, 255, 255));
    wax.setColorAt(1, QColor(170, 200, 240));
    p.setBrush(wax);
    p.drawPath(candlePath);
    p.save();
    // The stripes overshoot the candle by 2 units on each side and are clipped to its shape. The
    // outline is stroked again after restore() so it covers the stripe ends.
    p.setClipPath(candlePath);
    p.setPen(QPen(QColor(40, 110, 220), 3));
    // Each stripe drops 6 units from left to right. Starting every 8 units from y 26 to y 66, the
    // stripes cover the whole candle from y 30 to 68.
    for (qreal y = 26; y < 72; y += 8) {
        p.drawLine(QPointF(candle.left() - 2, y + 6), QPointF(candle.right() + 2, y));
    }
    p.restore();
    p.setPen(QPen(QColor(60, 90, 150), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(candlePath);

    // Wick and flame with a glow.
    p.setPen(QPen(QColor(50, 40, 30), 1.6, Qt::SolidLine, Qt::RoundCap));
    // The wick runs from the candle top at y 30 up to y 25, which is inside the flame's rounded
    // base at y 27.5.
    p.drawLine(QPointF(64, 30), QPointF(64, 25));
    QRadialGradient glow(QPointF(64, 18), 20);
    glow.setColorAt(0, QColor(255, 230, 120, 150));
    glow.setColorAt(1, QColor(255, 200, 80, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(64, 18), 20, 20);
    QPainterPath flame;
    // The flame's tip is at (64, 4). Its sides bulge to x 58 and 70 at y 22 and close in a rounded
    // base at y 27.5, mirror-symmetric about x 64.
    flame.moveTo(64, 4);
    flame.cubicTo(68, 11, 72, 17, 70, 22);
    flame.cubicTo(68.5, 26, 66, 27.5, 64, 27.5);
    flame.cubicTo(62, 27.5, 59.5, 26, 58, 22);
    flame.cubicTo(56, 17, 60, 11, 64, 4);
    // The gradient is centred low, at y 21, so the base of the flame is brightest and its tip
    // deepest orange.
    QRadialGradient fire(QPointF(64, 21), 12);
    fire.setColorAt(0, QColor(255, 255, 230));
    fire.setColorAt(0.35, QColor(255, 220, 70));
    fire.setColorAt(1, QColor(245, 110, 20));
    p.setBrush(fire);
    p.drawPath(flame);
}

void drawHeart(QPainter& p) {
    groundShadow(p, QRectF(28, 110, 72, 14));
    // The heart is centred at x 64, spans x 8–120, and runs from y 14 to a tip at about 14 +
    // 0.92·112 ≈ 117.
    const QPainterPath heart = heartPath(64, 14, 112);
    QRadialGradient fill(QPointF(48, 42), 90);
    fill.setColorAt(0, QColor(255, 120, 130));
    fill.setColorAt(0.45, QColor(228, 30, 50));
    fill.setColorAt(1, QColor(150, 10, 28));
    p.setPen(QPen(QColor(120, 8, 24), 1.6));
    p.setBrush(fill);
    p.drawPath(heart);

    // Glossy highlight on the left lobe.
    p.save();
    // The highlight ellipse is rotated −35° about (38, 38) and fades from its upper edge to
    // nothing within its own rotated frame.
    p.translate(38, 38);
    p.rotate(-35);
    QLinearGradient shine(0, -10, 0, 10);
    shine.setColorAt(0, QColor(255, 255, 255, 210));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(QRectF(-16, -9, 32, 18));
    p.restore();
}

void drawHammer(QPainter& p) {
    groundShadow(p, QRectF(16, 108, 100, 16));
    p.save();
    // Transforms apply in order: move to (64, 62), rotate 38° clockwise on screen, scale by 0.84,
    // then shift inside that rotated, scaled frame. Everything until restore() is drawn in the
    // hammer's own frame, with the handle along y.
    p.translate(64, 62);
    p.rotate(38);
    p.scale(0.84, 0.84);
    p.translate(-2, 6);

    // Handle: wood with a dark rubber grip.
    const QRectF handle(-6.5, -34, 13, 90);
    QLinearGradient wood(handle.left(), 0, handle.right(), 0);
    wood.setColorAt(0, QColor(160, 96, 44));
    wood.setColorAt(0.4, QColor(232, 176, 112));
    wood.setColorAt(1, QColor(140, 80, 34));
    p.setPen(QPen(QColor(96, 54, 20), 1.2));
    p.setBrush(wood);
    p.drawRoundedRect(handle, 5, 5);
    QLinearGradient rubber(-8, 0, 8, 0);
    rubber.setColorAt(0, QColor(30, 30, 34));
    rubber.setColorAt(0.4, QColor(96, 98, 106));
    rubber.setColorAt(1, QColor(24, 24, 28));
    p.setPen(QPen(QColor(10, 10, 12), 1));
    p.setBrush(rubber);
    p.drawRoundedRect(QRectF(-7.5, 18, 15, 40), 6, 6);
    p.setPen(QPen(QColor(0, 0, 0, 110), 1.2));
    // Ridges every 5 units from y 24 to 54 lie within the grip's 18–58 span.
    for (qreal y = 24; y < 56; y += 5) {
        p.drawLine(QPointF(-6, y), QPointF(6, y));
    }

    // Steel head: a striking face on the left, a split claw on the right.
    QPainterPath head;
    // The head's top edge is straight at y −50 from x −34 to 12. It then curves down to the claw
    // tip at (52, −26), returns along the curved underside to (26, −33), and runs straight back to
    // (−34, −32).
    head.moveTo(-34, -50);
    head.lineTo(12, -50);
    head.cubicTo(28, -50, 42, -44, 52, -26);
    head.cubicTo(44, -31, 36, -33, 26, -33);
    head.lineTo(-34, -32);
    head.closeSubpath();
    QLinearGradient steel(0, -56, 0, -28);
    steel.setColorAt(0, QColor(245, 248, 252));
    steel.setColorAt(0.45, QColor(170, 180, 192));
    steel.setColorAt(1, QColor(88, 96, 108));
    p.setPen(QPen(QColor(50, 56, 66), 1.3));
    p.setBrush(steel);
    p.drawPath(head);
    // The striking face, seen slightly from the side, and the neck before it.
    QLinearGradient face(-48, 0, -36, 0);
    face.setColorAt(0, QColor(120, 130, 142));
    face.setColorAt(1, QColor(220, 226, 232));
    // The steel neck, x −40 to −30, is drawn first. The face, x −48 to −39, overlaps it by 1 unit
    // so no gap shows. The face gradient spans x −48 to −36.
    p.setBrush(steel);
    p.drawRoundedRect(QRectF(-40, -53, 10, 24), 2, 2);
    p.setBrush(face);
    p.drawRoundedRect(QRectF(-48, -54, 9, 26), 3, 3);
    // Slot of the claw.
    p.setPen(QPen(QColor(50, 56, 66), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath slot;
    slot.moveTo(20, -41);
    slot.quadTo(36, -40, 47, -29);
    p.drawPath(slot);
    p.restore();
}

void drawGear(QPainter& p) {
    groundShadow(p, QRectF(20, 110, 100, 14));

    // Dial behind.
    const QPointF dc(54, 52);
    // The dial is centred at (54, 52). The blue ring's radius is 48 and the face's radius is 41,
    // so the ring shows as a 7-unit band.
    QLinearGradient ring(0, dc.y() - 48, 0, dc.y() + 48);
    ring.setColorAt(0, QColor(110, 150, 205));
    ring.setColorAt(1, QColor(30, 60, 110));
    p.setPen(QPen(QColor(20, 40, 80), 1.2));
    p.setBrush(ring);
    p.drawEllipse(dc, 48, 48);
    QRadialGradient face(dc - QPointF(12, 14), 60);
    face.setColorAt(0, QColor(255, 255, 255));
    face.setColorAt(1, QColor(214, 224, 238));
    p.setBrush(face);
    p.setPen(QPen(QColor(40, 60, 100), 1));
    p.drawEllipse(dc, 41, 41);
    // Sixty ticks, 6° apart, all end at radius 38. Every fifth tick starts at 31 and is thicker;
    // the others start at 35.5.
    for (int i = 0; i < 60; ++i) {
        const qreal a = qDegreesToRadians(i * 6.0);
        const bool hour = i % 5 == 0;
        const qreal r0 = hour ? 31 : 35.5;
        p.setPen(QPen(QColor(40, 50, 70), hour ? 2.6 : 1.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(dc + QPointF(std::sin(a), -std::cos(a)) * r0,
                   dc + QPointF(std::sin(a), -std::cos(a)) * 38);
    }
    // Angle 0 points to 12 o'clock and angles grow clockwise on screen. Each hand starts 5 units
    // behind the centre. −60° gives the short hand at 10 o'clock and 60° the long hand at 2
    // o'clock.
    auto hand = [&](qreal degrees, qreal length, qreal width, const QColor& colour) {
        const qreal a = qDegreesToRadians(degrees);
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(dc - QPointF(std::sin(a), -std::cos(a)) * 5,
                   dc + QPointF(std::sin(a), -std::cos(a)) * length);
    };
    hand(-60, 20, 4, QColor(30, 40, 60));
    hand(60, 30, 3, QColor(30, 40, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(dc, 3.5, 3.5);

    // Gear wheel in front.
    const QPointF gc(88, 86);
    const int teeth = 10;
    const qreal outer = 34, root = 26.5, hole = 9;
    QPolygonF rim;
    // Each tooth owns a 36° step, measured from 3 o'clock and clockwise on screen. Its five points
    // are root at −0.5 step, root at −0.28, tip at −0.18, tip at +0.18 and root at +0.28. That
    // gives a flat top of about 13° and flanks of about 3.6°, and the ten teeth together make 50
    // points.
    for (int i = 0; i < teeth; ++i) {
        const qreal step = 2 * M_PI / teeth;
        const qreal a = i * step;
        const auto at = [&](qreal angle, qreal r) {
            return gc + QPointF(std::cos(angle), std::sin(angle)) * r;
        };
        rim << at(a - step * 0.5, root) << at(a - step * 0.28, root) << at(a - step * 0.18, outer)
            << at(a + step * 0.18, outer) << at(a + step * 0.28, root);
    }
    QPainterPath gear;
    gear.addPolygon(rim);
    gear.closeSubpath();
    gear.addEllipse(gc, hole, hole);
    // The hub circle lies wholly inside the rim, so odd-even fill leaves it as a transparent hole.
    gear.setFillRule(Qt::OddEvenFill);
    QRadialGradient brass(gc - QPointF(12, 14), 52);
    brass.setColorAt(0, QColor(255, 236, 150));
    brass.setColorAt(0.5, QColor(222, 168, 30));
    brass.setColorAt(1, QColor(140, 96, 8));
    // Round joins soften the sharp corners of the polygon where its points meet.
    p.setPen(QPen(QColor(100, 66, 0), 1.4, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    p.setBrush(brass);
    p.drawPath(gear);
    // A sunk ring between the teeth and the hub.
    p.setBrush(Qt::NoBrush);
    // A dark circle at radius 19 with a light one just outside at 20.5 reads as a groove cut into
    // the wheel.
    p.setPen(QPen(QColor(150, 100, 10, 200), 2));
    p.drawEllipse(gc, 19, 19);
    p.setPen(QPen(QColor(255, 240, 180, 180), 1));
    p.drawEllipse(gc, 20.5, 20.5);
}

void drawPhone(QPainter& p) {
    groundShadow(p, QRectF(12, 108, 104, 16));
    QLinearGradient blue(0, 30, 0, 116);
    blue.setColorAt(0, QColor(110, 170, 255));
    blue.setColorAt(0.5, QColor(34, 104, 210));
    blue.setColorAt(1, QColor(16, 56, 140));
    const QPen outline(QColor(10, 40, 100), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // Body.
    QPainterPath body;
    // The body widens downward from x 18–110 at y 62 to x 10–118 at y 114. Each corner is rounded
    // with a quadratic curve.
    body.moveTo(26, 62);
    body.lineTo(102, 62);
    body.quadTo(108, 62, 110, 70);
    body.lineTo(118, 106);
    body.quadTo(120, 114, 112, 114);
    body.lineTo(16, 114);
    body.quadTo(8, 114, 10, 106);
    body.lineTo(18, 70);
    body.quadTo(20, 62, 26, 62);
    p.setPen(outline);
    p.setBrush(blue);
    p.drawPath(body);

    // Cradle under the handset.
    p.setBrush(QColor(20, 70, 160));
    // The two blocks sit at the ends of the body's top edge, under the ends of the handset.
    p.drawRoundedRect(QRectF(24, 54, 14, 12), 3, 3);
    p.drawRoundedRect(QRectF(90, 54, 14, 12), 3, 3);

    // Handset: grip with an ear piece and a mouth piece.
    QPainterPath handset;
    handset.addRoundedRect(QRectF(22, 26, 84, 15), 7.5, 7.5);
    QPainterPath ends;
    // This shape is the left end of the handset: a curved cup from x 6 to 40 that hangs down to y
    // 60.
    ends.moveTo(6, 52);
    ends.cubicTo(6, 38, 14, 30, 28, 30);
    ends.lineTo(40, 30);
    ends.lineTo(40, 42);
    ends.cubicTo(34, 44, 34, 52, 34, 56);
    ends.quadTo(34, 60, 30, 60);
    ends.lineTo(10, 60);
    ends.quadTo(6, 60, 6, 52);
    ends.closeSubpath();
    QTransform mirror;
    mirror.translate(128, 0);
    mirror.scale(-1, 1);
    // The mirror maps x to 128 − x, placing the copy at x 88–122. united() joins the bar and both
    // ends into one outline, so the stroke shows no seams.
    handset = handset.united(ends).united(mirror.map(ends));
    QLinearGradient handsetFill(0, 24, 0, 62);
    handsetFill.setColorAt(0, QColor(120, 180, 255));
    handsetFill.setColorAt(1, QColor(20, 80, 180));
    p.setBrush(handsetFill);
    p.drawPath(handset);
    p.setPen(QPen(QColor(255, 255, 255, 140), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(30, 30), QPointF(98, 30));

    // Rotary dial.
    const QPointF c(64, 90);
    QRadialGradient plate(c - QPointF(5, 6), 24);
    plate.setColorAt(0, QColor(255, 255, 255));
    plate.setColorAt(1, QColor(200, 215, 235));
    p.setPen(QPen(QColor(10, 40, 100), 1.2));
    p.setBrush(plate);
    p.drawEllipse(c, 19, 19);
    p.setBrush(QColor(30, 90, 190));
    for (int i = 0; i < 10; ++i) {
        // The ten holes are 28° apart. Starting at −60° (upper right), each step turns
        // counter-clockwise on screen, so the last hole lands at −312° (48°, lower right). This
        // leaves a 108° gap on the right.
        const qreal a = qDegreesToRadians(-60.0 - i * 28.0);
        p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * 12.5, 3.3, 3.3);
    }
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(c, 5, 5);
}

void drawEnvelope(QPainter& p) {
    groundShadow(p, QRectF(8, 104, 112, 18));
    // The envelope spans x 10–110 and y 40–106.
    const QRectF env(10, 40, 100, 66);
    const QPen edge(QColor(150, 124, 70), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    QLinearGradient paper(0, env.top(), 0, env.bottom());
    paper.setColorAt(0, QColor(255, 252, 240));
    paper.setColorAt(1, QColor(238, 224, 188));
    p.setPen(edge);
    p.setBrush(paper);
    p.drawRoundedRect(env, 4, 4);

    // Folds of the lower sides.
    p.setBrush(Qt::NoBrush);
    // Each fold runs from a lower corner inward to y 78, stopping 6 units either side of the
    // centre, x 60.
    p.drawLine(env.bottomLeft() + QPointF(2, -2), QPointF(env.center().x() - 6, 78));
    p.drawLine(env.bottomRight() + QPointF(-2, -2), QPointF(env.center().x() + 6, 78));

    // Top flap, closed, with a wax seal.
    QPainterPath flap;
    flap.moveTo(env.left() + 2, env.top() + 1);
    // The flap comes to a point at (60, 82), which lies under the seal drawn next.
    flap.lineTo(env.center().x(), 82);
    flap.lineTo(env.right() - 2, env.top() + 1);
    flap.closeSubpath();
    QLinearGradient flapFill(0, env.top(), 0, 82);
    flapFill.setColorAt(0, QColor(250, 242, 220));
    flapFill.setColorAt(1, QColor(230, 212, 168));
    p.setBrush(flapFill);
    p.drawPath(flap);
    // The gradient's centre, (57, 77), sits up and left of the seal's centre, (60, 80), so the
    // seal looks lit from the upper left.
    QRadialGradient wax(QPointF(57, 77), 10);
    wax.setColorAt(0, QColor(240, 90, 80));
    wax.setColorAt(1, QColor(160, 20, 20));
    p.setPen(QPen(QColor(120, 10, 10), 1));
    p.setBrush(wax);
    p.drawEllipse(QPointF(60, 80), 8, 8);

    // Fountain pen lying across, nib to the lower left.
    p.save();
    // The pen's frame has its origin at the nib tip, (58, 112). After the −52° rotation, +x points
    // up and to the right along the pen.
    p.translate(58, 112);
    p.rotate(-52);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    // The pen's shadow is drawn first, shifted 1.5 units down in the pen's frame, under the barrel
    // and cap.
    p.drawRoundedRect(QRectF(22, 1.5, 86, 9), 4.5, 4.5);
    // Nib.
    QPainterPath nib;
    nib.moveTo(0, 0);
    nib.lineTo(20, -6);
    nib.lineTo(22, 0);
    nib.lineTo(20, 6);
    nib.closeSubpath();
    QLinearGradient steel(0, -6, 0, 6);
    steel.setColorAt(0, QColor(250, 250, 250));
    steel.setColorAt(0.5, QColor(200, 170, 80));
    steel.setColorAt(1, QColor(150, 120, 40));
    p.setPen(QPen(QColor(90, 70, 20), 1));
    p.setBrush(steel);
    p.drawPath(nib);
    // This line is the nib's slit, along its axis from x 3 to 14.
    p.drawLine(QPointF(3, 0), QPointF(14, 0));
    // Barrel and cap.
    QLinearGradient lacquer(0, -7, 0, 7);
    lacquer.setColorAt(0, QColor(110, 130, 220));
    lacquer.setColorAt(0.4, QColor(40, 60, 160));
    lacquer.setColorAt(1, QColor(14, 22, 80));
    p.setPen(QPen(QColor(10, 16, 60), 1.1));
    p.setBrush(lacquer);
    // The barrel spans x 18–56 and the cap 58–108. The gold band at 54–59, drawn after both,
    // covers the joint between them.
    p.drawRoundedRect(QRectF(18, -6, 38, 12), 3, 3);
    p.drawRoundedRect(QRectF(58, -6.5, 50, 13), 6, 6);
    QLinearGradient gold(0, -7, 0, 7);
    gold.setColorAt(0, QColor(255, 240, 160));
    gold.setColorAt(1, QColor(180, 130, 20));
    p.setBrush(gold);
    p.setPen(QPen(QColor(120, 84, 0), 0.8));
    p.drawRect(QRectF(54, -6.5, 5, 13));
    p.drawRoundedRect(QRectF(66, -9, 34, 4), 2, 2); // the clip
    p.restore();
}

} // namespace

// The outline is designed in a 100-unit box: its tip is at (50, 92), both lobe tops at y 4, and
// the notch at (50, 18). The translate and scale map x 50 onto cx and y 0 onto top, so the shape's
// top edge lies 0.04·size below top.
QPainterPath heartPath(qreal cx, qreal top, qreal size) {
    // Drawn in a 100-unit box, then scaled.
    QPainterPath h;
    h.moveTo(50, 92);
    h.cubicTo(22, 72, 2, 54, 4, 31);
    h.cubicTo(6, 12, 20, 4, 31, 4);
    h.cubicTo(40, 4, 47, 9, 50, 18);
    h.cubicTo(53, 9, 60, 4, 69, 4);
    h.cubicTo(80, 4, 94, 12, 96, 31);
    h.cubicTo(98, 54, 78, 72, 50, 92);
    h.closeSubpath();
    QTransform t;
    t.translate(cx - size / 2, top);
    t.scale(size / 100, size / 100);
    return t.map(h);
}

QImage cakePicture() {
    // Each public function passes its drawing function to render at the shared 128×128 size.
    return render(kSize, kSize, drawCake);
}
QImage heartPicture() {
    return render(kSize, kSize, drawHeart);
}
QImage hammerPicture() {
    return render(kSize, kSize, drawHammer);
}
QImage gearPicture() {
    return render(kSize, kSize, drawGear);
}
QImage phonePicture() {
    return render(kSize, kSize, drawPhone);
}
QImage envelopePicture() {
    return render(kSize, kSize, drawEnvelope);
}

} // namespace drawart
