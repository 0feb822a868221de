#pragma once
// The planner's windows after the main window, created once each.

// In the program's order: the message dialog, the birthday and task lists,
// the two picture windows, the options, the help window with its title
// frame, and the two choosers.
void CreateWindows();

// The two lists, and their choosers, each owned by the window that opens it.
void CreateListWindows();
void CreateChooserWindows();
