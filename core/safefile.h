#pragma once
// Writes of the planner's own files. Writes never touch the old file until
// the new content is complete on disk: each file is written to a temporary
// file in the same folder, synced, then renamed over the old one. Every
// failure names the file and the system's reason.
//
// The readers and the recovery come with this header, so that a user of the
// planner's files includes only it.

#include "core/filereaders.h"
#include "core/inouterror.h"
#include "core/recovery.h"

#include <functional>
#include <string>
#include <vector>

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

// Test seam: runs after each step of a commit ("write <file>", "commit",
// "rename <file>", "done") so that tests can end the process at each one.
void SetCommitStepHook(std::function<void(const std::string& Step)> Hook);
