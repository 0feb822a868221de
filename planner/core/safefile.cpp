/*
 * Writes the planner's files by putting each new content into a temporary file beside its target,
 * syncing it, and only then renaming the temporaries over the targets. SafeWriteFiles drives this:
 * it clears temporaries left by processes that have ended, then calls WriteTemp for each file.
 * WriteTemp checks the target and creates a temporary with a unique name. SafeWriteFiles then
 * renames in order and syncs the folder. TFd closes descriptors on every way out, and TPending
 * carries each file's names from the write step to the rename step.
 */
#include "safefile.h"

#include "DelFile.h"
#include "DelStr.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

std::string ReasonOf(int ErrorCode) {
    return std::generic_category().message(ErrorCode);
}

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
    // Closes now and reports the result; a failed close can mean lost data.
    int Close() {
        // Fd_ becomes -1 so the destructor does not close the descriptor a second time.
        const int R = ::close(Fd_);
        Fd_ = -1;
        return R;
    }

private:
    int Fd_;
};

struct TPending {
    // The caller's name for messages, the native target, and the temporary that is renamed over
    // it.
    std::string AnsiName;
    std::filesystem::path Target;
    std::filesystem::path Temp;
};

void RemoveTemps(const std::vector<TPending>& Pending, std::size_t From) {
    // Removes temporaries from index From on; those before it were already renamed into place.
    for (std::size_t I = From; I < Pending.size(); ++I)
        ::unlink(Pending[I].Temp.c_str());
}

