#include "imagefile.h"

#include <QFile>
#include <QImageReader>

QImage ReadImage(const QString& FileName) {
    const qsizetype Dot = FileName.lastIndexOf(QLatin1Char('.'));
    if (Dot < 0)
        return QImage();
    // A reader given a file it cannot open would still try to decode it and
    // warn at every read ("device not open").
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader Reader(&File, FileName.mid(Dot + 1).toLatin1());
    // Otherwise every installed image plugin (and the libraries behind it)
    // is loaded and asked about the file before the built-in decoder: most
    // of the time a window's first pictures take.
    Reader.setAutoDetectImageFormat(false);
    return Reader.read();
}

QPixmap ReadPixmap(const QString& FileName) {
    return QPixmap::fromImage(ReadImage(FileName));
}

QIcon ReadIcon(const QString& NamePattern, std::initializer_list<int> Sizes) {
    QIcon Icon;
    for (const int Size : Sizes) {
        const QPixmap Picture = ReadPixmap(NamePattern.arg(Size));
        if (!Picture.isNull())
            Icon.addPixmap(Picture);
    }
    return Icon;
}
