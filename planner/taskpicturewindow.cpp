#include "planner/taskpicturewindow.h"

#include "core/settings.h"
#include "planner/picturewindow.h"
#include "platform/windowservices.h"

#include <QLabel>
#include <QTimer>

int32_t TaskPictureFrame = 0;

TTaskPictureWindow::TTaskPictureWindow(QWidget* Parent) : QWidget(Parent) {
    setObjectName("TaskPictureWindow");
    SetupPictureWindow(this);
    HammerImage = NewPictureImage(this, "HammerImage", ":/images/hammer.png");
    GearImage = NewPictureImage(this, "GearImage", ":/images/gear.png");
    GearImage->hide();
    PhoneImage = NewPictureImage(this, "PhoneImage", ":/images/phone.png");
    EnvelopeImage = NewPictureImage(this, "EnvelopeImage", ":/images/envelope.png");
    AnimationTimer = NewPictureTimer(this, [this] { Animate(); });
}

void TTaskPictureWindow::SetColor(TColor Color) {
    SetFormColor(this, Color);
}

void TTaskPictureWindow::Animate() {
    if (!FlashJ)
        return;
    ++TaskPictureFrame;
    if (TaskPictureFrame == 4)
        TaskPictureFrame = 0;
    QLabel* const Images[] = {HammerImage, GearImage, PhoneImage, EnvelopeImage};
    for (int I = 0; I < 4; ++I)
        Images[I]->setVisible(I == TaskPictureFrame);
}
