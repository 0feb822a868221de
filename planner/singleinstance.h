#pragma once
// One planner window per folder. The window program holds the folder's lock
// from before its first window until it ends; a second one started in the
// same folder asks the first to come to the front and ends.

#include <filesystem>

class QWidget;

// True when this process now holds Folder's lock, or when the lock cannot be
// had at all (a read-only folder: the planner still shows its reminders, and
// a save reports the folder). False when another planner has the folder:
// it was asked to raise its window, and this one should end with 0.
bool TakePlannerFolder(const std::filesystem::path& Folder);

// Brings Window to the front whenever a second planner asks.
void RaiseOnRequest(QWidget* Window);
