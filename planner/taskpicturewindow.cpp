/*
 * Builds a window of four picture labels and a timer whose ticks call Animate, which, only while
 * Settings is set and its FlashJ is on, advances the frame and shows the label of that frame
 * alone.
 */
#include "planner/taskpicturewindow.h"

#include "core/settings.h"
#include "planner/picturewindow.h"
#include "platform/windowservices.h"

#include <QLabel>
#include <QTimer>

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
    if (Settings == nullptr || !Settings->FlashJ)
        return;
    // The frame cycles 0, 1, 2, 3, 0: from the starting 0 the first step shows the gear, the next
    // the phone.
    FFrame = (FFrame + 1) % 4;
    QLabel* const Images[] = {HammerImage, GearImage, PhoneImage, EnvelopeImage};
    for (int I = 0; I < 4; ++I)
        Images[I]->setVisible(I == FFrame);
}
