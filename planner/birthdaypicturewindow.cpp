#include "planner/birthdaypicturewindow.h"

#include "platform/windowservices.h"
#include "planner/picturewindow.h"
#include "core/settings.h"

#include <QLabel>
#include <QTimer>

TBirthdayPictureWindow* BirthdayPictureWindow = nullptr;

TBirthdayPictureWindow::TBirthdayPictureWindow(QWidget* Parent) : QWidget(Parent) {
    setObjectName("BirthdayPictureWindow");
    SetupPictureWindow(this);
    Image1 = NewPictureImage(this, "Image1", ":/images/cake.png");
    Image2 = NewPictureImage(this, "Image2", ":/images/heart.png");
    Image2->hide();
    Timer1 = NewPictureTimer(this, [this] { Timer1Timer(); });
}

void TBirthdayPictureWindow::SetColor(TColor Color) {
    SetFormColor(this, Color);
}

void TBirthdayPictureWindow::Timer1Timer() {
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
