#pragma once
// The task picture window: a hammer, a gear with a dial, a telephone and an
// envelope, one at a time once a second while FlashJ is on.

#include "controls/colors.h"

#include <QWidget>

struct TSettings;
class QLabel;
class QTimer;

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
    // Whose FlashJ switches the animation on.
    const TSettings* Settings = nullptr;

    // One step of the animation: the next picture alone, while FlashJ is on.
    void Animate();
    // The animation's frame, 0..3; 0 when the window is made.
    int Frame() const { return FFrame; }

private:
    int FFrame = 0;
};
