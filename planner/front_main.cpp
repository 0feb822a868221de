// Tempra, the planner's entry at every log-on. On most days nothing is due:
// that is decided here, without any window library, and the process ends
// having written nothing. Whenever something must be shown (a due event,
// edit mode, a message, an error) the process becomes tempra-window, which
// runs the start-up again with its windows.

#include "core/check.h"
#include "core/startup.h"
#include "lib/cmdline.h"
#include "lib/messages.h"
#include "lib/paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The start-up of the windowed planner up to its event check, reading only.
// True when that start-up would end silently: every file present and read,
// no message due, not in edit mode, nothing due.
bool NothingToShow(const std::string& Exe, const std::vector<std::string>& Params) {
    // Edit mode always shows the window; the window program reads the files.
    if (EditModeParam(Params))
        return false;
    bool WouldShow = false;
    SetMessageSink([&WouldShow](TMsgDlgType, const std::string&) { WouldShow = true; });
    return RunStartUp(Exe, Params, TStartMode::ReadOnly).Outcome == TStartOutcome::Silent &&
           !WouldShow;
}

} // namespace

int main(int argc, char** argv) {
    if (const int Code = AnswerHelpOrVersion("Tempra", argc, argv); Code >= 0)
        return Code;
    const std::string Exe = OwnProgramPath(argv[0]);
    // The daily timer's run: a due day is told by tempra-notify's desktop
    // notification, not by a window in the middle of the user's work.
    const bool Timer = argc > 1 && std::strcmp(argv[1], "--timer") == 0;
    try {
        if (NothingToShow(Exe,
                          std::vector<std::string>(argv + (argc > 0 ? 1 : 0) + Timer, argv + argc)))
            return 0;
    } catch (const std::bad_alloc&) {
        std::fputs("Tempra: недостаточно памяти\n", stderr);
        return 1;
    }
    const std::string Window =
        (std::filesystem::path(Exe).parent_path() / (Timer ? "tempra-notify" : "tempra-window"))
            .string();
    std::vector<char*> Args;
    Args.push_back(const_cast<char*>(Window.c_str()));
    for (int I = Timer ? argc : 1; I < argc; ++I)
        Args.push_back(argv[I]);
    Args.push_back(nullptr);
    execv(Window.c_str(), Args.data());
    std::fprintf(stderr, "Tempra: не удалось запустить окно планировщика %s: %s\n", Window.c_str(),
                 std::strerror(errno));
    return 1;
}
