#include "planner/taskpicturewindow.h"

#include "platform/windowservices.h"
#include "planner/picturewindow.h"
#include "core/settings.h"

#include <QLabel>
#include <QTimer>

TTaskPictureWindow* TaskPictureWindow = nullptr;
int32_t TaskPictureFrame = 0;

TTaskPictureWindow::TTaskPictureWindow(QWidget* Parent) : QWidget(Parent) {
    setObjectName("TaskPictureWindow");
    SetupPictureWindow(this);
    Image1 = NewPictureImage(this, "Image1", ":/images/hammer.png");
    Image2 = NewPictureImage(this, "Image2", ":/images/gear.png");
    Image2->hide();
    Image3 = NewPictureImage(this, "Image3", ":/images/phone.png");
    Image4 = NewPictureImage(this, "Image4", ":/images/envelope.png");
    Timer1 = NewPictureTimer(this, [this] { Timer1Timer(); });
}

void TTaskPictureWindow::SetColor(TColor Color) {
    SetFormColor(this, Color);
}

void TTaskPictureWindow::Timer1Timer() {
    if (!FlashJ)
        return;
    ++TaskPictureFrame;
    if (TaskPictureFrame == 4)
        TaskPictureFrame = 0;
    QLabel* const Images[] = {Image1, Image2, Image3, Image4};
    for (int I = 0; I < 4; ++I)
        Images[I]->setVisible(I == TaskPictureFrame);
}
