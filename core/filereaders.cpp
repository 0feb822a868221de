#include "core/filereaders.h"

#include "core/fileops.h"
#include "core/journal.h"
#include "lib/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

using namespace fileops;

namespace {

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
    bool Absent = false; // an optional file not taken: no bytes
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

std::string ReadFileBytes(const std::string& AnsiName, std::size_t MaxBytes, std::size_t Limit) {
    std::size_t Size = 0;
    TFd Fd(OpenToRead(NativeName(AnsiName), AnsiName, Limit, Size, nullptr));
    // One buffer of the file's size, and one byte more for a file that grew.
    std::string Bytes(std::min({MaxBytes, Limit, Size + 1}), '\0');
    Bytes.resize(ReadUpTo(Fd.Get(), AnsiName, Bytes.data(), Bytes.size()));
    return Bytes;
}

bool NameTaken(const std::string& AnsiName) {
    std::error_code Ec;
    const auto St = std::filesystem::symlink_status(NativeName(AnsiName), Ec);
    return std::filesystem::exists(St);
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
        // A journal that is not ours is never followed. Nor are the files
        // read past it: a save it stands for may have renamed some of them
        // and not the rest, and a reader must never see such a mix.
        std::optional<std::vector<TJournalEntry>> Entries;
        std::string Refused;
        if (JournalBefore.second != 0) {
            auto Read = ReadJournal(Journal);
            Entries = std::move(Read.Entries);
            if (!Read.Missing && !Entries)
                Refused = Read.Problem;
        }
        // Every file is opened and checked before the first byte is handed
        // over, so that a refusal leaves the sink's state alone.
        TOpenFiles Open;
        std::vector<std::pair<std::size_t, std::string>> Refusals;
        bool Changed = false;
        for (const auto& F : Files) {
            std::filesystem::path Source = NativeName(F.AnsiName);
            if (Entries) {
                const std::string Bare = Source.filename().string();
                for (const auto& E : *Entries) {
                    if (E.Name != Bare)
                        continue;
                    const auto S = ResolveEntry(FolderOf(Journal), E, {Bare});
                    if (!S.Problem.empty())
                        Refused = S.Problem;
                    else if (IdentityOf(S.Temp).second != 0)
                        Source = S.Temp;
                }
            }
            if (!Refused.empty()) {
                // Gone or replaced meanwhile: a save of another program ended.
                if (IdentityOf(Journal) != JournalBefore) {
                    Changed = true;
                    break;
                }
                throw EInOutError(Journal.string(),
                                  "журнал сохранения не принят (" + Refused +
                                      "); файлы не прочитаны, чтобы не смешать два сохранения");
            }
            TOpenFile O;
            if (F.Optional && Source == NativeName(F.AnsiName)) {
                // Never through a link: the file is ours or not taken.
                struct stat St {};
                std::string Why;
                if (::lstat(Source.c_str(), &St) != 0)
                    Why = errno == ENOENT
                              ? ""
                              : std::error_code(errno, std::generic_category()).message();
                else if (S_ISLNK(St.st_mode))
                    Why = "символическая ссылка";
                else {
                    try {
                        O.Fd = OpenToRead(Source, F.AnsiName, F.Limit, O.Size, &O.Id);
                    } catch (const EInOutError& E) {
                        Why = E.Reason;
                    }
                }
                if (O.Fd < 0) {
                    O.Size = AbsentFile;
                    O.Id = IdentityOf(Source);
                    O.Source = Source;
                    O.Absent = true;
                    Refusals.push_back({Open.Files.size(), Why});
                    Open.Files.push_back(std::move(O));
                    continue;
                }
            }
            try {
                if (O.Fd < 0)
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
            for (const auto& [Index, Why] : Refusals)
                Sink.Refused(Index, Why);
            Sink.Begin(Sizes);
        }
        for (std::size_t I = 0; !Changed && I < Open.Files.size(); ++I) {
            const TOpenFile& O = Open.Files[I];
            std::size_t Done = 0;
            while (!O.Absent && Done < O.Size) {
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
                   (Open.Files[I].Id.second != 0 || Open.Files[I].Absent);
        if (Same)
            return;
        if (Attempt >= 200)
            throw EInOutError(Files.front().AnsiName, "сохранение в другой программе не завершено");
        ::usleep(5000);
    }
}
