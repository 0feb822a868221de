#pragma once
// The birthday picture window: a cake, alternating with a heart once a
// second while FlashH is on.

#include "controls/colors.h"

#include <QWidget>

class QLabel;
class QTimer;

class TBirthdayPictureWindow : public QWidget {
    Q_OBJECT

public:
    explicit TBirthdayPictureWindow(QWidget* Parent = nullptr);

    // The colour that shows through the pictures' transparent parts.
    void SetColor(TColor Color);

    QLabel* Image1; // cake
    QLabel* Image2; // heart
    QTimer* Timer1;

    void Timer1Timer();
};

extern TBirthdayPictureWindow* BirthdayPictureWindow;
