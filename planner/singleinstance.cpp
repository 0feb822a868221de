#include "planner/singleinstance.h"

#include "core/folderlock.h"
#include "core/safefile.h"

#include <QSocketNotifier>
#include <QWidget>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

std::unique_ptr<TFolderLock>& Held() {
    static std::unique_ptr<TFolderLock> Lock;
    return Lock;
}

int RaisePipe[2] = {-1, -1};

// Only a byte into a pipe: the event loop does the rest.
void OnRaiseSignal(int) {
    const char C = 'r';
    [[maybe_unused]] const ssize_t N = ::write(RaisePipe[1], &C, 1);
}

} // namespace

bool TakePlannerFolder(const std::filesystem::path& Folder) {
    // Ready before the lock names this process: a request that comes before
    // the window exists waits in the pipe.
    if (::pipe2(RaisePipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        struct sigaction Action {};
        Action.sa_handler = OnRaiseSignal;
        sigemptyset(&Action.sa_mask);
        Action.sa_flags = SA_RESTART;
        ::sigaction(SIGUSR1, &Action, nullptr);
    }
    pid_t Holder = 0;
    try {
        Held() = TFolderLock::TryTake(Folder, Holder);
    } catch (const EInOutError&) {
        return true;
    }
    if (Held())
        return true;
    if (Holder > 0)
        ::kill(Holder, SIGUSR1);
    return false;
}

void RaiseOnRequest(QWidget* Window) {
    if (RaisePipe[0] < 0)
        return;
    auto* Notifier = new QSocketNotifier(RaisePipe[0], QSocketNotifier::Read, Window);
    QObject::connect(Notifier, &QSocketNotifier::activated, Window, [Window] {
        char Buf[16];
        while (::read(RaisePipe[0], Buf, sizeof Buf) > 0) {
        }
        Window->showNormal();
        Window->raise();
        Window->activateWindow();
    });
}
