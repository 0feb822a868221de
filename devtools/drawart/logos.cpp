// The help window's logos, the application icon and the main window's small
// row pictures.
#include "devtools/drawart/art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

namespace drawart {
namespace {

// A calendar page in a 256-unit box: red header with two binder rings, the
// day "12" on the white sheet.
void drawCalendar(QPainter& p, bool withNumber) {
    // The page spans x 20–236 and y 34–234 of the 256-unit box. The rings rise above it to y 10,
    // and the shadow needs 3 units to the right and 7 below, so the page is not centred.
    const QRectF page(20, 34, 216, 200);
    QPainterPath sheet;
    sheet.addRoundedRect(page, 26, 26);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    // The shadow is the same rounded sheet moved 3 right and 7 down at alpha 60. It is drawn
    // first, so the paper covers all of it except a lower-right rim.
    p.drawPath(sheet.translated(3, 7));

    QLinearGradient paper(0, page.top(), 0, page.bottom());
    paper.setColorAt(0, QColor(255, 255, 255));
    paper.setColorAt(1, QColor(226, 232, 240));
    p.setBrush(paper);
    p.drawPath(sheet);

    QPainterPath header;
    // The header is a 62-unit band at the top of the page. Intersecting it with the rounded sheet
    // keeps the sheet's rounded top corners while the band's lower edge stays straight.
    header.addRect(QRectF(page.left(), page.top(), page.width(), 62));
    header = header.intersected(sheet);
    QLinearGradient red(0, page.top(), 0, page.top() + 62);
    red.setColorAt(0, QColor(244, 82, 70));
    red.setColorAt(1, QColor(190, 28, 28));
    p.setBrush(red);
    p.drawPath(header);

    // The outline is stroked after both fills so it lies over the header's edge. In the small
    // variant the pen is 10 units, because a 16-pixel icon scales by 16/256: 10 units become 0.625
    // px, while 4 units would shrink to 0.25 px and almost vanish.
    p.setPen(QPen(QColor(90, 100, 115), withNumber ? 4 : 10));
    p.setBrush(Qt::NoBrush);
    p.drawPath(sheet);

    // Binder rings over holes in the header.
    for (qreal x : {84.0, 172.0}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(110, 14, 14));
        // The dark hole is centred at y 68, inside the header (y 34–96). The ring drawn next spans
        // y 10–72, so it covers the hole's upper part and looks as if it passes through it.
        p.drawEllipse(QPointF(x, 68), 11, 11);
        // The gradient runs across the ring's 16-unit width, light at 45%, so the ring reads as a
        // rounded metal bar.
        QLinearGradient metal(x - 8, 0, x + 8, 0);
        metal.setColorAt(0, QColor(120, 126, 136));
        metal.setColorAt(0.45, QColor(245, 247, 250));
        metal.setColorAt(1, QColor(110, 116, 126));
        p.setPen(QPen(QColor(60, 64, 72), withNumber ? 2.5 : 6));
        p.setBrush(metal);
        p.drawRoundedRect(QRectF(x - 8, 10, 16, 62), 8, 8);
    }

    if (withNumber) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(38, 50, 56));
        // The digits are placed at x 128, the horizontal centre of the page (20 + 216 / 2).
        p.drawPath(textPath(QStringLiteral("12"), 132, true, QPointF(128, 166)));
    } else {
        // Too small for digits: a grid of days with one marked.
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 3; ++col) {
                // Only the middle cell of the lower row is marked in red.
                const bool marked = row == 1 && col == 1;
                p.setPen(Qt::NoPen);
                p.setBrush(marked ? QColor(210, 30, 30) : QColor(90, 100, 115));
                // Columns start at x 44, 108 and 172 and are 40 wide, so the grid covers 44–212
                // and is centred on 128. Rows start at y 124 and 180 and are 36 high, ending at
                // 216, inside the page bottom at 234.
                p.drawRect(QRectF(44 + col * 64, 124 + row * 56, 40, 36));
            }
        }
    }
}

} // namespace

QImage appIcon(int size) {
    return render(size, size, [size](QPainter& p) {
        // The scale maps the 256-unit design onto the image: 48 pixels gives a factor of 0.1875
        // and 256 gives 1.
        p.scale(size / 256.0, size / 256.0);
        // Digits are drawn from 32 pixels upward. At 32 the 132-unit text is only about 16 px
        // tall, and at 16 it would be too small, so 16 gets the grid instead.
        drawCalendar(p, size >= 32);
    });
}

