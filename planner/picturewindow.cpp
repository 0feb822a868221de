#include "planner/picturewindow.h"

#include "controls/imagefile.h"
#include "controls/windowrole.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

void SetupPictureWindow(QWidget* Window) {
    // A small caption bar without any buttons; closing only hides it.
    Window->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Window->setWindowTitle(QStringLiteral(" "));
    Window->setFixedSize(131, 130);
    Window->setAutoFillBackground(true);
    ReadAsWindow(Window);
}

QLabel* NewPictureImage(QWidget* Window, const char* Name, const char* Resource) {
    auto* Image = new QLabel(Window);
    Image->setObjectName(Name);
    Image->setGeometry(0, 0, 131, 130);
    Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image->setPixmap(ReadPixmap(QString::fromLatin1(Resource)));
    Image->raise();
    return Image;
}

QTimer* NewPictureTimer(QWidget* Window, std::function<void()> Tick) {
    auto* Timer = new QTimer(Window);
    Timer->setObjectName("AnimationTimer");
    Timer->setInterval(1000);
    QObject::connect(Timer, &QTimer::timeout, Window, std::move(Tick));
    Timer->start();
    return Timer;
}
