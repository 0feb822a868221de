#pragma once
// The task side of the planner's windows.

#include <cstddef>
#include <functional>
#include <string>

// Draws the heading HanJ and the task rows BJ into the task pane's picture
// BMJ; the pane shows it at its next repaint.
void PaintJ();

// Where a task name wider than MaxWidth is broken: the number of bytes of
// its first line (the space included), or 0 when the name fits or has no
// space to break at. Width measures a UTF-8 text.
std::size_t TaskNameBreak(const std::string& Name, int MaxWidth,
                          const std::function<int(const std::string&)>& Width);
