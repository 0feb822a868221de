// tempra-drawart: draws every picture of the programs into the source tree.
//   tempra-drawart <source folder>
// Writes planner/images/ (with images.qrc) and the row pictures in data/.
#include "devtools/drawart/art.h"
#include "devtools/drawart/icowriter.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

using namespace drawart;

namespace {

// Every report() call sets this flag, and main returns 1 if it is set. One failed file is
// therefore reported without stopping the remaining files.
bool failed = false;

void report(const QString& file, const QString& reason) {
    std::fprintf(stderr, "tempra-drawart: %s: %s\n", qPrintable(QDir::toNativeSeparators(file)),
                 qPrintable(reason));
    failed = true;
}

// A quality of −1 leaves the writer's default. Only the two JPEG logos pass 92.
void save(const QImage& img, const QString& file, const char* format, int quality = -1) {
    QImageWriter writer(file, format);
    writer.setQuality(quality);
    if (!writer.write(img)) {
        report(file, writer.errorString());
    }
}

void saveIco(const QList<QImage>& images, const QString& file) {
    const QString error = writeIco(file, images);
    if (!error.isEmpty()) {
        report(file, error);
    }
}

struct Resource {
    QString alias;
    QString file;
};

void writeQrc(const QString& file, const QList<Resource>& resources) {
    QString text;
    QTextStream out(&text);
    out << "<!-- Written by devtools/drawart; run it again rather than editing. -->\n"
        << "<RCC>\n    <qresource prefix=\"/images\">\n";
    for (const Resource& r : resources) {
        // Alias and path are the same name, and both are relative to the images folder, which is
        // where the .qrc itself is written.
        out << "        <file alias=\"" << r.alias << "\">" << r.file << "</file>\n";
    }
    out << "    </qresource>\n</RCC>\n";
    // QTextStream buffers its output, so it is flushed before text is read. Without this, the
    // string could be missing its tail.
    out.flush();
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves any existing .qrc intact. The || chain stops at the first step that fails.
    QSaveFile qrc(file);
    if (!qrc.open(QIODevice::WriteOnly) || qrc.write(text.toUtf8()) < 0 || !qrc.commit()) {
        report(file, qrc.errorString());
    }
}

} // namespace

int main(int argc, char* argv[]) {
    // Drawing needs fonts, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // The offscreen platform is set only when the variable is unset, so a platform chosen by
        // the caller is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The application is created before argc is checked, because QGuiApplication takes its own
    // options out of argc and argv.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tempra-drawart <source folder>\n");
        // Exit code 2 means wrong usage. Exit code 1 means a folder or file could not be written.
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString images = root.filePath(QStringLiteral("planner/images"));
    const QString data = root.filePath(QStringLiteral("data"));
    for (const QString& dir : {images, data}) {
        // mkpath also returns true when the folder already exists. If either folder cannot be
        // made, nothing can be written, so the program stops here.
        if (!QDir().mkpath(dir)) {
            report(dir, QStringLiteral("cannot create the folder"));
            return 1;
        }
    }
    const auto in = [&](const QString& name) { return images + QLatin1Char('/') + name; };

    QList<Resource> resources;
    // Each PNG is recorded in resources in the order it is written, and the .qrc lists files in
    // that same order.
    const auto png = [&](const QImage& img, const QString& name) {
        save(img, in(name), "png");
        resources.append({name, name});
    };

    png(cakePicture(), QStringLiteral("cake.png"));
    png(heartPicture(), QStringLiteral("heart.png"));
    png(hammerPicture(), QStringLiteral("hammer.png"));
    png(gearPicture(), QStringLiteral("gear.png"));
    png(phonePicture(), QStringLiteral("phone.png"));
    png(envelopePicture(), QStringLiteral("envelope.png"));

    png(funnyInformation(), QStringLiteral("msg-information.png"));
    png(funnyConfirmation(), QStringLiteral("msg-confirmation.png"));
    png(funnyWarning(), QStringLiteral("msg-warning.png"));
    png(funnyError(), QStringLiteral("msg-error.png"));
    const auto ico = [&](const QList<QImage>& imgs, const QString& name) {
        saveIco(imgs, in(name));
        resources.append({name, name});
    };
    // The information, warning and error pictures are stored as single-image ICO files, while the
    // confirmation picture is a PNG.
    ico({vistaInformation()}, QStringLiteral("msg-vista-information.ico"));
    png(vistaConfirmation(), QStringLiteral("msg-vista-confirmation.png"));
    ico({vistaWarning()}, QStringLiteral("msg-vista-warning.ico"));
    ico({vistaError()}, QStringLiteral("msg-vista-error.ico"));

    // The JPEG logos do not go through png(), so their resource entries are added by hand.
    save(organisationLogo(), in(QStringLiteral("help-team.jpg")), "jpeg", 92);
    resources.append({QStringLiteral("help-team.jpg"), QStringLiteral("help-team.jpg")});
    save(projectLogo(), in(QStringLiteral("help-project.jpg")), "jpeg", 92);
    resources.append({QStringLiteral("help-project.jpg"), QStringLiteral("help-project.jpg")});

    QList<QImage> iconSizes;
    // Each size is saved as its own PNG and also collected into one multi-size ICO. By writeIco's
    // rule, the 256-pixel entry is stored as PNG inside the ICO.
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QImage icon = appIcon(size);
        iconSizes.append(icon);
        png(icon, QStringLiteral("tempra-%1.png").arg(size));
    }
    ico(iconSizes, QStringLiteral("tempra.ico"));

    // No alpha in BMP: these are drawn on the main window's colour, where they stand.
    save(smallHeart(), data + QStringLiteral("/heart24.bmp"), "bmp");
    save(smallCookie(), data + QStringLiteral("/cookie24.bmp"), "bmp");
    save(repeatMark(), data + QStringLiteral("/repeate.bmp"), "bmp");

    // The .qrc is written last, once every entry has been appended. It is written even if some
    // image failed.
    writeQrc(in(QStringLiteral("images.qrc")), resources);
    return failed ? 1 : 0;
}
