// Preloaded into a writer under test (LD_PRELOAD): counts the system calls
// that touch one folder (open, write, fsync, rename, unlink, flock) and lists
// them, fails the Nth with an error, or ends the process with SIGKILL right
// after it. Calls on anything outside the folder pass untouched, so the
// program's own output, libraries and display are never hit.
//
//   TEMPRA_FAULT_DIR    the folder (absolute, without links)
//   TEMPRA_FAULT_LOG    append "<call> <name>" for each counted call to this file
//   TEMPRA_FAULT_AT     the number (from 1) of the call to act on
//   TEMPRA_FAULT_ERRNO  fail that call with this errno; without it, SIGKILL after it

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

char Dir[PATH_MAX];
std::size_t DirLen = 0;
int LogFd = -1;
long At = 0;
int Errno = 0;
long Count = 0;

__attribute__((constructor)) void Configure() {
    const char* D = std::getenv("TEMPRA_FAULT_DIR");
    if (D == nullptr || *D != '/' || std::strlen(D) >= sizeof Dir)
        return;
    std::strcpy(Dir, D);
    DirLen = std::strlen(Dir);
    while (DirLen > 1 && Dir[DirLen - 1] == '/')
        Dir[--DirLen] = '\0';
    if (const char* L = std::getenv("TEMPRA_FAULT_LOG"))
        LogFd = static_cast<int>(
            ::syscall(SYS_openat, AT_FDCWD, L, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (const char* A = std::getenv("TEMPRA_FAULT_AT"))
        At = std::atol(A);
    if (const char* E = std::getenv("TEMPRA_FAULT_ERRNO"))
        Errno = std::atoi(E);
}

bool Under(const char* Path) {
    return std::strncmp(Path, Dir, DirLen) == 0 && (Path[DirLen] == '\0' || Path[DirLen] == '/');
}

// Path as seen from DirFd (AT_FDCWD or a folder), made absolute.
bool PathInDir(int DirFd, const char* Path) {
    if (DirLen == 0 || Path == nullptr)
        return false;
    if (*Path == '/')
        return Under(Path);
    char Base[PATH_MAX];
    if (DirFd == AT_FDCWD) {
        if (::getcwd(Base, sizeof Base) == nullptr)
            return false;
    } else {
        char Link[64];
        std::snprintf(Link, sizeof Link, "/proc/self/fd/%d", DirFd);
        const ssize_t N = ::readlink(Link, Base, sizeof Base - 1);
        if (N <= 0)
            return false;
        Base[N] = '\0';
    }
    char Full[2 * PATH_MAX];
    std::snprintf(Full, sizeof Full, "%s/%s", Base, Path);
    return Under(Full);
}

bool FdInDir(int Fd, char* Name, std::size_t Size) {
    if (DirLen == 0 || Fd < 0)
        return false;
    char Link[64];
    std::snprintf(Link, sizeof Link, "/proc/self/fd/%d", Fd);
    const ssize_t N = ::readlink(Link, Name, Size - 1);
    if (N <= 0)
        return false;
    Name[N] = '\0';
    return Under(Name);
}

const char* Bare(const char* Path) {
    const char* Slash = std::strrchr(Path, '/');
    return Slash != nullptr && Slash[1] != '\0' ? Slash + 1 : Path;
}

// Counts one call; true when it must fail (errno is then set).
bool Before(const char* Call, const char* Path) {
    ++Count;
    if (LogFd >= 0) {
        char Line[PATH_MAX + 32];
        const int N = std::snprintf(Line, sizeof Line, "%s %s\n", Call, Bare(Path));
        if (N > 0)
            ::syscall(SYS_write, LogFd, Line, static_cast<std::size_t>(N));
    }
    if (Count == At && Errno != 0) {
        errno = Errno;
        return true;
    }
    return false;
}

void After(bool Counted) {
    if (Counted && Count == At && Errno == 0)
        ::syscall(SYS_kill, ::getpid(), SIGKILL);
}

long OpenAt(int DirFd, const char* Path, int Flags, mode_t Mode) {
    const bool Counted = PathInDir(DirFd, Path);
    if (Counted && Before("open", Path))
        return -1;
    const long R = ::syscall(SYS_openat, DirFd, Path, Flags, Mode);
    After(Counted);
    return R;
}

mode_t ModeArg(int Flags, va_list Args) {
    return (Flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(Args, int)) : 0;
}

// The fd calls: write, fsync, flock.
template <class TCall> long OnFd(const char* Call, int Fd, TCall Do) {
    char Name[PATH_MAX];
    const bool Counted = FdInDir(Fd, Name, sizeof Name);
    if (Counted && Before(Call, Name))
        return -1;
    const long R = Do();
    After(Counted);
    return R;
}

long RenameAt(int OldFd, const char* Old, int NewFd, const char* New) {
    const bool Counted = PathInDir(OldFd, Old) || PathInDir(NewFd, New);
    if (Counted && Before("rename", New))
        return -1;
    const long R = ::syscall(SYS_renameat, OldFd, Old, NewFd, New);
    After(Counted);
    return R;
}

} // namespace

extern "C" {

int open(const char* Path, int Flags, ...) {
    va_list Args;
    va_start(Args, Flags);
    const mode_t Mode = ModeArg(Flags, Args);
    va_end(Args);
    return static_cast<int>(OpenAt(AT_FDCWD, Path, Flags, Mode));
}

int openat(int DirFd, const char* Path, int Flags, ...) {
    va_list Args;
    va_start(Args, Flags);
    const mode_t Mode = ModeArg(Flags, Args);
    va_end(Args);
    return static_cast<int>(OpenAt(DirFd, Path, Flags, Mode));
}

// The large-file names are the same calls on a 64-bit system.
int open64(const char* Path, int Flags, ...) __attribute__((alias("open")));
int openat64(int DirFd, const char* Path, int Flags, ...) __attribute__((alias("openat")));

ssize_t write(int Fd, const void* Buf, size_t N) {
    return OnFd("write", Fd, [&] { return ::syscall(SYS_write, Fd, Buf, N); });
}

int fsync(int Fd) {
    return static_cast<int>(OnFd("fsync", Fd, [&] { return ::syscall(SYS_fsync, Fd); }));
}

int fdatasync(int Fd) {
    return static_cast<int>(OnFd("fsync", Fd, [&] { return ::syscall(SYS_fdatasync, Fd); }));
}

int flock(int Fd, int Op) {
    return static_cast<int>(OnFd("flock", Fd, [&] { return ::syscall(SYS_flock, Fd, Op); }));
}

int rename(const char* Old, const char* New) {
    return static_cast<int>(RenameAt(AT_FDCWD, Old, AT_FDCWD, New));
}

int renameat(int OldFd, const char* Old, int NewFd, const char* New) {
    return static_cast<int>(RenameAt(OldFd, Old, NewFd, New));
}

int unlink(const char* Path) {
    const bool Counted = PathInDir(AT_FDCWD, Path);
    if (Counted && Before("unlink", Path))
        return -1;
    const long R = ::syscall(SYS_unlinkat, AT_FDCWD, Path, 0);
    After(Counted);
    return static_cast<int>(R);
}

} // extern "C"
