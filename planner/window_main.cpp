// tempra-window: the planner with its windows. Tempra hands over to it when
// something must be shown; it runs the whole start-up again in order.

#include "controls/imagefile.h"
#include "core/folderlock.h"
#include "core/safefile.h"
#include "lib/cmdline.h"
#include "lib/messages.h"
#include "lib/paths.h"
#include "planner/mainwindow.h"
#include "planner/messagebox.h"
#include "planner/messagelayout.h"
#include "planner/singleinstance.h"
#include "platform/guistart.h"
#include "platform/windowservices.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The package's starter, started from the menu, has no terminal for a note
// of its own (a daily timer it could not set up): the first window shows it.
void ShowStartNote() {
    const char* const Note = std::getenv("TEMPRA_START_NOTE");
    if (Note == nullptr || *Note == '\0')
        return;
    // Shown once: the programs the planner starts do not inherit it.
    const std::string Text =
        LinesAsMessage(std::string_view(Note, std::min<std::size_t>(std::strlen(Note), 2000)));
    unsetenv("TEMPRA_START_NOTE");
    QTimer::singleShot(0, [Text] {
        ShowPlannerMessageBox("Ежедневник", Text, TMessageBoxStyle::Information,
                              ButtonSet(TMessageBoxButton::Ok));
    });
}

} // namespace

int main(int argc, char** argv) {
    ExitWhenOutOfMemory("Tempra");
    if (const int Code = PrepareGuiStart("Tempra", argc, argv); Code >= 0)
        return Code;
    // Taken before QApplication removes the options it knows.
    const std::vector<std::string> Params(argv + 1, argv + argc);
    const std::string Exe = OwnProgramPath(argc > 0 ? argv[0] : nullptr);
    QApplication App(argc, argv);
    // Screen readers announce the program by this name, not by the binary's.
    App.setApplicationName(QStringLiteral("Tempra"));
    // Only EndProgram ends the planner.
    App.setQuitOnLastWindowClosed(false);
    // The sizes window managers draw; the menu's larger ones come from the
    // installed theme icon, and every size here is sent with each window.
    App.setWindowIcon(ReadIcon(QStringLiteral(":/images/tempra-%1.png"), {16, 32, 48}));
    InstallWindowServices("Ежедневник");
    // One window per folder: a second start brings the first one forward.
    try {
        if (!TakePlannerFolder(std::filesystem::path(Exe).parent_path())) {
            EndProgram();
            return 0;
        }
    } catch (const EInOutError& E) {
        // Never a window that may save without the folder's lock.
        ShowMessage(TMsgDlgType::mtError, FolderLockErrorText(E.FileName, E.Reason));
        EndProgram();
        return 1;
    }

    TMainWindow* const Window = StartPlanner(Exe, Params);
    if (Window == nullptr)
        return 0;
    RaiseOnRequest(Window);
    CentreOnDesktop(Window);
    Window->show();
    ShowStartNote();
    return App.exec();
}
