#pragma once
// The old copies of the data files, and putting them back in their places as
// one save: every data file is replaced only once all copies have been read,
// through the planner's transactional save, so a failure or a crash leaves
// either all data files as they were or all of them copied. The old copies
// are only ever read.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A data file and the old copy that can take its place (ANSI names).
struct TCopyPair {
    std::string Data;
    std::string Old;
};

// The four data files of the current folder, bare names, in the order their
// copies are read and written.
extern const std::array<TCopyPair, 4> OldCopies;

// The reminders' copy ("Reminders.Old"), restored with the data files when
// it is there; alone it is no earlier installation's data.
extern const TCopyPair RemindersCopy;

// True when at least one of the old copies is there.
bool OldCopiesPresent();

struct TCopyFailure {
    std::string FileName; // ANSI, as passed in
    std::string Reason;   // the system's words
    // The copy was committed and every reader sees the old data back; a
    // step after the commit failed, and the next start completes it.
    bool Saved = false;
};

// Copies each pair's old copy over its data file. Step runs once for every
// 100 bytes read, counted from the start of each file.
std::optional<TCopyFailure> CopyOldFiles(const std::vector<TCopyPair>& Pairs,
                                         const std::function<void()>& Step);

// Setupnote's "Старые" in the current folder: takes the folder's lock,
// finishes a save cut short there, then copies every present old copy.
// Started runs once the lock is held and before the first copy is read.
struct TRestoreResult {
    bool Busy = false; // another program holds the folder; nothing done
    std::optional<TCopyFailure> Failure;
};
TRestoreResult RestoreOldCopies(const std::function<void()>& Started,
                                const std::function<void()>& Step);

inline std::optional<TCopyFailure> CopyOldFile(const TCopyPair& Pair,
                                               const std::function<void()>& Step) {
    return CopyOldFiles({Pair}, Step);
}
