#pragma once
// The planner's windows after the main window, created once each.

// In the program's order: the message dialog, the birthday and task lists,
// the two picture windows, the options and the help window with its title
// frame. Each list makes its chooser when it first opens it.
void CreateWindows();

// The two lists.
void CreateListWindows();
