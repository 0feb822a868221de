#pragma once
// Puts the old copy of a data file back in its place. The data file is
// replaced only by a complete copy: the bytes go to a temporary file in the
// same folder, which is synced and then renamed over the data file. A failure
// leaves the data file as it was; the old copy is only ever read.

#include <functional>
#include <optional>
#include <string>

struct TCopyFailure {
    std::string FileName; // ANSI, as passed in
    std::string Reason;   // the system's words
};

// Names are ANSI. Step runs once for every 100 bytes copied, counted from the
// start of this file, before the rest is read.
std::optional<TCopyFailure> CopyOldFile(const std::string& OldName, const std::string& DataName,
                                        const std::function<void()>& Step);
