// tempra-exchange: contacts' birthdays into the planner's list, both lists
// out to an iCalendar file. See --help.

#include "lib/cmdline.h"
#include "cli/exchange.h"

#include <clocale>
#include <filesystem>
#include <iostream>
#include <system_error>

int main(int argc, char** argv) {
    ExitWhenOutOfMemory("tempra-exchange");
    std::setlocale(LC_MESSAGES, ""); // the system's reasons in the user's language
    std::error_code Ec;
    const auto Exe = std::filesystem::read_symlink("/proc/self/exe", Ec);
    std::filesystem::path Folder = (Ec ? std::filesystem::path(argv[0]) : Exe).parent_path();
    if (Folder.empty())
        Folder = ".";
    return RunExchange({argv + 1, argv + argc}, Folder, std::cout, std::cerr);
}
