#include "core/safefile.h"

#include "core/fileops.h"
#include "core/journal.h"
#include "lib/paths.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

using namespace fileops;

namespace {

struct TPending {
    std::string AnsiName;
    std::filesystem::path Target; // the real file: a link's target
    std::filesystem::path Temp;
};

std::function<void(const std::string&)>& StepHook() {
    static std::function<void(const std::string&)> Hook;
    return Hook;
}

void Step(const std::string& Name) {
    if (StepHook())
        StepHook()(Name);
}

void RemoveTemps(const std::vector<TPending>& Pending, std::size_t From) {
    for (std::size_t I = From; I < Pending.size(); ++I)
        ::unlink(Pending[I].Temp.c_str());
}

// A file we may not write stays as it is, whoever runs the program.
void CheckTarget(const TFileImage& File, const std::filesystem::path& Target, struct stat& St,
                 bool& Exists) {
    Exists = ::stat(Target.c_str(), &St) == 0;
    if (!Exists) {
        if (errno != ENOENT)
            throw EInOutError(File.AnsiName, errno);
        return;
    }
    if (S_ISDIR(St.st_mode))
        throw EInOutError(File.AnsiName, EISDIR);
    if (!S_ISREG(St.st_mode))
        throw EInOutError(File.AnsiName, "не обычный файл");
    if ((St.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        throw EInOutError(File.AnsiName, EACCES);
    if (::access(Target.c_str(), W_OK) != 0)
        throw EInOutError(File.AnsiName, errno);
    // An immutable or append-only file cannot be renamed over; finding that
    // out only after the commit would leave the save half done.
    const int Fd = ::open(Target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (Fd >= 0) {
        int Flags = 0;
        const bool Known = ::ioctl(Fd, FS_IOC_GETFLAGS, &Flags) == 0;
        ::close(Fd);
        if (Known && (Flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0)
            throw EInOutError(File.AnsiName, EPERM);
    }
}

void WriteAll(int Fd, const std::string& Bytes, const std::function<void(int)>& Fail) {
    const char* Data = Bytes.data();
    std::size_t Left = Bytes.size();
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
}

// Writes File into a fresh temporary file beside its target and syncs it.
TPending WriteTemp(const TFileImage& File) {
    TPending P{File.AnsiName, RealTarget(File.AnsiName), {}};
    struct stat St {};
    bool Exists = false;
    CheckTarget(File, P.Target, St, Exists);

    int Fd = -1;
    for (unsigned Attempt = 0; Fd < 0; ++Attempt) {
        P.Temp = TempNameFor(P.Target, Attempt);
        Fd = ::open(P.Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (Fd < 0 && (errno != EEXIST || Attempt > 100))
            throw EInOutError(File.AnsiName, errno);
    }
    TFd Guard(Fd);
    auto Fail = [&](int Code) {
        ::unlink(P.Temp.c_str());
        throw EInOutError(File.AnsiName, Code);
    };
    if (Exists && ::fchmod(Fd, St.st_mode & 07777) != 0)
        Fail(errno);
    WriteAll(Fd, File.Bytes, Fail);
    if (::fsync(Fd) != 0)
        Fail(errno);
    if (Guard.Close() != 0)
        Fail(errno);
    return P;
}

// The journal's entries for Pending: bare names, as JournalImage writes them.
std::vector<TJournalEntry> EntriesOf(const std::vector<TPending>& Pending) {
    std::vector<TJournalEntry> Entries;
    for (const auto& P : Pending)
        Entries.push_back({P.Temp.filename().string(), NativeName(P.AnsiName).filename().string()});
    return Entries;
}

// Makes the journal durable: written to a temporary name, synced, renamed,
// and the folder synced. After this the save is done, whatever follows.
void CommitJournal(const std::filesystem::path& Journal, const std::vector<TPending>& Pending,
                   const std::string& AnsiName) {
    // A fresh name of our own: whatever stands at a name we guess (a link
    // planted there) is never opened.
    std::filesystem::path Temp;
    int Fd = -1;
    for (unsigned Attempt = 0; Fd < 0; ++Attempt) {
        Temp = TempNameFor(Journal, Attempt);
        Fd = ::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (Fd < 0 && (errno != EEXIST || Attempt > 100))
            throw EInOutError(AnsiName, errno);
    }
    TFd Guard(Fd);
    auto Fail = [&](int Code) {
        ::unlink(Temp.c_str());
        throw EInOutError(AnsiName, Code);
    };
    WriteAll(Fd, JournalImage(EntriesOf(Pending)), Fail);
    if (::fsync(Fd) != 0)
        Fail(errno);
    if (Guard.Close() != 0)
        Fail(errno);
    if (::rename(Temp.c_str(), Journal.c_str()) != 0)
        Fail(errno);
    if (const int Code = SyncFolder(FolderOf(Journal)); Code != 0) {
        // Not durable: take it back while nothing has been renamed yet.
        ::unlink(Journal.c_str());
        throw EInOutError(AnsiName, Code);
    }
}

} // namespace

void SafeWriteFile(const std::string& AnsiName, const std::string& Bytes) {
    SafeWriteFiles({TFileImage{AnsiName, Bytes}});
}

void SafeWriteFiles(const std::vector<TFileImage>& Files) {
    // The journal names its files relative to its own folder.
    if (Files.size() > 1) {
        std::error_code Ec;
        const auto First =
            std::filesystem::weakly_canonical(FolderOf(NativeName(Files.front().AnsiName)), Ec);
        for (const auto& File : Files)
            if (std::filesystem::weakly_canonical(FolderOf(NativeName(File.AnsiName)), Ec) != First)
                throw EInOutError(File.AnsiName, "не в одной папке с остальными файлами");
    }
    std::vector<TPending> Pending;
    Pending.reserve(Files.size());
    try {
        for (const auto& File : Files) {
            Pending.push_back(WriteTemp(File));
            Step("write " + NativeName(File.AnsiName).filename().string());
        }
        for (const auto& Folder : FoldersOf(Pending))
            if (const int Code = SyncFolder(Folder); Code != 0)
                throw EInOutError(Pending.front().AnsiName, Code);
    } catch (...) {
        RemoveTemps(Pending, 0);
        throw;
    }
    if (Pending.empty())
        return;
    // One file needs no journal: its rename alone is atomic.
    const auto Journal = JournalIn(FolderOf(NativeName(Files.front().AnsiName)));
    const bool Journaled = Pending.size() > 1;
    if (Journaled) {
        try {
            CommitJournal(Journal, Pending, Files.front().AnsiName);
        } catch (...) {
            RemoveTemps(Pending, 0);
            throw;
        }
        Step("commit");
    }
    for (std::size_t I = 0; I < Pending.size(); ++I) {
        if (::rename(Pending[I].Temp.c_str(), Pending[I].Target.c_str()) != 0) {
            const int Code = errno;
            if (!Journaled) {
                RemoveTemps(Pending, I);
                throw EInOutError(Pending[I].AnsiName, Code);
            }
            // Past the commit the new set stands; the journal keeps it so.
            throw ECommittedSaveError(Pending[I].AnsiName, Code);
        }
        Step("rename " + NativeName(Pending[I].AnsiName).filename().string());
    }
    for (const auto& Folder : FoldersOf(Pending))
        if (const int Code = SyncFolder(Folder); Code != 0 && Journaled)
            throw ECommittedSaveError(Pending.front().AnsiName, Code);
    if (Journaled) {
        ::unlink(Journal.c_str());
        SyncFolder(FolderOf(Journal));
        Step("done");
    }
}

void SetCommitStepHook(std::function<void(const std::string&)> Hook) {
    StepHook() = std::move(Hook);
}
