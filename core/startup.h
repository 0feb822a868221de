#pragma once
// The planner's start-up up to its event check, in one place: the silent
// log-on front, the window program, the console tools, the benchmarks and
// the tests all run it, so they cannot disagree on what a folder shows.

#include "core/check.h"
#include "core/datafiles.h"
#include "core/settings.h"
#include "lib/paths.h"

#include <string>
#include <vector>

// Where a planner's files are: its program, settings and help paths and its
// eight data files.
struct TPlannerFolder {
    TProgramPaths Paths;
    TDataFiles Files;
};

// The folder of the planner whose program file is ExeName (the system's
// path); nothing is read.
TPlannerFolder PlannerFolder(const std::string& ExeName);

// PlannerFolder, with the message table put back as the planner shows it and
// no message pending: what every program does before it reads a folder.
TPlannerFolder OpenPlannerFolder(const std::string& ExeName);

// What a planner works on: its folder, the records, the settings and
// whether it was started for editing.
struct TPlannerData {
    TPlannerFolder Folder;
    TRecords Records;
    TSettings Settings;
    bool EditMode = false;
};

// The check of Data as the planner runs it today.
TCheckResult CheckData(const TPlannerData& Data, int32_t BirthdaySize = BirthdayRowSize);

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
    // Silent and Show: what was read. Otherwise empty records (and the
    // settings read before the failure), from which no save may be made.
    TPlannerData Data;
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

// Opens the folder of ExeName, loads the four data files and the settings,
// then runs the check. Messages (31, 32) go through the installed dialog.
// Never throws for a file: a failed read comes back as Fatal. BirthdaySize
// as for CheckData.
TStartUp RunStartUp(const std::string& ExeName, const std::vector<std::string>& Params,
                    TStartMode Mode, int32_t BirthdaySize = BirthdayRowSize);
