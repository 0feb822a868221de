#pragma once
// Bounded reading of the planner's own files: never blocks on a pipe or a
// device, takes only regular files, and refuses sizes far beyond what the
// caller reads.

#include "core/inouterror.h"

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

// The largest file any reader of ours takes, unless it says less.
constexpr std::size_t DefaultReadLimit = 16u << 20;

// Reads at most MaxBytes of a file. Never blocks on a pipe or a device: only
// a regular file of at most Limit bytes is read. Throws EInOutError when the
// file cannot be opened or read (missing, a folder, no permission, not a
// regular file, too large).
std::string ReadFileBytes(const std::string& AnsiName,
                          std::size_t MaxBytes = std::numeric_limits<std::size_t>::max(),
                          std::size_t Limit = DefaultReadLimit);

// True when anything (file, folder, link) stands under the name.
bool NameTaken(const std::string& AnsiName);

// Reads a set of files as one: never some files from one save and some from
// the next, also while a save runs in another process or a crashed save
// left its journal. Does not write. Each file must be a regular file of at
// most Limit bytes; at most MaxBytes of it are read. The bytes go to a sink
// in small pieces, so that no file is held in memory whole.
struct TFileRead {
    std::string AnsiName;
    std::size_t MaxBytes;
    std::size_t Limit;
    std::size_t Block = 1; // the sink gets whole blocks (records) but at a file's end
    // A file the folder may lack: missing, a link, or not readable as a
    // regular file of at most Limit bytes, it gives AbsentFile as its size and
    // no bytes, and the sink hears why through Refused.
    bool Optional = false;
};

constexpr std::size_t AbsentFile = std::numeric_limits<std::size_t>::max();

class TFileSetSink {
public:
    virtual ~TFileSetSink() = default;
    // Every file is open and checked; Sizes are the bytes each will give.
    // Called before any Take, so that a refusal thrown here changes nothing.
    virtual void Begin(const std::vector<std::size_t>& Sizes) = 0;
    // The next bytes of file Index, in order.
    virtual void Take(std::size_t Index, const char* Data, std::size_t Size) = 0;
    // File Index was read to its end.
    virtual void End(std::size_t Index) = 0;
    // An optional file Index not taken, before Begin; Reason empty when none stands there.
    virtual void Refused(std::size_t Index, const std::string& Reason) {
        (void)Index;
        (void)Reason;
    }
};

// When the set changed under the read, the sink gets it all again from
// Begin. An error thrown after Begin (a failed read) may leave the sink
// with part of the files.
void ReadFileSet(const std::vector<TFileRead>& Files, TFileSetSink& Sink);
