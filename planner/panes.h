#pragma once
// The drawing of the main window's two panes: the heading and the rows of
// the last event check, into the pane's off-screen picture.

#include "core/check.h"

#include <cstddef>
#include <functional>
#include <string>

// Draws the birthday heading and rows of Check into the birthday pane's
// picture BirthdayPane; the pane shows it at its next repaint.
void PaintBirthdayPane(const TCheckResult& Check);

// Draws the task heading and rows of Check into the task pane's picture
// TaskPane; the pane shows it at its next repaint.
void PaintTaskPane(const TCheckResult& Check);

// Where a task name wider than MaxWidth is broken: the number of bytes of
// its first line (the space included), or 0 when the name fits or has no
// space to break at. Width measures a UTF-8 text.
std::size_t TaskNameBreak(const std::string& Name, int MaxWidth,
                          const std::function<int(const std::string&)>& Width);
