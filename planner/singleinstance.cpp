#include "planner/singleinstance.h"

#include "core/folderlock.h"
#include "core/safefile.h"

#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::unique_ptr<TFolderLock>& Held() {
    static std::unique_ptr<TFolderLock> Lock;
    return Lock;
}

int Listener = -1;

// No request may keep a start waiting longer than this.
constexpr int RaiseTimeoutMs = 1500;

// A folder only this user can enter: ours, not a link, no access for anyone
// else. Another account can then neither take the socket's name nor put a
// socket of its own in its place.
bool PrivateFolder(const std::string& Dir) {
    struct stat St {};
    return !Dir.empty() && Dir.front() == '/' && ::lstat(Dir.c_str(), &St) == 0 &&
           S_ISDIR(St.st_mode) && St.st_uid == ::getuid() && (St.st_mode & 077) == 0;
}

std::string Env(const char* Name) {
    const char* V = std::getenv(Name);
    return V != nullptr ? V : "";
}

// The user's runtime folder; without a usable one, a folder of our own in the
// user's cache, made private on first use.
std::string RaiseFolder() {
    if (const std::string Runtime = Env("XDG_RUNTIME_DIR"); PrivateFolder(Runtime))
        return Runtime;
    std::string Cache = Env("XDG_CACHE_HOME");
    if (Cache.empty() || Cache.front() != '/') {
        const std::string Home = Env("HOME");
        if (Home.empty() || Home.front() != '/')
            return {};
        Cache = Home + "/.cache";
    }
    ::mkdir(Cache.c_str(), 0700);
    const std::string Own = Cache + "/tempra";
    ::mkdir(Own.c_str(), 0700);
    return PrivateFolder(Own) ? Own : std::string();
}

// A socket file per folder, named after the folder's device and inode, so
// two folders never reach each other. Empty Why means no channel at all.
bool RaiseAddress(const std::filesystem::path& Folder, sockaddr_un& Address, std::string& Why) {
    struct stat St {};
    if (::stat(Folder.c_str(), &St) != 0) {
        Why = std::strerror(errno);
        return false;
    }
    const std::string Dir = RaiseFolder();
    if (Dir.empty()) {
        Why = "нет личной папки для сокета (XDG_RUNTIME_DIR или ~/.cache/tempra)";
        return false;
    }
    const std::string Name =
        Dir + "/tempra-raise-" + std::to_string(St.st_dev) + "-" + std::to_string(St.st_ino);
    Address = {};
    Address.sun_family = AF_UNIX;
    if (Name.size() >= sizeof Address.sun_path) {
        Why = "слишком длинный путь " + Name;
        return false;
    }
    std::memcpy(Address.sun_path, Name.data(), Name.size());
    return true;
}

// Only a process of our own user counts, at either end.
bool PeerIsUs(int Fd) {
    ucred Peer{};
    socklen_t Size = sizeof Peer;
    return ::getsockopt(Fd, SOL_SOCKET, SO_PEERCRED, &Peer, &Size) == 0 && Peer.uid == ::getuid();
}

// The window works without the channel, only a second start cannot bring it
// forward: said once, on the terminal or in the session's log.
void ReportNoChannel(const std::string& Why) {
    std::fprintf(stderr, "Tempra: повторный запуск не сможет вызвать окно: %s\n", Why.c_str());
}

// Ready before the window exists: a request that comes first waits in the
// socket's queue.
void Listen(const std::filesystem::path& Folder) {
    sockaddr_un Address{};
    std::string Why;
    if (!RaiseAddress(Folder, Address, Why)) {
        ReportNoChannel(Why);
        return;
    }
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (Fd < 0) {
        ReportNoChannel(std::strerror(errno));
        return;
    }
    // We hold the folder's lock: a socket left at the name is from a planner
    // that ended, in a folder only we can write.
    ::unlink(Address.sun_path);
    if (::bind(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof Address) != 0 ||
        ::chmod(Address.sun_path, 0600) != 0 || ::listen(Fd, 8) != 0) {
        ReportNoChannel(std::string(Address.sun_path) + ": " + std::strerror(errno));
        ::close(Fd);
        return;
    }
    Listener = Fd;
}

int MsLeft(std::chrono::steady_clock::time_point Deadline) {
    const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
        Deadline - std::chrono::steady_clock::now());
    return Left.count() > 0 ? static_cast<int>(Left.count()) : 0;
}

// Never waits past the time limit, whatever holds the other end.
void AskToRaise(const std::filesystem::path& Folder) {
    sockaddr_un Address{};
    std::string Why;
    if (!RaiseAddress(Folder, Address, Why))
        return;
    const auto Deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(RaiseTimeoutMs);
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (Fd < 0)
        return;
    bool Connected = false;
    while (true) {
        if (::connect(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof Address) == 0) {
            Connected = true;
            break;
        }
        if (errno == EINPROGRESS) {
            pollfd P{Fd, POLLOUT, 0};
            int Err = 0;
            socklen_t Size = sizeof Err;
            Connected = ::poll(&P, 1, MsLeft(Deadline)) == 1 &&
                        ::getsockopt(Fd, SOL_SOCKET, SO_ERROR, &Err, &Size) == 0 && Err == 0;
            break;
        }
        // A full queue: the window is busy or the listener stalled.
        if ((errno != EAGAIN && errno != EINTR) || MsLeft(Deadline) == 0)
            break;
        ::poll(nullptr, 0, 50);
    }
    if (Connected && PeerIsUs(Fd)) {
        const char C = 'r';
        pollfd P{Fd, POLLOUT, 0};
        if (::poll(&P, 1, MsLeft(Deadline)) == 1) {
            [[maybe_unused]] const ssize_t N = ::send(Fd, &C, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
    }
    ::close(Fd);
}

} // namespace

bool TakePlannerFolder(const std::filesystem::path& Folder) {
    pid_t Holder = 0;
    Held() = TFolderLock::TryTake(Folder, Holder);
    if (Held()) {
        Listen(Folder);
        return true;
    }
    AskToRaise(Folder);
    return false;
}

void RaiseOnRequest(QWidget* Window) {
    if (Listener < 0)
        return;
    auto* Notifier = new QSocketNotifier(Listener, QSocketNotifier::Read, Window);
    QObject::connect(Notifier, &QSocketNotifier::activated, Window, [Window] {
        bool Asked = false;
        for (int Fd; (Fd = ::accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            Asked = Asked || PeerIsUs(Fd);
            ::close(Fd);
        }
        if (!Asked)
            return;
        Window->showNormal();
        Window->raise();
        Window->activateWindow();
    });
}
