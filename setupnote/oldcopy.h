#pragma once
// Puts the old copies of the data files back in their places, as one save:
// every data file is replaced only once all copies have been read, through
// the planner's transactional save, so a failure or a crash leaves either
// all data files as they were or all of them copied. The old copies are
// only ever read.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct TCopyFailure {
    std::string FileName; // ANSI, as passed in
    std::string Reason;   // the system's words
};

// Pairs of names (old copy, data file), ANSI. Step runs once for every 100
// bytes read, counted from the start of each file.
std::optional<TCopyFailure>
CopyOldFiles(const std::vector<std::pair<std::string, std::string>>& Pairs,
             const std::function<void()>& Step);

inline std::optional<TCopyFailure> CopyOldFile(const std::string& OldName,
                                               const std::string& DataName,
                                               const std::function<void()>& Step) {
    return CopyOldFiles({{OldName, DataName}}, Step);
}
