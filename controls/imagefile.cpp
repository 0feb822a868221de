#include "controls/imagefile.h"

#include <QFile>
#include <QImageReader>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Our pictures are a few kilobytes; a file far larger is not one of them.
constexpr qint64 PictureLimit = 32 << 20;

} // namespace

QImage ReadImage(const QString& FileName) {
    const qsizetype Dot = FileName.lastIndexOf(QLatin1Char('.'));
    if (Dot < 0)
        return QImage();
    const QByteArray Format = FileName.mid(Dot + 1).toLatin1();
    QFile File;
    if (FileName.startsWith(QLatin1Char(':'))) {
        File.setFileName(FileName);
        if (!File.open(QIODevice::ReadOnly))
            return QImage();
    } else {
        // Opened without blocking and taken only as a regular file of a
        // sane size, so that a pipe or a device at the name cannot hang the
        // start; a missing file is simply no picture.
        const int Fd =
            ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (Fd < 0)
            return QImage();
        struct stat St {};
        if (::fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode) || St.st_size > PictureLimit ||
            !File.open(Fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(Fd);
            return QImage();
        }
    }
    QImageReader Reader(&File, Format);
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
