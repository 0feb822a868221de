#pragma once
// "Tempra.journal": the commit point of a save of several files, as bytes,
// read back and checked before anything acts on it. Internal to core/;
// callers include core/safefile.h.
//
// The journal names files by their bare names only, relative to its own
// folder: a moved or copied folder then finishes its own save in its own
// place, and a planted journal cannot name anything outside the set.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fileops {

std::filesystem::path JournalIn(const std::filesystem::path& Folder);

// Bare names as written: Temp stands beside Name's real file.
struct TJournalEntry {
    std::string Temp, Name;
};

// The whole journal of a save, as it is written.
std::string JournalImage(const std::vector<TJournalEntry>& Entries);

// A journal read: Missing when none stands in the folder; otherwise its
// entries, or Problem saying why it is not one of ours.
struct TJournalRead {
    bool Missing = false;
    std::optional<std::vector<TJournalEntry>> Entries;
    std::string Problem;
};

TJournalRead ReadJournal(const std::filesystem::path& Journal);

// The file an entry renames over and the temporary file it renames, both
// checked: Name one of Allowed, Temp a temporary name of that very file
// beside it. Empty Problem when the entry may be acted on.
struct TJournalStep {
    std::filesystem::path Temp, Target;
    std::string Problem;
};

TJournalStep ResolveEntry(const std::filesystem::path& Folder, const TJournalEntry& E,
                          const std::vector<std::string>& Allowed);

} // namespace fileops
