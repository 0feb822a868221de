#include "core/safefile.h"

#include "lib/paths.h"
#include "lib/shortstring.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <optional>
#include <random>
#include <sys/ioctl.h>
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

struct TPending {
    std::string AnsiName;
    std::filesystem::path Target; // the real file: a link's target
    std::filesystem::path Temp;
};

constexpr const char* JournalName = "Tempra.journal";
// The journal names files by their bare names only, relative to its own
// folder: a moved or copied folder then finishes its own save in its own
// place, and a planted journal cannot name anything outside the set.
constexpr const char* JournalHead = "TEMPRA-JOURNAL 2\n";
constexpr const char* JournalHeadBeforeBareNames = "TEMPRA-JOURNAL 1\n";
// Far above what a save of ours writes (a few hundred bytes).
constexpr std::size_t JournalLimit = 64u << 10;
constexpr const char* JournalEnd = "END\n";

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

std::filesystem::path FolderOf(const std::filesystem::path& Name) {
    auto Folder = Name.parent_path();
    return Folder.empty() ? std::filesystem::path(".") : Folder;
}

// The file a name stands for: a symbolic link is followed, so that a data
// file kept elsewhere (a synced folder) stays where it is. A link that leads
// nowhere is refused rather than creating a file at some other place.
std::filesystem::path RealTarget(const std::string& AnsiName) {
    const auto Name = NativeName(AnsiName);
    std::error_code Ec;
    const auto St = std::filesystem::symlink_status(Name, Ec);
    if (!Ec && std::filesystem::is_symlink(St) && !std::filesystem::exists(Name, Ec))
        throw EInOutError(AnsiName, "символическая ссылка указывает на несуществующий файл");
    // Links in the folders above are resolved too, so that the journal and
    // its readers name every file the same way.
    auto Real = std::filesystem::weakly_canonical(Name, Ec);
    return Ec ? std::filesystem::absolute(Name) : Real;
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

// "<name>.~<pid>-<number>". A name taken already (left over, or planted by
// someone who read our process number) makes the next try unpredictable.
std::filesystem::path TempNameFor(const std::filesystem::path& Target, unsigned Attempt = 0) {
    static unsigned Counter = 0;
    auto Name = Target;
    std::uint64_t Number = ++Counter;
    if (Attempt > 0) {
        static std::random_device Device;
        Number = (std::uint64_t{Device()} << 32 | Device()) % 1000000000000u + 1;
    }
    Name += ".~" + std::to_string(::getpid()) + "-" + std::to_string(Number);
    return Name;
}

// "<name>.~<pid>-<counter>", as TempNameFor makes them.
bool IsTempOf(const std::string& Entry, const std::string& Target) {
    const std::string Prefix = Target + ".~";
    if (Entry.compare(0, Prefix.size(), Prefix) != 0)
        return false;
    const std::string Rest = Entry.substr(Prefix.size());
    const auto Dash = Rest.find('-');
    return Dash != std::string::npos && Dash != 0 && Dash + 1 != Rest.size() &&
           Rest.find_first_not_of("0123456789-") == std::string::npos &&
           Rest.find('-', Dash + 1) == std::string::npos;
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

// Some file systems cannot sync a folder at all; that is no failure of ours.
int SyncFolder(const std::filesystem::path& Folder) {
    const int Fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0)
        return errno;
    int R = ::fsync(Fd) == 0 ? 0 : errno;
    ::close(Fd);
    if (R == EINVAL || R == ENOTSUP || R == EROFS)
        R = 0;
    return R;
}

// The distinct folders the targets of Items stand in.
template <class TItems> std::vector<std::filesystem::path> FoldersOf(const TItems& Items) {
    std::vector<std::filesystem::path> Folders;
    for (const auto& I : Items)
        if (std::find(Folders.begin(), Folders.end(), FolderOf(I.Target)) == Folders.end())
            Folders.push_back(FolderOf(I.Target));
    return Folders;
}

// Bare names as written: Temp stands beside Name's real file.
struct TJournalEntry {
    std::string Temp, Name;
};

// A name the journal may hold: one entry of a folder, no path.
bool IsBareName(const std::string& Name) {
    return !Name.empty() && Name.size() <= 255 && Name != "." && Name != ".." &&
           Name.find('/') == std::string::npos;
}

std::string JournalImage(const std::vector<TPending>& Pending) {
    std::string Out = JournalHead;
    for (const auto& P : Pending) {
        Out += P.Temp.filename().string();
        Out += '\0';
        Out += NativeName(P.AnsiName).filename().string();
        Out += '\0';
    }
    return Out + JournalEnd;
}

// Entries of a whole journal of ours; nullopt for anything else (a journal
// is made by a rename, so a torn one was never ours).
// A journal left by an earlier version named the files by full paths. Such a
// name counts only when it lies directly in the journal's own folder; it is
// then read as its bare name, so a save cut short before an upgrade is still
// finished, and a moved or planted one is refused like any other.
std::optional<std::string> BareNameFromOldJournal(const std::string& Path,
                                                  const std::filesystem::path& Folder) {
    const std::filesystem::path P(Path);
    if (!P.is_absolute() || !P.has_filename())
        return std::nullopt;
    std::error_code Ec;
    if (!std::filesystem::equivalent(P.parent_path(), Folder, Ec) || Ec)
        return std::nullopt;
    return P.filename().string();
}

std::optional<std::vector<TJournalEntry>> ParseJournal(const std::string& Text,
                                                       const std::filesystem::path& Folder) {
    const std::string End = JournalEnd;
    const std::string OldHead = JournalHeadBeforeBareNames;
    const bool Old = Text.compare(0, OldHead.size(), OldHead) == 0;
    const std::string Head = Old ? OldHead : JournalHead;
    if (Text.size() < Head.size() + End.size() || Text.compare(0, Head.size(), Head) != 0 ||
        Text.compare(Text.size() - End.size(), End.size(), End) != 0)
        return std::nullopt;
    const std::string Body = Text.substr(Head.size(), Text.size() - Head.size() - End.size());
    std::vector<std::string> Fields;
    std::size_t I = 0;
    while (I < Body.size()) {
        const auto Nul = Body.find('\0', I);
        if (Nul == std::string::npos)
            return std::nullopt;
        Fields.push_back(Body.substr(I, Nul - I));
        I = Nul + 1;
    }
    if (Fields.empty() || Fields.size() % 2 != 0)
        return std::nullopt;
    std::vector<TJournalEntry> Entries;
    if (Old) {
        for (auto& Field : Fields) {
            const auto Bare = BareNameFromOldJournal(Field, Folder);
            if (!Bare)
                return std::nullopt;
            Field = *Bare;
        }
    }
    for (std::size_t F = 0; F < Fields.size(); F += 2) {
        if (!IsBareName(Fields[F]) || !IsBareName(Fields[F + 1]))
            return std::nullopt;
        for (const auto& E : Entries)
            if (E.Name == Fields[F + 1] || E.Temp == Fields[F])
                return std::nullopt;
        Entries.push_back({Fields[F], Fields[F + 1]});
    }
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
    WriteAll(Fd, JournalImage(Pending), Fail);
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

// Opens a regular file of at most Limit bytes for reading; Size receives
// its size and Id, when given, its device and inode.
int OpenToRead(const std::filesystem::path& Name, const std::string& AnsiName, std::size_t Limit,
               std::size_t& Size, std::pair<dev_t, ino_t>* Id) {
    // Non-blocking, so that a pipe at the name cannot hang the log-on check.
    TFd Fd(::open(Name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (Fd.Get() < 0)
        throw EInOutError(AnsiName, errno);
    struct stat St {};
    if (::fstat(Fd.Get(), &St) != 0)
        throw EInOutError(AnsiName, errno);
    if (Id != nullptr)
        *Id = {St.st_dev, St.st_ino};
    if (S_ISDIR(St.st_mode))
        throw EInOutError(AnsiName, EISDIR);
    if (!S_ISREG(St.st_mode))
        throw EInOutError(AnsiName, "не обычный файл");
    if (static_cast<std::uintmax_t>(St.st_size) > Limit)
        throw EInOutError(AnsiName, "файл слишком велик (" + std::to_string(St.st_size) +
                                        " байт, допустимо не более " + std::to_string(Limit) + ")");
    Size = static_cast<std::size_t>(St.st_size);
    const int Open = Fd.Get();
    Fd.Release();
    return Open;
}

// Reads up to Size bytes; fewer only at the file's end.
std::size_t ReadUpTo(int Fd, const std::string& AnsiName, char* To, std::size_t Size) {
    std::size_t Have = 0;
    while (Have < Size) {
        const ssize_t N = ::read(Fd, To + Have, Size - Have);
        if (N < 0) {
            if (errno == EINTR)
                continue;
            throw EInOutError(AnsiName, errno);
        }
        if (N == 0)
            break;
        Have += static_cast<std::size_t>(N);
    }
    return Have;
}

std::string ReadPath(const std::filesystem::path& Name, const std::string& AnsiName,
                     std::size_t MaxBytes, std::size_t Limit) {
    std::size_t Size = 0;
    TFd Fd(OpenToRead(Name, AnsiName, Limit, Size, nullptr));
    // One buffer of the file's size, and one byte more for a file that grew.
    std::string Bytes(std::min({MaxBytes, Limit, Size + 1}), '\0');
    Bytes.resize(ReadUpTo(Fd.Get(), AnsiName, Bytes.data(), Bytes.size()));
    return Bytes;
}

// A journal read: Missing when none stands in the folder; otherwise its
// entries, or Problem saying why it is not one of ours.
struct TJournalRead {
    bool Missing = false;
    std::optional<std::vector<TJournalEntry>> Entries;
    std::string Problem;
};

TJournalRead ReadJournal(const std::filesystem::path& Journal) {
    TJournalRead R;
    struct stat St {};
    if (::lstat(Journal.c_str(), &St) != 0 && errno == ENOENT) {
        R.Missing = true;
        return R;
    }
    if (S_ISLNK(St.st_mode)) {
        R.Problem = "символическая ссылка";
        return R;
    }
    try {
        R.Entries = ParseJournal(ReadPath(Journal, Journal.string(),
                                          std::numeric_limits<std::size_t>::max(), JournalLimit),
                                 Journal.parent_path());
        if (!R.Entries)
            R.Problem = "повреждён или записан не Ежедневником";
    } catch (const EInOutError& E) {
        R.Problem = E.Reason;
    }
    return R;
}

// The file an entry renames over and the temporary file it renames, both
// checked: Name one of Allowed, Temp a temporary name of that very file
// beside it. Empty Problem when the entry may be acted on.
struct TJournalStep {
    std::filesystem::path Temp, Target;
    std::string Problem;
};

TJournalStep ResolveEntry(const std::filesystem::path& Folder, const TJournalEntry& E,
                          const std::vector<std::string>& Allowed) {
    TJournalStep S;
    if (std::find(Allowed.begin(), Allowed.end(), E.Name) == Allowed.end()) {
        S.Problem = "называет файл " + E.Name + ", не входящий в набор";
        return S;
    }
    try {
        S.Target = RealTarget((Folder / E.Name).string());
    } catch (const EInOutError& Err) {
        S.Problem = E.Name + ": " + Err.Reason;
        return S;
    }
    if (!IsTempOf(E.Temp, S.Target.filename().string())) {
        S.Problem = "называет " + E.Temp + " временным файлом для " + E.Name;
        return S;
    }
    S.Temp = FolderOf(S.Target) / E.Temp;
    struct stat St {};
    if (::lstat(S.Temp.c_str(), &St) == 0 && !S_ISREG(St.st_mode))
        S.Problem = E.Temp + ": не обычный файл";
    return S;
}

std::filesystem::path JournalIn(const std::filesystem::path& Folder) {
    return Folder / JournalName;
}

// The device and inode a name stands for now; {0, 0} when nothing does.
std::pair<dev_t, ino_t> IdentityOf(const std::filesystem::path& Name) {
    struct stat St {};
    if (::stat(Name.c_str(), &St) != 0)
        return {0, 0};
    return {St.st_dev, St.st_ino};
}

// The bytes handed to a sink at a time, rounded down to whole records.
constexpr std::size_t ReadChunk = 16u << 10;

struct TOpenFile {
    int Fd = -1;
    std::size_t Size = 0; // what is read: the size, at most MaxBytes
    std::pair<dev_t, ino_t> Id{0, 0};
    std::filesystem::path Source;
};

// The files of one attempt, closed on every way out.
struct TOpenFiles {
    std::vector<TOpenFile> Files;
    TOpenFiles() = default;
    TOpenFiles(const TOpenFiles&) = delete;
    TOpenFiles& operator=(const TOpenFiles&) = delete;
    ~TOpenFiles() {
        for (const auto& F : Files)
            ::close(F.Fd);
    }
};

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

void RecoverFiles(const std::filesystem::path& Folder, const std::vector<std::string>& AnsiNames) {
    const auto Journal = JournalIn(Folder);
    const auto Read = ReadJournal(Journal);
    if (!Read.Missing) {
        auto Refuse = [&Journal](const std::string& Why) {
            throw EInOutError(Journal.string(), "журнал сохранения не принят (" + Why +
                                                    "); ничего не переименовано и не удалено");
        };
        if (!Read.Entries)
            Refuse(Read.Problem);
        std::vector<std::string> Allowed;
        for (const auto& Name : AnsiNames)
            Allowed.push_back(NativeName(Name).filename().string());
        // Every entry is checked before the first rename.
        std::vector<TJournalStep> Steps;
        for (const auto& E : *Read.Entries) {
            Steps.push_back(ResolveEntry(Folder, E, Allowed));
            if (!Steps.back().Problem.empty())
                Refuse(Steps.back().Problem);
        }
        for (const auto& S : Steps)
            if (::rename(S.Temp.c_str(), S.Target.c_str()) != 0 && errno != ENOENT)
                throw EInOutError(S.Target.string(), errno);
        for (const auto& F : FoldersOf(Steps))
            if (const int Code = SyncFolder(F); Code != 0)
                throw EInOutError(F.string(), Code);
        ::unlink(Journal.c_str());
    }
    // Temporary files of saves that never committed, and of the journal.
    std::vector<std::filesystem::path> Targets{Journal};
    for (const auto& Name : AnsiNames) {
        try {
            Targets.push_back(RealTarget(Name));
        } catch (const EInOutError&) {
            // A link that leads nowhere has no leftovers of ours.
        }
    }
    for (const auto& Target : Targets) {
        std::error_code Ec;
        for (const auto& E : std::filesystem::directory_iterator(FolderOf(Target), Ec)) {
            if (IsTempOf(E.path().filename().string(), Target.filename().string()) &&
                E.is_regular_file(Ec))
                ::unlink(E.path().c_str());
        }
    }
    SyncFolder(Folder);
}

void ReadFileSet(const std::vector<TFileRead>& Files, TFileSetSink& Sink) {
    if (Files.empty())
        return;
    const auto Journal = JournalIn(FolderOf(NativeName(Files.front().AnsiName)));
    // One small buffer for all files: the log-on check should touch little
    // more memory than a program that only reads them.
    std::vector<std::size_t> Chunk;
    std::size_t BufferSize = 0;
    for (const auto& F : Files) {
        const std::size_t Block = std::max<std::size_t>(F.Block, 1);
        Chunk.push_back(std::max(ReadChunk / Block, std::size_t{1}) * Block);
        BufferSize = std::max(BufferSize, Chunk.back());
    }
    const std::unique_ptr<char[]> Buffer(new char[BufferSize]);
    // A save in another process may rename between two of our reads: read
    // again until nothing changed under us. A committed journal means its
    // new files are the contents, renamed or not yet.
    for (int Attempt = 0;; ++Attempt) {
        const auto JournalBefore = IdentityOf(Journal);
        // A journal not of ours is never followed; its start refuses it.
        std::optional<std::vector<TJournalEntry>> Entries;
        if (JournalBefore.second != 0)
            Entries = ReadJournal(Journal).Entries;
        // Every file is opened and checked before the first byte is handed
        // over, so that a refusal leaves the sink's state alone.
        TOpenFiles Open;
        bool Changed = false;
        for (const auto& F : Files) {
            std::filesystem::path Source = NativeName(F.AnsiName);
            if (Entries) {
                const std::string Bare = Source.filename().string();
                for (const auto& E : *Entries) {
                    if (E.Name != Bare)
                        continue;
                    const auto S = ResolveEntry(FolderOf(Journal), E, {Bare});
                    if (S.Problem.empty() && IdentityOf(S.Temp).second != 0)
                        Source = S.Temp;
                }
            }
            TOpenFile O;
            try {
                O.Fd = OpenToRead(Source, F.AnsiName, F.Limit, O.Size, &O.Id);
            } catch (const EInOutError&) {
                // A journal's file renamed meanwhile: the check below retries.
                if (Source == NativeName(F.AnsiName))
                    throw;
                Changed = true;
                break;
            }
            O.Size = std::min(O.Size, F.MaxBytes);
            O.Source = std::move(Source);
            Open.Files.push_back(std::move(O));
        }
        if (!Changed) {
            std::vector<std::size_t> Sizes;
            for (const auto& O : Open.Files)
                Sizes.push_back(O.Size);
            Sink.Begin(Sizes);
        }
        for (std::size_t I = 0; !Changed && I < Open.Files.size(); ++I) {
            const TOpenFile& O = Open.Files[I];
            std::size_t Done = 0;
            while (Done < O.Size) {
                const std::size_t Want = std::min(Chunk[I], O.Size - Done);
                const std::size_t Got = ReadUpTo(O.Fd, Files[I].AnsiName, Buffer.get(), Want);
                if (Got < Want) {
                    // Shorter than it was a moment ago: read it again.
                    Changed = true;
                    break;
                }
                Sink.Take(I, Buffer.get(), Got);
                Done += Got;
            }
            if (!Changed)
                Sink.End(I);
        }
        bool Same = !Changed && IdentityOf(Journal) == JournalBefore;
        for (std::size_t I = 0; Same && I < Open.Files.size(); ++I)
            Same = IdentityOf(Open.Files[I].Source) == Open.Files[I].Id &&
                   Open.Files[I].Id.second != 0;
        if (Same)
            return;
        if (Attempt >= 200)
            throw EInOutError(Files.front().AnsiName, "сохранение в другой программе не завершено");
        ::usleep(5000);
    }
}

void SetCommitStepHook(std::function<void(const std::string&)> Hook) {
    StepHook() = std::move(Hook);
}

std::string ReadFileBytes(const std::string& AnsiName, std::size_t MaxBytes, std::size_t Limit) {
    return ReadPath(NativeName(AnsiName), AnsiName, MaxBytes, Limit);
}

bool NameTaken(const std::string& AnsiName) {
    std::error_code Ec;
    const auto St = std::filesystem::symlink_status(NativeName(AnsiName), Ec);
    return std::filesystem::exists(St);
}
