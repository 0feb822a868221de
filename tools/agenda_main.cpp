// tempra-agenda [FOLDER]: prints today's reminders of the planner in FOLDER,
// by default the folder of this executable.

#include "agenda.h"

#include <clocale>
#include <filesystem>
#include <iostream>
#include <new>
#include <system_error>

int main(int argc, char** argv) {
    std::setlocale(LC_MESSAGES, ""); // the system's reasons in the user's language
    if (argc > 2) {
        std::cerr << "usage: tempra-agenda [FOLDER]\n";
        return 2;
    }
    std::filesystem::path Folder;
    if (argc == 2) {
        Folder = argv[1];
    } else {
        std::error_code Ec;
        const auto Exe = std::filesystem::read_symlink("/proc/self/exe", Ec);
        Folder = (Ec ? std::filesystem::path(argv[0]) : Exe).parent_path();
        if (Folder.empty())
            Folder = ".";
    }
    try {
        return RunAgenda(Folder, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "tempra-agenda: недостаточно памяти\n";
        return 2;
    }
}
