// tempra-agenda [--] [FOLDER]: prints today's reminders of the planner in
// FOLDER, by default the folder of this executable.

#include "cli/agenda.h"
#include "lib/cmdline.h"
#include "lib/paths.h"

#include <filesystem>
#include <iostream>
#include <new>
#include <vector>

int main(int argc, char** argv) {
    UseTheUsersLanguage();
    // A non-negative code means --help or --version has already been answered, and the program
    // ends with that code.
    if (const int Code = AnswerHelpOrVersion("tempra-agenda", argc, argv); Code >= 0)
        return Code;
    std::vector<std::string> Names;
    bool Options = true;
    // Before "--", any argument that starts with "-" and is longer than one character is refused
    // as an unknown option. A lone "-", and every argument after "--", counts as a folder name.
    for (int I = 1; I < argc; ++I) {
        const std::string A = argv[I];
        if (Options && A == "--") {
            Options = false;
        } else if (Options && A.size() > 1 && A[0] == '-') {
            std::cerr
                << "tempra-agenda: неизвестный параметр \"" << A
                << "\" (имя папки с «-» в начале пишется после --)\n"
                << "Использование: tempra-agenda [--] [ПАПКА]; подробнее: tempra-agenda --help\n";
            return 2;
        } else {
            Names.push_back(A);
        }
    }
    // Only one folder can be given, so a second name is refused with the short usage line.
    if (Names.size() > 1) {
        std::cerr << "Использование: tempra-agenda [--] [ПАПКА]; подробнее: tempra-agenda --help\n";
        return 2;
    }
    std::filesystem::path Folder;
    if (!Names.empty()) {
        Folder = Names[0];
    } else {
        // With no folder named, the executable's own folder is used. A path with no parent part
        // yields an empty folder, which becomes ".".
        Folder = std::filesystem::path(OwnProgramPath(argv[0])).parent_path();
        if (Folder.empty())
            Folder = ".";
    }
    // Only running out of memory is caught here and turned into exit code 2 with a message.
    try {
        return RunAgenda(Folder, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        std::cerr << "tempra-agenda: недостаточно памяти\n";
        return 2;
    }
}
