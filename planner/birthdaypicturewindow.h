#pragma once
// The birthday picture window: a cake, alternating with a heart once a
// second while FlashH is on.

#include "controls/colors.h"

#include <QWidget>

struct TSettings;
class QLabel;
class QTimer;

class TBirthdayPictureWindow : public QWidget {
    Q_OBJECT

public:
    explicit TBirthdayPictureWindow(QWidget* Parent = nullptr);

    // The colour that shows through the pictures' transparent parts.
    void SetColor(TColor Color);

    QLabel* CakeImage;
    QLabel* HeartImage;
    QTimer* AnimationTimer;
    // Whose FlashH switches the animation on.
    const TSettings* Settings = nullptr;

    // One step of the animation: the other picture, while FlashH is on.
    void Animate();
};
