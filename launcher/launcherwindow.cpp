/*
 * Puts up a small fixed-size window, takes the planner's path from the first line of
 * Edit_Tempra.Ini, and about a second later starts the planner detached with "edit" and ends. The
 * constructor builds the caption and the timer, then calls ReadPlannerPath, which sets
 * FPlannerPath and renames the caption. The timer's first timeout runs StartPlanner. A failed read
 * is shown as a message and leaves the path empty, which StartPlanner then reports as a missing
 * file.
 */
#include "launcher/launcherwindow.h"

#include "controls/captionstrip.h"
#include "controls/qtfilename.h"
#include "controls/windowrole.h"
#include "lib/paths.h"
#include "platform/windowservices.h"

#include <QFile>
#include <QProcess>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A relative name, so the ini is looked for in the current folder, not beside the launcher.
const char* const IniName = "Edit_Tempra.Ini";

} // namespace

bool StartDetached(const std::string& Program, const QStringList& Arguments) {
    return QProcess::startDetached(QtFileName(NativeName(Program)), Arguments);
}

std::string ReadFirstLine(const std::string& AnsiName) {
    // One line naming the planner: a file far larger is not ours, and a pipe
    // at the name must not hang the launcher.
    constexpr off_t IniLimit = 64 << 10;
    const auto Fail = [&](const std::string& Reason) {
        throw std::runtime_error(FileNameText(AnsiName) + ": " + Reason);
    };
    // O_NONBLOCK keeps open from waiting for a writer when the name is a FIFO; O_CLOEXEC keeps the
    // descriptor out of any child started meanwhile.
    const int Fd = ::open(NativeName(AnsiName).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0)
        Fail(std::strerror(errno));
    struct stat St {};
    std::string Bytes;
    const bool Stat = ::fstat(Fd, &St) == 0;
    if (Stat && S_ISREG(St.st_mode) && St.st_size <= IniLimit) {
        Bytes.resize(static_cast<std::size_t>(St.st_size));
        std::size_t Have = 0;
        // Reads until the size from fstat is filled or end of file comes; a file that shrank
        // meanwhile stops early, and Bytes is cut to what arrived.
        while (Have < Bytes.size()) {
            const ssize_t N = ::read(Fd, Bytes.data() + Have, Bytes.size() - Have);
            if (N < 0 && errno == EINTR)
                continue;
            if (N < 0) {
                const int Code = errno;
                ::close(Fd);
                Fail(std::strerror(Code));
            }
            if (N == 0)
                break;
            Have += static_cast<std::size_t>(N);
        }
        Bytes.resize(Have);
    }
    ::close(Fd);
    // These checks come after close, so no failure leaves the descriptor open; an oversized
    // regular file is never read and fails below with its size, 65536 bytes being the most
    // allowed.
    if (!Stat || S_ISDIR(St.st_mode))
        Fail(std::strerror(Stat ? EISDIR : errno));
    if (!S_ISREG(St.st_mode))
        Fail("не обычный файл");
    if (St.st_size > IniLimit)
        Fail("файл слишком велик (" + std::to_string(St.st_size) + " байт)");
    // With no line end the whole text is kept and an empty file gives "": "a.exe\r\nx" gives
    // "a.exe".
    return Bytes.substr(0, Bytes.find_first_of("\r\n"));
}

TLauncherWindow::TLauncherWindow(QWidget* Parent)
    : QWidget(Parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("LauncherWindow");
    ReadAsWindow(this);
    setWindowTitle("Edit Tempra");
    setFixedSize(518, 83);
    move(429, 414);
    CentreOnDesktop(this);

    PlannerCaption = new TCaptionStrip(this);
    PlannerCaption->setObjectName("PlannerCaption");
    PlannerCaption->setGeometry(16, 24, 480, 24);
    PlannerCaption->SetCaption("Вызов программы Tempra для редактирования");
    PlannerCaption->SetGradient({clGray, clWhite, clGray});
    PlannerCaption->SetAligment(paCenter);
    PlannerCaption->Pen().Color = clBlue;

    StartTimer = new QTimer(this);
    StartTimer->setObjectName("StartTimer");
    StartTimer->setInterval(1000);
    connect(StartTimer, &QTimer::timeout, this, &TLauncherWindow::StartPlanner);
    // The timer repeats, but StartPlanner stops it first; it cannot fire before ReadPlannerPath
    // below has run, because timeouts need the event loop.
    StartTimer->start();

    ReadPlannerPath();
}

void TLauncherWindow::ReadPlannerPath() {
    // No ini: the path stays empty and the caption keeps its default text.
    if (!FileExists(IniName))
        return;
    try {
        FPlannerPath = PathFromStored(ReadFirstLine(IniName));
    } catch (const std::runtime_error& E) {
        // Reported like any failed read; the empty path then ends in "Файл не найден".
        ShowMessage(TMsgDlgType::mtError, E.what());
        return;
    }
    PlannerCaption->SetCaption("Вызов программы " + FileNameText(FPlannerPath) +
                               " для редактирования");
}

void TLauncherWindow::StartPlanner() {
    // Stopped first so that, while the modal message is open or the start is slow, a second
    // timeout cannot start the planner again.
    StartTimer->stop();
    if (FileExists(FPlannerPath))
        StartDetached(FPlannerPath, {"edit"});
    else
        ShowMessage(TMsgDlgType::mtError, "Файл не найден");
    EndProgram();
}
