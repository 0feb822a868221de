#pragma once
// The drawing of the main window's two panes: the heading and the rows of
// the last event check, into the pane's off-screen picture.

#include <cstddef>
#include <functional>
#include <string>

// Draws the heading BirthdayHeading and the birthday rows BirthdayRows into
// the birthday pane's picture BirthdayPane; the pane shows it at its next
// repaint.
void PaintBirthdayPane();

// Draws the heading TaskHeading and the task rows TaskRows into the task
// pane's picture TaskPane; the pane shows it at its next repaint.
void PaintTaskPane();

// Where a task name wider than MaxWidth is broken: the number of bytes of
// its first line (the space included), or 0 when the name fits or has no
// space to break at. Width measures a UTF-8 text.
std::size_t TaskNameBreak(const std::string& Name, int MaxWidth,
                          const std::function<int(const std::string&)>& Width);
