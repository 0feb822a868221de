// tempra-init-folder [--planner PATH] FOLDER: lays out a planner folder for
// the install with the planner's own routines. A folder without any data
// file gets the four empty data files, a folder without settings the default
// settings; nothing that exists is replaced. "Edit_Tempra.Ini" is written
// every time, naming PATH (default FOLDER/Tempra): a staged install names
// the final place. Like every writer of the folder it holds the folder's
// lock, and refuses when it cannot have it.

#include "core/datafiles.h"
#include "core/folderlock.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "core/startup.h"
#include "lib/cmdline.h"
#include "lib/paths.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace {

int Usage(std::ostream& Out, int Code) {
    Out << "Использование: tempra-init-folder [--planner ПУТЬ] ПАПКА\n"
           "Создаёт в ПАПКЕ недостающие файлы данных и настроек планировщика\n"
           "и Edit_Tempra.Ini с путём к планировщику (по умолчанию ПАПКА/Tempra).\n"
           "Коды выхода: 0 — готово, 1 — ошибка файла, 2 — неверные аргументы.\n";
    return Code;
}

} // namespace

int main(int argc, char** argv) {
    UseTheUsersLanguage();
    std::string Folder, Planner;
    for (int I = 1; I < argc; ++I) {
        const std::string A = argv[I];
        if (A == "--help")
            return Usage(std::cout, 0);
        if (A == "--planner" && I + 1 < argc)
            Planner = argv[++I];
        else if (Folder.empty() && !A.empty() && A[0] != '-')
            Folder = A;
        else
            return Usage(std::cerr, 2);
    }
    if (Folder.empty())
        return Usage(std::cerr, 2);
    const std::filesystem::path Dir = Folder;
    if (Planner.empty())
        Planner = (Dir / "Tempra").string();

    const TPlannerFolder Own = OpenPlannerFolder((Dir / "Tempra").string());
    try {
        pid_t Holder = 0;
        const auto Lock = TFolderLock::TryTake(Dir, Holder);
        if (!Lock) {
            std::cerr << "tempra-init-folder: " << FolderBusyText(Dir) << '\n';
            return 1;
        }
        // An install cut short finishes or clears its save before anything
        // is tested for being there.
        RecoverDataFiles(Own.Files, Own.Paths.NameIni);
        bool AnyData = false;
        for (const auto& Name : Own.Files.All())
            AnyData = AnyData || NameTaken(Name);
        // Any data of an earlier installation is left to Setupnote and the
        // planner, which know how to bring it back.
        if (!AnyData) {
            std::cout << "Creating empty data files in: " << Folder << '\n';
            CreateMissingFiles(Own.Files, TRecords(), false);
        }
        if (!NameTaken(Own.Paths.NameIni)) {
            std::cout << "Writing the default settings: " << FileNameText(Own.Paths.NameIni)
                      << '\n';
            SaveIni(Own.Paths.NameIni, TSettings());
        }
        const std::string Ini = (Dir / "Edit_Tempra.Ini").string();
        std::cout << "Writing: " << Ini << '\n';
        SafeWriteFile(Ini, StoredPath(Planner) + "\r\n");
    } catch (const std::exception& E) {
        std::cerr << "tempra-init-folder: " << E.what() << '\n';
        return 1;
    }
    return 0;
}
