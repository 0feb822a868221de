#pragma once
// The daily timer's reminder in a session that may have run for days: a
// desktop notification of what is due, with the action "Открыть" that opens
// the planner's window, instead of a window in the middle of the user's work.
// Where no notification service answers, the window opens as at log-on.

#include <filesystem>

// Runs the planner's check on Folder (the folder of the planner's programs)
// and, when something is due and no window holds the folder, sends the
// notification over the session bus, never to expire on its own, and waits
// for the user's answer: "Открыть" or a click on it starts tempra-window in
// edit mode; "Выполнено" (offered with one due row) and "Напомнить завтра"
// mark the due rows and end; a closed notification ends the wait; midnight
// or a window opened on the folder withdraws it. Needs a QCoreApplication.
// Returns the process's exit code.
int SendDueNotice(const std::filesystem::path& Folder);
