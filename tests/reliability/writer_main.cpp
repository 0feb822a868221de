// tempra-test-writer WRITER FOLDER: runs one of the writers that have no
// console program of their own, as the window runs it, for the fault tests.
//   settings  the options dialog's save: under the folder's lock, as the
//             planner's window holds it, the settings file with new values
//   restore   Setupnote's "Старые" in FOLDER
// Exit codes: 0 saved, 2 failed with nothing written, 3 saved but a step
// after the commit failed, 4 the folder was busy, 1 a wrong call.

#include "core/folderlock.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "core/startup.h"
#include "setupnote/oldcopy.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

int Settings(const std::filesystem::path& Folder) {
    const TPlannerFolder Planner = OpenPlannerFolder((Folder / "Tempra").string());
    try {
        pid_t Holder = 0;
        const auto Lock = TFolderLock::TryTake(Folder, Holder);
        if (!Lock)
            return 4;
        RecoverDataFiles(Planner.Files, Planner.Paths.NameIni);
        TSettings Values;
        Values.IntervalH = 7;
        Values.IntervalJ = 365;
        Values.FlashH = Values.VisibleJ = true;
        SaveIni(Planner.Paths.NameIni, Values);
    } catch (const EInOutError& E) {
        std::fprintf(stderr, "%s\n", E.what());
        return 2;
    }
    return 0;
}

int Restore(const std::filesystem::path& Folder) {
    if (::chdir(Folder.c_str()) != 0)
        return 1;
    const TRestoreResult R = RestoreOldCopies([] {}, [] {});
    if (R.Busy)
        return 4;
    if (R.Failure)
        std::fprintf(stderr, "%s: %s\n", R.Failure->FileName.c_str(), R.Failure->Reason.c_str());
    return !R.Failure ? 0 : R.Failure->Saved ? 3 : 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 1;
    const std::string Writer = argv[1];
    if (Writer == "settings")
        return Settings(argv[2]);
    if (Writer == "restore")
        return Restore(argv[2]);
    return 1;
}
