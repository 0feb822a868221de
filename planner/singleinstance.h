#pragma once
// One planner window per folder. The window program holds the folder's lock
// from before its first window until it ends; a second one started in the
// same folder asks the first to come to the front and ends. The request goes
// over a local socket that only a planner window listens on, named after the
// folder's device and inode, in a folder of the user's that no other account
// can enter; asking never waits more than a second or two. No process is ever
// sent a signal, so a program holding the lock for a save (an import) is
// never disturbed.

#include <filesystem>

class QWidget;

// True when this process now holds Folder's lock. False when another program
// has the folder: a planner window there was asked to come to the front, and
// this one should end with 0. Throws EInOutError, naming the lock file, when
// the lock cannot be had at all (a read-only folder, a folder or a dangling
// link at its name): the planner never runs a window without it.
bool TakePlannerFolder(const std::filesystem::path& Folder);

// Brings Window to the front whenever a second planner asks.
void RaiseOnRequest(QWidget* Window);
