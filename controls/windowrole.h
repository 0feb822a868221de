#pragma once
// A top-level plain QWidget reads as a "filler" to a screen reader, which
// then never announces it as a window.

class QWidget;

// Makes Window read as a window. Call it before the window is first shown:
// screen readers keep the interface they were first given.
void ReadAsWindow(QWidget* Window);
