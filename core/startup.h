#pragma once
// The planner's start-up up to its event check, in one place: the silent
// log-on front, the window program, the console tools, the benchmarks and
// the tests all run it, so they cannot disagree on what a folder shows.

#include "core/check.h"

#include <string>
#include <vector>

// The planner's paths and data file names for the planner whose program
// file is ExeName (the system's path); nothing else changes.
void SetPlannerPaths(const std::string& ExeName);

// Paths, messages and file names for the planner whose program file is
// ExeName (the system's path), records emptied, settings at their defaults.
void OpenPlannerFolder(const std::string& ExeName);

enum class TStartOutcome {
    Silent, // every file read, no message, nothing due, not edit mode
    Show,   // the main window shows Check's rows
    Ended,  // a data file was missing: message 32 shown, the program ends
    Fatal,  // a file could not be read: Reason says which and why
};

struct TStartUp {
    TStartOutcome Outcome = TStartOutcome::Fatal;
    std::string Reason; // Fatal: the text for the user
    std::string Brief;  // Fatal: one line, "<file>: <reason>", for consoles
    TCheckResult Check; // Silent and Show
};

enum class TStartMode {
    // Reads only; a missing data file means Ended without touching the folder.
    ReadOnly,
    // The window's start, holding the folder's lock: a save cut short is
    // completed first; a missing data file is brought back from its copy,
    // or made empty when there is none, before the program ends.
    Window,
};

// Loads the four data files and the settings, then runs the check, after
// OpenPlannerFolder. Messages (31, 32) go through the installed dialog.
// Never throws for a file: a failed read comes back as Fatal and leaves no
// state from which a later save could overwrite data.
TStartUp RunStartUp(const std::vector<std::string>& Params, TStartMode Mode);
