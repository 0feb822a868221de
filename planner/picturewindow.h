#pragma once
// What the two picture windows share: a small tool window of 131 x 130 with
// pictures stacked over the whole client area, and a one-second timer.

#include "controls/colors.h"

#include <functional>

class QLabel;
class QTimer;
class QWidget;

void SetupPictureWindow(QWidget* Window);
// A picture over the whole client area, above the ones made before it;
// decoded when the window is first shown.
QLabel* NewPictureImage(QWidget* Window, const char* Name, const char* Resource);
// Running from now on, every 1000 ms.
QTimer* NewPictureTimer(QWidget* Window, std::function<void()> Tick);
