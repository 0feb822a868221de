#pragma once
// The task picture window: a hammer, a gear with a dial, a telephone and an
// envelope, one at a time once a second while FlashJ is on.

#include "controls/colors.h"

#include <QWidget>
#include <cstdint>

class QLabel;
class QTimer;

// The animation's frame, 0..3; 0 at program start.
extern int32_t TaskPictureFrame;

class TTaskPictureWindow : public QWidget {
    Q_OBJECT

public:
    explicit TTaskPictureWindow(QWidget* Parent = nullptr);

    void SetColor(TColor Color);

    QLabel* HammerImage;
    QLabel* GearImage; // gear with dial
    QLabel* PhoneImage;
    QLabel* EnvelopeImage; // envelope with pen
    QTimer* AnimationTimer;

    // One step of the animation: the next picture alone, while FlashJ is on.
    void Animate();
};
