#include "controls/imagefile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A picture is read only by the decoder its name's ending names: a PNG that
// calls itself ".bmp" is not a picture, so the caller's fallback is used.
TEST(ReadImage, ReadsByTheNamesEndingOnly) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    QImage Picture(24, 16, QImage::Format_RGB32);
    Picture.fill(QColor(181, 183, 164));
    ASSERT_TRUE(Picture.save(Dir.filePath("a.bmp"), "BMP"));
    ASSERT_TRUE(Picture.save(Dir.filePath("a.png"), "PNG"));
    ASSERT_TRUE(Picture.save(Dir.filePath("png-inside.bmp"), "PNG"));
    ASSERT_TRUE(Picture.save(Dir.filePath("no-ending"), "PNG"));

    for (const char* Name : {"a.bmp", "a.png"}) {
        const QImage Read = ReadImage(Dir.filePath(Name));
        EXPECT_EQ(Read.size(), QSize(24, 16)) << Name;
        EXPECT_EQ(Read.pixel(5, 5), QColor(181, 183, 164).rgb()) << Name;
    }
    for (const char* Name : {"png-inside.bmp", "no-ending", "missing.bmp"})
        EXPECT_TRUE(ReadImage(Dir.filePath(Name)).isNull()) << Name;
}

// A pipe, a device or a huge file at a picture's name is no picture, at once.
TEST(ReadImage, RefusesWhatIsNoRegularFileOfPictureSize) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const std::string Pipe = Dir.filePath("pipe.bmp").toStdString();
    ASSERT_EQ(::mkfifo(Pipe.c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", Dir.filePath("zero.bmp").toLocal8Bit().constData()), 0);
    {
        QFile Big(Dir.filePath("big.bmp"));
        ASSERT_TRUE(Big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(Big.resize(qint64(1) << 30));
    }
    for (const char* Name : {"pipe.bmp", "zero.bmp", "big.bmp"})
        EXPECT_TRUE(ReadImage(Dir.filePath(Name)).isNull()) << Name;
}

// A missing picture is no picture, quietly: the planner looks for its row
// pictures in two folders before its built-in copies.
TEST(ReadImage, AMissingFileWarnsNothing) {
    static QStringList Messages;
    Messages.clear();
    const QtMessageHandler Old = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& M) { Messages << M; });
    QTemporaryDir Dir;
    for (const char* Name : {"repeate.bmp", "heart24.bmp", "missing.png"})
        EXPECT_TRUE(ReadImage(Dir.filePath(Name)).isNull()) << Name;
    qInstallMessageHandler(Old);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST(ReadIcon, LeavesOutTheSizesThatCannotBeRead) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    for (const int Size : {16, 48}) {
        QImage Picture(Size, Size, QImage::Format_ARGB32);
        Picture.fill(Qt::red);
        ASSERT_TRUE(Picture.save(Dir.filePath(QString("icon-%1.png").arg(Size)), "PNG"));
    }
    const QIcon Icon = ReadIcon(Dir.filePath("icon-%1.png"), {16, 32, 48});
    EXPECT_EQ(Icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(48, 48)}));
}

} // namespace
