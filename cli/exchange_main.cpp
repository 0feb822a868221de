// tempra-exchange: contacts' birthdays into the planner's list, both lists
// out to an iCalendar file. See --help.

#include "cli/exchange.h"
#include "lib/cmdline.h"
#include "lib/paths.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    ExitWhenOutOfMemory("tempra-exchange");
    UseTheUsersLanguage();
    std::filesystem::path Folder = std::filesystem::path(OwnProgramPath(argv[0])).parent_path();
    if (Folder.empty())
        Folder = ".";
    return RunExchange({argv + 1, argv + argc}, Folder, std::cout, std::cerr);
}
