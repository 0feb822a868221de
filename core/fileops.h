#pragma once
// The file system steps that the save, its journal, the recovery and the
// readers share. Internal to core/; callers include core/safefile.h.

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fileops {

// Closes a descriptor on every path out of a scope.
class TFd {
public:
    explicit TFd(int Fd) : Fd_(Fd) {}
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd() {
        if (Fd_ >= 0)
            ::close(Fd_);
    }
    int Get() const { return Fd_; }
    void Release() { Fd_ = -1; }
    // Closes now and reports the result; a failed close can mean lost data.
    int Close() {
        const int R = ::close(Fd_);
        Fd_ = -1;
        return R;
    }

private:
    int Fd_;
};

std::filesystem::path FolderOf(const std::filesystem::path& Name);

// The distinct folders the targets of Items stand in.
template <class TItems> std::vector<std::filesystem::path> FoldersOf(const TItems& Items) {
    std::vector<std::filesystem::path> Folders;
    for (const auto& I : Items)
        if (std::find(Folders.begin(), Folders.end(), FolderOf(I.Target)) == Folders.end())
            Folders.push_back(FolderOf(I.Target));
    return Folders;
}

// The file a name stands for: a symbolic link is followed, so that a data
// file kept elsewhere (a synced folder) stays where it is. A link that leads
// nowhere is refused (EInOutError) rather than creating a file at some other
// place.
std::filesystem::path RealTarget(const std::string& AnsiName);

// "<name>.~<pid>-<number>". A name taken already (left over, or planted by
// someone who read our process number) makes the next try unpredictable.
std::filesystem::path TempNameFor(const std::filesystem::path& Target, unsigned Attempt = 0);

// "<name>.~<pid>-<counter>", as TempNameFor makes them.
bool IsTempOf(const std::string& Entry, const std::string& Target);

// Syncs a folder's entries; 0 or an errno value. Some file systems cannot
// sync a folder at all; that is no failure of ours.
int SyncFolder(const std::filesystem::path& Folder);

} // namespace fileops
