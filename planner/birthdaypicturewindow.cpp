#include "planner/birthdaypicturewindow.h"

#include "platform/windowservices.h"
#include "planner/picturewindow.h"
#include "core/settings.h"

#include <QLabel>
#include <QTimer>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* Parent) : QWidget(Parent) {
    setObjectName("Form1");
    SetupPictureWindow(this);
    Image1 = NewPictureImage(this, "Image1", ":/images/cake.png");
    Image2 = NewPictureImage(this, "Image2", ":/images/heart.png");
    Image2->hide();
    Timer1 = NewPictureTimer(this, [this] { Timer1Timer(); });
}

void TForm1::SetColor(TColor Color) {
    SetFormColor(this, Color);
}

void TForm1::Timer1Timer() {
    if (!FlashH)
        return;
    if (Image1->isVisibleTo(this)) {
        Image1->hide();
        Image2->show();
    } else {
        Image1->show();
        Image2->hide();
    }
}
