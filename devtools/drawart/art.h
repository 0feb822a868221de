#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <functional>

class QPainter;

namespace drawart {

// A drawing paints in the pixel units of its final picture; render() scales
// it up for supersampling, so edges come out smooth at small sizes too.
using Drawing = std::function<void(QPainter&)>;

QImage render(int width, int height, const Drawing& draw);

// Flattens a picture with alpha onto a solid colour (for formats without alpha).
QImage onBackground(const QImage& picture, const QColor& background);

QColor mix(const QColor& a, const QColor& b, qreal t);

// The outline of a text in DejaVu Sans (installed with the build packages),
// of any pixel size, with the box of its glyphs centred on a point.
QPainterPath textPath(const QString& text, qreal pixelSize, bool bold, QPointF centre,
                      bool italic = false);

// Largest pixel size up to maxSize at which the text's glyphs fit the width.
qreal fitFontSize(const QString& text, qreal maxSize, qreal width, bool bold);

// A heart of the given width, its top centre at (cx, top).
QPainterPath heartPath(qreal cx, qreal top, qreal size);

// The planner's main window colour, behind the pictures without alpha.
inline const QColor kMainWindowColour(181, 183, 164);

// Reminder picture windows, 128 x 128 with alpha.
QImage cakePicture();
QImage heartPicture();
QImage hammerPicture();
QImage gearPicture();
QImage phonePicture();
QImage envelopePicture();

// Message dialog pictures.
QImage funnyInformation();
QImage funnyConfirmation();
QImage funnyWarning();
QImage funnyError();
QImage vistaInformation();
QImage vistaConfirmation();
QImage vistaWarning();
QImage vistaError();

// Help window pictures (no alpha: stored as JPEG).
QImage organisationLogo();
QImage projectLogo();

// The application icon at a given size, and the main window's small pictures.
QImage appIcon(int size);
QImage smallHeart();
QImage smallCookie();
QImage repeatMark();

} // namespace drawart
