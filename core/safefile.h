#pragma once
// File input and output for the planner's own files. Writes never touch the
// old file until the new content is complete on disk: each file is written to
// a temporary file in the same folder, synced, then renamed over the old one.
// Every failure names the file and the system's reason.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

// An input/output failure on one file. FileName is the ANSI name the caller
// used; what() is "<name in UTF-8>: <reason>".
class EInOutError : public std::runtime_error {
public:
    // Reason taken from the system's text for ErrorCode (an errno value).
    EInOutError(const std::string& FileName, int ErrorCode);
    // A reason of our own (e.g. a file too short); ErrorCode is 0.
    EInOutError(const std::string& FileName, const std::string& Reason);

    const std::string FileName;
    const std::string Reason;
    const int ErrorCode;

private:
    EInOutError(const std::string& FileName, const std::string& Reason, int ErrorCode);
};

struct TFileImage {
    std::string AnsiName;
    std::string Bytes;
};

// Replaces (or creates) one file with Bytes. On failure the old file is left
// as it was, no temporary file remains, and EInOutError is thrown.
void SafeWriteFile(const std::string& AnsiName, const std::string& Bytes);

// Replaces a set of files as one transaction. All new contents are written
// and synced beside their targets first, so a write failure (full disk,
// read-only file or folder, a folder in a file's place) leaves every old file
// as it was. A file that exists without write permission counts as
// read-only and is refused, also for a user the system would let through.
// Then a journal naming the new files is made durable in the folder of the
// first file ("Tempra.journal"), by bare names, so all files must stand in
// that folder: from that moment the save counts as done,
// and whoever opens the folder next under its lock (RecoverFiles) finishes
// the renames of a save cut short by a crash. A name that is a symbolic link
// stays one: its target is replaced, in the target's own folder.
void SafeWriteFiles(const std::vector<TFileImage>& Files);

// A save whose journal was committed but whose renames did not all succeed:
// the new contents are what the files hold for every reader from now on, and
// the next start under the lock completes them.
class ECommittedSaveError : public EInOutError {
public:
    using EInOutError::EInOutError;
};

// Under the folder's lock only: completes a committed journal in Folder and
// removes what interrupted saves of the named files left behind. The journal
// may name only AnsiNames' bare names and their temporary names; any other
// journal (a path, a name outside the set, damaged, too large) is refused
// with EInOutError naming it, and nothing is renamed or removed.
void RecoverFiles(const std::filesystem::path& Folder, const std::vector<std::string>& AnsiNames);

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
};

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
};

// When the set changed under the read, the sink gets it all again from
// Begin. An error thrown after Begin (a failed read) may leave the sink
// with part of the files.
void ReadFileSet(const std::vector<TFileRead>& Files, TFileSetSink& Sink);

// Test seam: runs after each step of a commit ("write <file>", "commit",
// "rename <file>", "done") so that tests can end the process at each one.
void SetCommitStepHook(std::function<void(const std::string& Step)> Hook);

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
