#include "planner/singleinstance.h"

#include "core/folderlock.h"
#include "core/safefile.h"

#include <QSocketNotifier>
#include <QWidget>
#include <cstddef>
#include <cstring>
#include <memory>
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

// An abstract socket: nothing is left in any folder, and it goes with the
// process. Per user and folder, so two folders never reach each other.
socklen_t RaiseAddress(const std::filesystem::path& Folder, sockaddr_un& Address) {
    struct stat St {};
    if (::stat(Folder.c_str(), &St) != 0)
        return 0;
    const std::string Name = "tempra-raise-" + std::to_string(::getuid()) + "-" +
                             std::to_string(St.st_dev) + "-" + std::to_string(St.st_ino);
    Address = {};
    Address.sun_family = AF_UNIX;
    std::memcpy(Address.sun_path + 1, Name.data(), Name.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + Name.size());
}

// Anyone on the machine may take an abstract name; only our own user counts.
bool PeerIsUs(int Fd) {
    ucred Peer{};
    socklen_t Size = sizeof Peer;
    return ::getsockopt(Fd, SOL_SOCKET, SO_PEERCRED, &Peer, &Size) == 0 && Peer.uid == ::getuid();
}

// Ready before the window exists: a request that comes first waits in the
// socket's queue. Without the socket the window still works, only unraised.
void Listen(const std::filesystem::path& Folder) {
    sockaddr_un Address{};
    const socklen_t Size = RaiseAddress(Folder, Address);
    if (Size == 0)
        return;
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (Fd < 0)
        return;
    if (::bind(Fd, reinterpret_cast<sockaddr*>(&Address), Size) != 0 || ::listen(Fd, 8) != 0) {
        ::close(Fd);
        return;
    }
    Listener = Fd;
}

void AskToRaise(const std::filesystem::path& Folder) {
    sockaddr_un Address{};
    const socklen_t Size = RaiseAddress(Folder, Address);
    if (Size == 0)
        return;
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (Fd < 0)
        return;
    if (::connect(Fd, reinterpret_cast<sockaddr*>(&Address), Size) == 0 && PeerIsUs(Fd)) {
        const char C = 'r';
        [[maybe_unused]] const ssize_t N = ::send(Fd, &C, 1, MSG_NOSIGNAL);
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
