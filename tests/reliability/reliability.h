#pragma once
// Shared by the fault-injection tests and bench/faults: record sets, the
// images of the eight data files, folder snapshots and the kill test.

#include "core/datafiles.h"
#include "core/startup.h"

#include <array>
#include <filesystem>
#include <map>
#include <random>
#include <string>

namespace rel {

namespace fs = std::filesystem;

// The eight files a save writes, in the order SaveFiles writes them.
extern const std::array<const char*, 8> DataFiles;

// Fills about half of the slots with random names (Cyrillic and Latin),
// dates, pictures and repetitions.
TRecords RandomRecords(std::mt19937& Rng);

// The planner folder Dir, with the messages loaded and silenced.
TPlannerFolder UseFolder(const fs::path& Dir);

// Name -> content of every entry of a folder; a folder reads as "<dir>".
using TFolder = std::map<std::string, std::string>;
TFolder ReadFolder(const fs::path& Dir);

// The eight files' contents for R, as SaveFiles writes them (made by a real
// save into Scratch, which is then the program folder).
TFolder ImagesOf(const TRecords& R, const fs::path& Scratch);

// Records of file Name in Got that are neither A's nor B's record of the same
// slot; a missing or short file loses the slots it lacks.
int LostRecords(const std::string& Name, const std::string* Got, const std::string& A,
                const std::string& B);

// Entries of the folder that are none of the eight files and not the lock
// file: temporary files and journals of interrupted saves.
int Leftovers(const fs::path& Dir);

struct TKillStats {
    int Rounds = 0;
    int FilesChecked = 0;
    int KillPoints = 0;       // distinct commit steps a kill landed right after
    int TornFiles = 0;        // neither the whole old nor the whole new content
    int LostRecords = 0;      // records found in neither version
    int MixedSets = 0;        // a reader, or the folder after recovery, mixed two saves
    int UnloadableRounds = 0; // the files could not be read afterwards
    int WritingRounds = 0;    // killed while temporary files were being written
    int CommittedRounds = 0;  // killed after a commit, before its last rename
    int Leftovers = 0;        // files left behind after the next writer recovered
    int SaverFailures = 0;    // a saver ended by itself (its save threw)
};

// Starts a saver process that, holding the folder's lock, saves A and B in
// turn without pause and is killed with SIGKILL; then checks what a reader
// sees without the lock, recovers under the lock as the next writer would,
// and checks every one of the eight files again. With AtEveryStep the saver
// kills itself right after each step of one commit in turn (Rounds is then
// a multiple of the steps); otherwise at a random time of up to a few saves.
// Root must be an empty folder on the disk under test.
// WithReminders: both sets also carry reminders ("Reminders.Dat" and its
// copy), the second changing records and their entries together, and each
// check also counts a record read with an entry from the other save as mixed.
TKillStats RunKillTest(const fs::path& Root, int Rounds, unsigned Seed, bool AtEveryStep = false,
                       bool WithReminders = false);

// A and B with reminders on some of their records: B changes some records of
// A and the entries of these records, and keeps others with theirs.
void AddReminders(std::mt19937& Rng, TRecords& A, TRecords& B);

} // namespace rel
