#pragma once
// One writer per planner folder. Whoever may write the data files (a planner
// with its window open, Setupnote's copy, an import) holds an exclusive
// flock on "Tempra.lock" in the folder for as long as it may write. The lock
// file is opened without following a link; a lock that cannot be opened or
// taken means a refusal, never a writer without it. The file names the
// holder's process for people only: nothing acts on that number.

#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>

inline constexpr const char* LockFileName = "Tempra.lock";

class TFolderLock {
public:
    ~TFolderLock();
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

    // Takes the lock without waiting. Null when another process holds it;
    // then Holder is that process (0 when unknown). Throws EInOutError when
    // the lock file cannot be opened. The holder then makes the folder
    // whole before it reads anything for writing (RecoverDataFiles).
    static std::unique_ptr<TFolderLock> TryTake(const std::filesystem::path& Folder, pid_t& Holder);

    // Whether a process holds Folder's lock now, found without taking it:
    // asking never makes a window that starts at this moment find the folder
    // taken. False when there is no lock file or it cannot be told.
    static bool Held(const std::filesystem::path& Folder);

    const std::filesystem::path& Folder() const { return Folder_; }

private:
    TFolderLock(std::filesystem::path Folder, int Fd) : Folder_(std::move(Folder)), Fd_(Fd) {}
    std::filesystem::path Folder_;
    int Fd_;
};

// The text for a refusal because Holder has the folder.
std::string FolderBusyText(const std::filesystem::path& Folder);

// The text for a refusal because the lock file LockName cannot be opened or
// locked at all (Reason from the system).
std::string FolderLockErrorText(const std::string& LockName, const std::string& Reason);
