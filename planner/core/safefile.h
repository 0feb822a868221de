#pragma once
// File input and output for the planner's own files. Writes never touch the
// old file until the new content is complete on disk: each file is written to
// a temporary file in the same folder, synced, then renamed over the old one.
// Every failure names the file and the system's reason.

#include <cstddef>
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

// Replaces a set of files. All new contents are written and synced before the
// first old file is replaced, so a write failure (full disk, read-only file or
// folder, a folder in a file's place) leaves every old file as it was. A file
// that exists without write permission counts as read-only and is refused,
// also for a user the system would let through.
void SafeWriteFiles(const std::vector<TFileImage>& Files);

// Reads at most MaxBytes of a file. Throws EInOutError when the file cannot
// be opened or read (missing, a folder, no permission).
std::string ReadFileBytes(const std::string& AnsiName,
                          std::size_t MaxBytes = std::numeric_limits<std::size_t>::max());

// True when anything (file, folder, link) stands under the name.
bool NameTaken(const std::string& AnsiName);
