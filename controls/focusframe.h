#pragma once
// A focus frame for widgets whose style draws none where the design puts
// them (a check box without text, a scroll bar, a text pane, a grid cell):
// drawn over the widget's own painting while it has the focus, so that the
// unfocused look stays exactly as it was.

#include <QRect>
#include <functional>

class QPainter;
class QWidget;

// While Owner has the focus, frames Where() (in Target's coordinates; an
// empty rectangle draws nothing) after Target's own painting. Target is
// Owner or a child of it (a scroll area's viewport).
void ShowFocusFrame(QWidget* Owner, QWidget* Target, std::function<QRect()> Where);
// The frame runs along Owner's own border.
void ShowFocusFrame(QWidget* Owner);

// The frame's pixels: alternating black and white dots one pixel wide on the
// rectangle's outline, readable on any background and any theme.
void DrawFocusFrame(QPainter& P, const QRect& Frame);
