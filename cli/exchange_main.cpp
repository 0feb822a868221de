// tempra-exchange: contacts' birthdays into the planner's list, both lists
// out to an iCalendar file, address books kept in sync. See --help.

#include "cli/exchange.h"
#include "lib/cmdline.h"
#include "lib/paths.h"
#ifdef TEMPRA_WITH_SYNC
#include "sync/synccommand.h"

#include <QCoreApplication>
#endif

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    ExitWhenOutOfMemory("tempra-exchange");
    UseTheUsersLanguage();
    std::filesystem::path Folder = std::filesystem::path(OwnProgramPath(argv[0])).parent_path();
    if (Folder.empty())
        Folder = ".";
    const std::vector<std::string> Args(argv + 1, argv + argc);
#ifdef TEMPRA_WITH_SYNC
    if (IsSyncCommand(Args)) {
        // The network and the Secret Service answer on Qt's event loop.
        QCoreApplication App(argc, argv);
        return RunSyncCommand(Args, Folder, std::cout, std::cerr);
    }
#endif
    return RunExchange(Args, Folder, std::cout, std::cerr);
}
