#include "core/folderlock.h"

#include "core/safefile.h"
#include "lib/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

TFolderLock::~TFolderLock() {
    ::close(Fd_); // the lock goes with the descriptor; the file stays
}

std::unique_ptr<TFolderLock> TFolderLock::TryTake(const std::filesystem::path& Folder,
                                                  pid_t& Holder) {
    Holder = 0;
    const auto Name = Folder / LockFileName;
    const int Fd =
        ::open(Name.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (Fd < 0)
        throw EInOutError(Name.string(), errno);
    if (::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
        const int Code = errno;
        char Text[32] = {};
        const ssize_t N = ::pread(Fd, Text, sizeof Text - 1, 0);
        ::close(Fd);
        if (Code != EWOULDBLOCK)
            throw EInOutError(Name.string(), Code);
        if (N > 0)
            Holder = static_cast<pid_t>(std::strtol(Text, nullptr, 10));
        return nullptr;
    }
    const std::string Pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(Fd, 0) != 0 ||
        ::pwrite(Fd, Pid.data(), Pid.size(), 0) != static_cast<ssize_t>(Pid.size())) {
        // The lock holds without the number; only raising the window needs it.
    }
    return std::unique_ptr<TFolderLock>(new TFolderLock(Folder, Fd));
}

bool TFolderLock::Held(const std::filesystem::path& Folder) {
    struct stat St {};
    if (::lstat((Folder / LockFileName).c_str(), &St) != 0 || !S_ISREG(St.st_mode))
        return false;
    // The kernel's table of locks: "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF",
    // the device as major:minor in hexadecimal. Some file systems (a btrfs
    // subvolume, an overlay) show files under an anonymous device (major 0)
    // that the table does not: there the inode alone tells.
    std::ifstream Locks("/proc/locks");
    std::string Line;
    while (std::getline(Locks, Line)) {
        std::istringstream In(Line);
        std::string Number, Kind, Mode, Access, Pid, Id;
        if (!(In >> Number >> Kind))
            continue;
        if (Kind == "->") // a process waiting for the lock: the next field is the kind
            In >> Kind;
        if (Kind != "FLOCK" || !(In >> Mode >> Access >> Pid >> Id))
            continue;
        unsigned Major = 0, Minor = 0;
        unsigned long long Inode = 0;
        if (std::sscanf(Id.c_str(), "%x:%x:%llu", &Major, &Minor, &Inode) != 3 ||
            Inode != static_cast<unsigned long long>(St.st_ino))
            continue;
        if ((Major == major(St.st_dev) && Minor == minor(St.st_dev)) || major(St.st_dev) == 0)
            return true;
    }
    return false;
}

std::string FolderBusyText(const std::filesystem::path& Folder) {
    return "Папка ежедневника " + Folder.string() +
           " сейчас открыта другой программой (окно ежедневника или установка). "
           "Закройте её и повторите; ничего не изменено.";
}

std::string FolderLockErrorText(const std::string& LockName, const std::string& Reason) {
    return "Не удаётся занять папку ежедневника: " + FileNameText(LockName) + ": " + Reason +
           ". Без этого файла две программы могли бы записывать данные одновременно, "
           "поэтому Ежедневник не открыт; ничего не изменено.";
}
