/*
 * A picture window that shows a cake, with a timer that swaps the cake for a heart and back while
 * the settings' FlashH is on.
 */
#include "planner/birthdaypicturewindow.h"

#include "core/settings.h"
#include "planner/picturewindow.h"
#include "platform/windowservices.h"

#include <QLabel>
#include <QTimer>

TBirthdayPictureWindow::TBirthdayPictureWindow(QWidget* Parent) : QWidget(Parent) {
    setObjectName("BirthdayPictureWindow");
    SetupPictureWindow(this);
    CakeImage = NewPictureImage(this, "CakeImage", ":/images/cake.png");
    HeartImage = NewPictureImage(this, "HeartImage", ":/images/heart.png");
    // Only the cake shows at first, so the two pictures alternate rather than show together.
    HeartImage->hide();
    AnimationTimer = NewPictureTimer(this, [this] { Animate(); });
}

void TBirthdayPictureWindow::SetColor(TColor Color) {
    SetFormColor(this, Color);
}

void TBirthdayPictureWindow::Animate() {
    // Without settings, or with FlashH off, whichever picture is showing stays.
    if (Settings == nullptr || !Settings->FlashH)
        return;
    // isVisibleTo asks about this window only, so the swap works even while the window itself is
    // hidden.
    if (CakeImage->isVisibleTo(this)) {
        CakeImage->hide();
        HeartImage->show();
    } else {
        CakeImage->show();
        HeartImage->hide();
    }
}
