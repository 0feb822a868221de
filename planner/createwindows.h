#pragma once
// The planner's windows after the main window (which makes its picture
// windows itself). The rest are made on first use: the lists by the main
// window's list openers, the options dialog by its button, the help window
// by HelpWinShow.

// What must exist before the first paint: the message dialog.
void CreateWindows();

// The two lists at once, where a caller needs them before they are opened;
// a list that exists is kept.
void CreateListWindows();
