#pragma once
// A top-level plain QWidget reads as a "filler" to a screen reader, which
// then never announces it as a window; a dialog that tells of an error
// should read as an alert.

#include <QAccessible>

class QWidget;

// Makes Widget read with Role. Call it before the widget is first shown:
// screen readers keep the interface they were first given.
void ReadAs(QWidget* Widget, QAccessible::Role Role);
// Makes Window read as a window.
void ReadAsWindow(QWidget* Window);
