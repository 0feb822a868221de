#pragma once
// Every program that writes the planner's folder, run as users run it, killed
// at random moments and right after each system call it makes on the folder,
// and given ENOSPC, EIO or EPERM at each of those calls (through the
// preloaded syscallfaults library). After each run the folder is opened as
// the next start opens it, and every group of files that belongs together
// must come whole from before the writer or whole from after it.

#include "tests/reliability/reliability.h"

#include <functional>
#include <string>
#include <vector>

namespace rel {

struct TWriterPrograms {
    fs::path Exchange;   // tempra-exchange
    fs::path InitFolder; // tempra-init-folder
    fs::path Writer;     // tempra-test-writer
    fs::path Faults;     // the preloaded library
};

struct TWriter {
    std::string Name;
    // Lays out the folder as it stands before the writer runs.
    std::function<void(const fs::path& Dir)> Prepare;
    std::function<std::vector<std::string>(const fs::path& Dir)> Command;
    // Files that must come from one state together.
    std::vector<std::vector<std::string>> Groups;
    // One transaction: a failure (exit 2) leaves every group as it was.
    // Otherwise each group stands alone, and running the writer again after
    // a failure or a kill completes the folder.
    bool AllOrNothing = true;
};

// The import, the options dialog's save, Setupnote's restore and
// tempra-init-folder. Files outside the folder (the contacts) go into Work.
std::vector<TWriter> Writers(const TWriterPrograms& Programs, const fs::path& Work);

struct TWriterStats {
    int Rounds = 0;
    int KillPoints = 0;   // calls a kill landed right after
    int FaultPoints = 0;  // calls failed with an error
    int TornFiles = 0;    // neither the whole old nor the whole new content
    int MixedSets = 0;    // a group, or a reader, mixing before and after
    int LostRecords = 0;  // records of a torn data file found in neither state
    int Leftovers = 0;    // entries neither state has, after the next start
    int WrongReports = 0; // the exit code says other than what the folder holds
    int Unexpected = 0;   // a crash, a refused next start, an unknown exit code
    int Calls = 0;        // calls on the folder in one undisturbed run
};

// Random kills for Rounds rounds, then a kill right after each call.
TWriterStats RunWriterKills(const TWriter& W, const TWriterPrograms& P, const fs::path& Root,
                            int Rounds, unsigned Seed);

// Each call failed once with each of Errnos, or (Cycle) with one of them in
// turn, call by call.
TWriterStats RunWriterFaults(const TWriter& W, const TWriterPrograms& P, const fs::path& Root,
                             const std::vector<int>& Errnos, bool Cycle);

} // namespace rel