// A file we may not write stays as it is, whoever runs the program.
void CheckTarget(const TFileImage& File, const std::filesystem::path& Target, struct stat& St,
                 bool& Exists) {
    // A missing target is fine; any other stat failure, such as a folder that cannot be searched,
    // is thrown.
    Exists = ::stat(Target.c_str(), &St) == 0;
    if (!Exists) {
        if (errno != ENOENT)
            throw EInOutError(File.AnsiName, errno);
        return;
    }
    if (S_ISDIR(St.st_mode))
        throw EInOutError(File.AnsiName, EISDIR);
    // With no write bit at all the file is refused even where access would allow it, e.g. for
    // root.
    if ((St.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        throw EInOutError(File.AnsiName, EACCES);
    if (::access(Target.c_str(), W_OK) != 0)
        throw EInOutError(File.AnsiName, errno);
}

std::filesystem::path TempNameFor(const std::filesystem::path& Target) {
    // The pid plus a counter that grows with each call keeps names apart within and across
    // processes: "a.dat" from process 42 gets "a.dat.~42-1", then "a.dat.~42-2".
    static unsigned Counter = 0;
    auto Name = Target;
    Name += ".~" + std::to_string(::getpid()) + "-" + std::to_string(++Counter);
    return Name;
}

// A saver killed between writing and renaming leaves its temporary files
// behind. Those of processes that no longer run are removed, so they cannot
// pile up; a live saver's files are never touched.
void RemoveStaleTemps(const std::vector<TFileImage>& Files) {
    std::vector<std::pair<std::filesystem::path, std::string>> Prefixes;
    for (const auto& File : Files) {
        const auto Target = NativeName(File.AnsiName);
        Prefixes.emplace_back(Target.parent_path(), Target.filename().string() + ".~");
    }
    // Each folder is listed once, even when several files share it.
    std::vector<std::filesystem::path> Folders;
    for (const auto& P : Prefixes)
        if (std::find(Folders.begin(), Folders.end(), P.first) == Folders.end())
            Folders.push_back(P.first);
    for (const auto& Folder : Folders) {
        std::error_code Ec;
        for (const auto& E : std::filesystem::directory_iterator(
                 Folder.empty() ? std::filesystem::path(".") : Folder, Ec)) {
            const std::string Name = E.path().filename().string();
            for (const auto& [Where, Prefix] : Prefixes) {
                if (Where != Folder || Name.compare(0, Prefix.size(), Prefix) != 0)
                    continue;
                // "<pid>-<counter>", as TempNameFor makes them.
                const std::string Rest = Name.substr(Prefix.size());
                const auto Dash = Rest.find('-');
                // Only digits, one dash and digits, with at most nine pid digits, pass, so stol
                // cannot overflow: "123-4" passes, while "123-", "-4" and "1-2-3" are skipped.
                if (Dash == std::string::npos || Dash == 0 || Dash + 1 == Rest.size() ||
                    Rest.find_first_not_of("0123456789-") != std::string::npos ||
                    Rest.find('-', Dash + 1) != std::string::npos || Dash > 9)
                    continue;
                const pid_t Pid = static_cast<pid_t>(std::stol(Rest.substr(0, Dash)));
                // Signal 0 only tests the pid. Only ESRCH counts as a process that has ended, so a
                // live process of another user (EPERM) keeps its files. Our own pid is skipped,
                // and only regular files are removed.
                if (Pid != ::getpid() && ::kill(Pid, 0) != 0 && errno == ESRCH &&
                    E.is_regular_file(Ec))
                    ::unlink(E.path().c_str());
            }
        }
    }
}

// Writes File into a fresh temporary file beside its target and syncs it.
TPending WriteTemp(const TFileImage& File) {
    TPending P{File.AnsiName, NativeName(File.AnsiName), {}};
    struct stat St {};
    bool Exists = false;
    // Checking first means a refused target fails before any temporary exists.
    CheckTarget(File, P.Target, St, Exists);

    int Fd = -1;
    // O_EXCL refuses an existing name, and on EEXIST the next counter value is tried, up to 102
    // attempts; any other error throws at once.
    for (unsigned Attempt = 0; Fd < 0; ++Attempt) {
        P.Temp = TempNameFor(P.Target);
        Fd = ::open(P.Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (Fd < 0 && (errno != EEXIST || Attempt > 100))
            throw EInOutError(File.AnsiName, errno);
    }
    TFd Guard(Fd);
    // Fail removes the partial temporary before throwing; Guard still closes the descriptor during
    // unwinding.
    auto Fail = [&](int Code) {
        ::unlink(P.Temp.c_str());
        throw EInOutError(File.AnsiName, Code);
    };
    // The temporary takes the old file's permission bits, so the rename keeps them; a new file
    // gets 0666 less the umask.
    if (Exists && ::fchmod(Fd, St.st_mode & 07777) != 0)
        Fail(errno);
    const char* Data = File.Bytes.data();
    std::size_t Left = File.Bytes.size();
    // write may store fewer bytes than asked; the loop goes on from where it stopped and retries
    // after EINTR.
    while (Left > 0) {
        const ssize_t N = ::write(Fd, Data, Left);
        if (N < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        Data += N;
        Left -= static_cast<std::size_t>(N);
    }
    // Both fsync and the result of close are checked, so the bytes are on disk before any rename.
    if (::fsync(Fd) != 0)
        Fail(errno);
    if (Guard.Close() != 0)
        Fail(errno);
    return P;
}

void SyncFolder(const std::filesystem::path& Target) {
    auto Folder = Target.parent_path();
    if (Folder.empty())
        Folder = ".";
    const int Fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd >= 0) {
        ::fsync(Fd); // best effort: the files themselves are already synced
        ::close(Fd);
    }
}

} // namespace

EInOutError::EInOutError(const std::string& Name, int Code)
    : EInOutError(Name, ReasonOf(Code), Code) {}

EInOutError::EInOutError(const std::string& Name, const std::string& Why)
    : EInOutError(Name, Why, 0) {}

EInOutError::EInOutError(const std::string& Name, const std::string& Why, int Code)
    : std::runtime_error(FileNameText(Name) + ": " + Why), FileName(Name), Reason(Why),
      ErrorCode(Code) {}

void SafeWriteFile(const std::string& AnsiName, const std::string& Bytes) {
    SafeWriteFiles({TFileImage{AnsiName, Bytes}});
}

void SafeWriteFiles(const std::vector<TFileImage>& Files) {
    RemoveStaleTemps(Files);
    std::vector<TPending> Pending;
    Pending.reserve(Files.size());
    try {
        for (const auto& File : Files)
            Pending.push_back(WriteTemp(File));
    } catch (...) {
        // A failed write removes the temporaries made so far; no target has been touched yet.
        RemoveTemps(Pending, 0);
        throw;
    }
    for (std::size_t I = 0; I < Pending.size(); ++I) {
        if (::rename(Pending[I].Temp.c_str(), Pending[I].Target.c_str()) != 0) {
            const int Code = errno;
            RemoveTemps(Pending, I);
            throw EInOutError(Pending[I].AnsiName, Code);
        }
    }
    // Syncs the first file's folder so the renames themselves reach the disk.
    if (!Pending.empty())
        SyncFolder(Pending.front().Target);
}

std::string ReadFileBytes(const std::string& AnsiName, std::size_t MaxBytes) {
    const auto Name = NativeName(AnsiName);
    TFd Fd(::open(Name.c_str(), O_RDONLY | O_CLOEXEC));
    if (Fd.Get() < 0)
        throw EInOutError(AnsiName, errno);
    // Read straight into one buffer of the file's size: the planner's start
    // at log-on should cost little more than the bytes themselves.
    struct stat St {};
    std::size_t Want = 65536;
    // A regular file usually arrives in one read: a 1000-byte file gets a 1001-byte buffer, the
    // read returns 1000, and the next read returns 0. Other files grow the buffer in steps of 64
    // KiB.
    if (::fstat(Fd.Get(), &St) == 0 && S_ISREG(St.st_mode))
        Want = static_cast<std::size_t>(St.st_size) + 1; // +1 sees growth
    std::string Bytes;
    std::size_t Have = 0;
    while (Have < MaxBytes) {
        // The buffer grows only when it is full, by at least 4096 bytes and never past MaxBytes.
        if (Bytes.size() == Have)
            Bytes.resize(std::min(MaxBytes, Have + std::max<std::size_t>(Want, 4096)));
        const ssize_t N = ::read(Fd.Get(), Bytes.data() + Have, Bytes.size() - Have);
        if (N < 0) {
            if (errno == EINTR)
                continue;
            throw EInOutError(AnsiName, errno);
        }
        if (N == 0)
            break;
        Have += static_cast<std::size_t>(N);
    }
    // Cut down to the bytes actually read.
    Bytes.resize(Have);
    return Bytes;
}

bool NameTaken(const std::string& AnsiName) {
    std::error_code Ec;
    // symlink_status does not follow links, so a dangling link counts as taken; an error reads as
    // not there.
    const auto St = std::filesystem::symlink_status(NativeName(AnsiName), Ec);
    return std::filesystem::exists(St);
}
