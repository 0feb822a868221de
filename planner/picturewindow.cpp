/*
 * Helpers that build the picture windows. SetupPictureWindow fixes the frame and size and installs
 * a one-shot filter. NewPictureImage adds full-size labels that only record a resource name in a
 * dynamic property. NewPictureTimer starts a repeating one-second timer bound to a callback.
 * Pixmaps are decoded lazily: on the window's first Show the filter loads each marked label, then
 * removes and deletes itself, so later shows decode nothing.
 */
#include "planner/picturewindow.h"

#include "controls/imagefile.h"
#include "controls/windowrole.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace {

// Set by NewPictureImage and read by the filter; labels without this property are left alone.
const char* const ResourceProperty = "pictureResource";

// Decodes the window's pictures when it is first shown: the main window
// shows the picture windows a moment after its own first paint.
class TFirstShowDecoder : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Show) {
            // Only direct children are scanned, so labels must have the window itself as parent,
            // as NewPictureImage gives them.
            for (QLabel* Image : Watched->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
                const QVariant Resource = Image->property(ResourceProperty);
                if (Resource.isValid())
                    Image->setPixmap(ReadPixmap(Resource.toString()));
            }
            // Detached after the first Show so decoding happens once; deleteLater waits for the
            // event loop because this filter is still running.
            Watched->removeEventFilter(this);
            deleteLater();
        }
        // False lets the Show event reach the window as usual.
        return false;
    }
};

} // namespace

void SetupPictureWindow(QWidget* Window) {
    // A small caption bar without any buttons; closing only hides it.
    Window->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Window->setWindowTitle(QStringLiteral(" "));
    Window->setFixedSize(131, 130);
    Window->setAutoFillBackground(true);
    ReadAsWindow(Window);
    // The filter is parented to the window, so it is freed with it even if the window is never
    // shown.
    Window->installEventFilter(new TFirstShowDecoder(Window));
}

QLabel* NewPictureImage(QWidget* Window, const char* Name, const char* Resource) {
    auto* Image = new QLabel(Window);
    Image->setObjectName(Name);
    Image->setGeometry(0, 0, 131, 130);
    Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image->setProperty(ResourceProperty, QString::fromLatin1(Resource));
    Image->raise();
    return Image;
}

QTimer* NewPictureTimer(QWidget* Window, std::function<void()> Tick) {
    auto* Timer = new QTimer(Window);
    Timer->setObjectName("AnimationTimer");
    Timer->setInterval(1000);
    // The window is the context object, so the callback stops with the window's destruction.
    QObject::connect(Timer, &QTimer::timeout, Window, std::move(Tick));
    Timer->start();
    return Timer;
}
