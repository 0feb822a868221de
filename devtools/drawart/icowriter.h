#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace drawart {

// Writes a Windows icon file holding the given images. Images up to 255 pixels
// a side are stored as 32-bit bitmaps with an AND mask, which every reader
// understands; larger ones as PNG, as Windows expects for 256-pixel icons.
// Returns an empty string on success, else the reason.
QString writeIco(const QString& fileName, const QList<QImage>& images);

} // namespace drawart
