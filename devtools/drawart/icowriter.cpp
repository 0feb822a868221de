/*
 * Packs images into a Windows .ico file. Each picture becomes either a 32-bit DIB with an AND mask
 * or a PNG, and then a 6-byte header and 16-byte directory entries pointing at the joined data are
 * written, all little-endian. QSaveFile writes the result. The function returns an empty string on
 * success, otherwise an error text.
 */
#include "devtools/drawart/icowriter.h"

#include <QBuffer>
#include <QByteArray>
#include <QSaveFile>

namespace drawart {
namespace {

// Low byte first; only the low 16 bits of v are written.
void put16(QByteArray& out, quint32 v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray& out, quint32 v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

QByteArray dibEntry(const QImage& source) {
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width();
    const int h = img.height();
    // Mask rows hold 1 bit per pixel, padded to 4 bytes: width 48 gives (79 / 32) * 4 = 8.
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray out;
    // BITMAPINFOHEADER; the height counts the colour rows and the mask rows.
    put32(out, 40);
    put32(out, quint32(w));
    put32(out, quint32(h * 2));
    put16(out, 1);
    put16(out, 32);
    // Compression 0 means uncompressed; the four trailing zeros are the resolutions and palette
    // counts.
    put32(out, 0);
    // For 48 x 48 this is 9216 colour bytes plus 384 mask bytes, 9600 in all.
    put32(out, quint32(w * h * 4 + maskStride * h));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    // Rows go bottom-up, with each pixel in blue, green, red, alpha order.
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
            out.append(char(qAlpha(line[x])));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < w; ++x) {
            if (qAlpha(line[x]) == 0) {
                // A fully transparent pixel sets its mask bit, leftmost pixel in the high bit: x =
                // 9 sets 0x40 in byte 1.
                row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
            }
        }
        out.append(row);
    }
    return out;
}

QByteArray pngEntry(const QImage& img) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return out;
}

} // namespace

QString writeIco(const QString& fileName, const QList<QImage>& images) {
    QList<QByteArray> entries;
    for (const QImage& img : images) {
        // Oversized pictures are rejected before any bytes are built or written.
        if (img.width() > 256 || img.height() > 256) {
            return QStringLiteral("an icon picture is larger than 256 pixels");
        }
        // Only a 256 dimension reaches here as large; such pictures are stored as PNG.
        const bool large = img.width() > 255 || img.height() > 255;
        entries.append(large ? pngEntry(img) : dibEntry(img));
    }
    QByteArray out;
    put16(out, 0);
    put16(out, 1);
    // Only the low 16 bits of the count are stored.
    put16(out, quint32(images.size()));
    // Picture data starts after the 6-byte header and 16 bytes per entry: 3 pictures give 54.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const QImage& img = images[i];
        out.append(char(img.width() & 0xFF)); // 256 is written as 0
        out.append(char(img.height() & 0xFF));
        out.append(char(0)); // no palette
        out.append(char(0));
        put16(out, 1);
        put16(out, 32);
        put32(out, quint32(entries[i].size()));
        put32(out, offset);
        offset += quint32(entries[i].size());
    }
    for (const QByteArray& e : entries) {
        out.append(e);
    }
    QSaveFile file(fileName);
    // The commit comes only after a complete write; on failure QSaveFile discards its temporary
    // file, and any existing file keeps its content.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        return file.errorString();
    }
    return {};
}

} // namespace drawart