QImage organisationLogo() {
    const QImage art = render(88, 150, [](QPainter& p) {
        QLinearGradient sky(0, 0, 0, 150);
        sky.setColorAt(0, QColor(22, 74, 128));
        sky.setColorAt(1, QColor(8, 32, 64));
        p.fillRect(QRectF(0, 0, 88, 150), sky);

        // Emblem: a ring with a sun-like dial and a "T" standing in it.
        const QPointF c(44, 46);
        // The halo fades from alpha 90 at the centre to 0 at radius 38. It is drawn before the
        // ring of radius 30 so the ring stays crisp on top.
        QRadialGradient halo(c, 38);
        halo.setColorAt(0, QColor(255, 220, 120, 90));
        halo.setColorAt(1, QColor(255, 220, 120, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(c, 38, 38);
        p.setPen(QPen(QColor(255, 200, 87), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 30, 30);
        // There are twelve ticks, 30° apart. The direction (sin a, −cos a) starts at 12 o'clock
        // and turns clockwise on screen. Ticks 0, 3, 6 and 9 are opaque and thicker. All ticks run
        // from radius 22 to 26, inside the ring.
        for (int i = 0; i < 12; ++i) {
            const qreal a = qDegreesToRadians(i * 30.0);
            const QPointF dir(std::sin(a), -std::cos(a));
            p.setPen(QPen(QColor(255, 255, 255, i % 3 == 0 ? 255 : 150), i % 3 == 0 ? 2.4 : 1.4,
                          Qt::SolidLine, Qt::RoundCap));
            p.drawLine(c + dir * 22, c + dir * 26);
        }
        QPainterPath tee;
        // The bar spans y 31–38 and the stem starts at y 36, so the two overlap by 2 units.
        tee.addRoundedRect(QRectF(c.x() - 14, c.y() - 15, 28, 7), 2, 2);
        tee.addRoundedRect(QRectF(c.x() - 3.5, c.y() - 10, 7, 27), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255));
        // A path's default fill rule is odd-even, so the overlap of the two rectangles would be
        // left unfilled. simplified() merges them into one outline so the T fills solid.
        p.drawPath(tee.simplified());

        const QString name = QStringLiteral("TEMPRA");
        p.setBrush(QColor(255, 255, 255));
        p.drawPath(textPath(name, fitFontSize(name, 15, 74, true), true, QPointF(44, 96)));
        p.setPen(QPen(QColor(255, 200, 87), 1.2));
        // The gold rule runs from x 14 to 74, centred on x 44 like the texts above and below it.
        p.drawLine(QPointF(14, 108), QPointF(74, 108));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 200, 87));
        p.drawPath(textPath(QStringLiteral("team"), 14, false, QPointF(44, 119), true));
        p.setBrush(QColor(170, 196, 226));
        p.drawPath(textPath(QStringLiteral("since 2007"), 8.5, false, QPointF(44, 138)));
    });
    // This logo is saved as JPEG, which has no alpha channel, so it is put on white first.
    // projectLogo does the same.
    return onBackground(art, Qt::white);
}

QImage projectLogo() {
    const QImage art = render(192, 135, [](QPainter& p) {
        QLinearGradient back(0, 0, 0, 135);
        back.setColorAt(0, QColor(255, 255, 255));
        back.setColorAt(1, QColor(214, 228, 244));
        p.fillRect(QRectF(0, 0, 192, 135), back);

        p.save();
        // At 76/256 scale the calendar covers x 10–86 and y 22–98. That leaves the strip from x 96
        // onward for the text.
        p.translate(10, 22);
        p.scale(76 / 256.0, 76 / 256.0);
        drawCalendar(p, true);
        p.restore();

        const QString title = QStringLiteral("Tempra");
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 60, 120));
        // The title and the two Cyrillic lines are anchored at x 138, the middle of the 96–180
        // span where the rule below is drawn.
        p.drawPath(textPath(title, fitFontSize(title, 24, 92, true), true, QPointF(138, 50)));
        const QString sub = QStringLiteral("Ежедневник");
        p.setBrush(QColor(190, 28, 28));
        p.drawPath(textPath(sub, fitFontSize(sub, 14, 92, false), false, QPointF(138, 74)));
        p.setPen(QPen(QColor(20, 60, 120, 120), 1));
        p.drawLine(QPointF(96, 88), QPointF(180, 88));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 90, 120));
        const QString line = QStringLiteral("дни рождения и дела");
        p.drawPath(textPath(line, fitFontSize(line, 9, 88, false), false, QPointF(138, 99)));
        p.drawPath(textPath(QStringLiteral("Tempra team"), 8, false, QPointF(96, 122)));
    });
    return onBackground(art, Qt::white);
}

