/*
 * Renders vector drawings into images by painting at four times the size and scaling down
 * smoothly. It also supplies helpers the picture files share: flattening onto an opaque colour,
 * linear colour mixing, and text outlines centred on a point with a size fitted to a width.
 * fitFontSize depends on textPath scaling linearly with pixel size.
 */
#include "devtools/drawart/art.h"

#include <QFont>
#include <QPainter>
#include <QTransform>

namespace drawart {
namespace {
constexpr int kSupersample = 4;
}

QImage render(int width, int height, const Drawing& draw) {
    QImage big(width * kSupersample, height * kSupersample, QImage::Format_ARGB32_Premultiplied);
    // Starts transparent, so pixels the drawing leaves untouched keep alpha 0.
    big.fill(Qt::transparent);
    {
        // The painter lives in its own scope, so painting has ended before the image is scaled.
        QPainter p(&big);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
        // Drawings use final-pixel units; a 48 x 48 picture is painted on 192 x 192.
        p.scale(kSupersample, kSupersample);
        draw(p);
    }
    return big.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

QImage onBackground(const QImage& picture, const QColor& background) {
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(background);
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    // Painting ends before the format conversion reads the image.
    p.end();
    return out.convertToFormat(QImage::Format_RGB888);
}

// Per channel, alpha included: t = 0 gives a, t = 1 gives b, and t = 0.5 gives the midpoint. t is
// not clamped.
QColor mix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QPainterPath textPath(const QString& text, qreal pixelSize, bool bold, QPointF centre,
                      bool italic) {
    // Outlines are made at a fixed large size and scaled, so that fractional
    // sizes keep their proportions.
    constexpr int kBase = 100;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(kBase);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath raw;
    raw.addText(0, 0, font, text);
    QTransform scale;
    scale.scale(pixelSize / kBase, pixelSize / kBase);
    QPainterPath path = scale.map(raw);
    // Moves the centre of the glyphs' bounding box onto centre, whatever the text's baseline
    // offset.
    path.translate(centre - path.boundingRect().center());
    return path;
}

qreal fitFontSize(const QString& text, qreal maxSize, qreal width, bool bold) {
    const qreal natural = textPath(text, 100, bold, {}).boundingRect().width();
    // Width is proportional to size, so natural is the width at 100 px. For example, natural 200
    // and width 50 give 25. Empty text (natural 0) gets maxSize.
    return natural <= 0 ? maxSize : qMin(maxSize, 100 * width / natural);
}

} // namespace drawart