QImage smallHeart() {
    return onBackground(render(24, 24,
                               [](QPainter& p) {
                                   QRadialGradient fill(QPointF(8, 8), 18);
                                   fill.setColorAt(0, QColor(255, 110, 120));
                                   fill.setColorAt(1, QColor(196, 14, 36));
                                   p.setPen(QPen(QColor(110, 6, 20), 1));
                                   p.setBrush(fill);
                                   // The heart is centred at x 12, starts at y 2.5 and is 21 wide.
                                   // Its box spans x 1.5–22.5, and its tip falls at 2.5 + 0.92·21
                                   // ≈ 21.8.
                                   p.drawPath(heartPath(12, 2.5, 21));
                                   p.setPen(Qt::NoPen);
                                   p.setBrush(QColor(255, 255, 255, 190));
                                   // A small translucent white spot on the upper-left lobe gives
                                   // the heart a gloss.
                                   p.drawEllipse(QPointF(7, 8), 2.2, 1.6);
                               }),
                        kMainWindowColour);
}

QImage smallCookie() {
    return onBackground(render(24, 24,
                               [](QPainter& p) {
                                   QRadialGradient dough(QPointF(9, 9), 16);
                                   dough.setColorAt(0, QColor(246, 204, 130));
                                   dough.setColorAt(1, QColor(196, 132, 60));
                                   p.setPen(QPen(QColor(120, 70, 24), 1));
                                   p.setBrush(dough);
                                   // A radius of 10 about the centre leaves a 2-pixel margin
                                   // inside the 24-pixel image.
                                   p.drawEllipse(QPointF(12, 12), 10, 10);
                                   p.setPen(Qt::NoPen);
                                   p.setBrush(QColor(70, 36, 16));
                                   const QPointF chips[] = {{8, 8},   {14, 7}, {16, 13}, {9, 15},
                                                            {13, 17}, {6, 12}, {17, 17}, {12, 11}};
                                   for (const QPointF& c : chips) {
                                       p.drawEllipse(c, 1.4, 1.2);
                                   }
                               }),
                        kMainWindowColour);
}

QImage repeatMark() {
    return onBackground(
        render(16, 16,
               [](QPainter& p) {
                   // Two arrows chasing each other round a circle.
                   const QColor ink(0, 90, 60);
                   // Flat caps end each arc exactly at its angle, which is where the arrowhead is
                   // drawn.
                   p.setPen(QPen(ink, 1.9, Qt::SolidLine, Qt::FlatCap));
                   p.setBrush(Qt::NoBrush);
                   const QRectF circle(2.5, 2.5, 11, 11);
                   // Qt arc angles are in sixteenths of a degree, counter-clockwise from 3
                   // o'clock. The arcs cover 100°–240° and 280°–420° (that is, to 60°), leaving
                   // two 40° gaps. Each arrowhead sits at an arc's far end, 240° and 60°.
                   p.drawArc(circle, 100 * 16, 140 * 16);
                   p.drawArc(circle, 280 * 16, 140 * 16);
                   p.setPen(Qt::NoPen);
                   p.setBrush(ink);
                   const auto head = [&](qreal degrees) {
                       const qreal a = qDegreesToRadians(degrees);
                       // The tip lies on the arc's circle, centred at (8, 8) with radius 5.5 (the
                       // rectangle 2.5–13.5). Sine is subtracted because screen y runs downward.
                       const QPointF tip(8 + 5.5 * std::cos(a), 8 - 5.5 * std::sin(a));
                       // Tangent in the drawing direction (counter-clockwise).
                       const QPointF t(-std::sin(a), -std::cos(a));
                       const QPointF n(std::cos(a), -std::sin(a));
                       QPolygonF tri;
                       // The apex is 2.6 ahead along the arc. The base is 0.8 behind and 5.6 wide
                       // across the stroke.
                       tri << tip + t * 2.6 << tip + n * 2.8 - t * 0.8 << tip - n * 2.8 - t * 0.8;
                       p.drawPolygon(tri);
                   };
                   head(240);
                   head(60);
               }),
        kMainWindowColour);
}

} // namespace drawart
