// A crash cannot show a missing fsync: the save's system calls are recorded
// here in order instead, by standing in for fsync and rename. Every file is
// on disk under its temporary name before the journal names it, and the
// journal is on disk before the first file takes its place.

#include "core/datafiles.h"
#include "core/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> List;
    return List;
}

bool Recording = false;

std::string PathOf(int Fd) {
    std::error_code Ec;
    return fs::read_symlink("/proc/self/fd/" + std::to_string(Fd), Ec).string();
}

} // namespace

extern "C" int fsync(int Fd) {
    static auto Real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    if (Recording)
        Calls().push_back("fsync " + PathOf(Fd));
    return Real(Fd);
}

extern "C" int rename(const char* From, const char* To) {
    static auto Real =
        reinterpret_cast<int (*)(const char*, const char*)>(::dlsym(RTLD_NEXT, "rename"));
    const int R = Real(From, To);
    if (Recording && R == 0)
        Calls().push_back("rename " + fs::weakly_canonical(From).string() + " " +
                          fs::weakly_canonical(To).string());
    return R;
}

namespace {

std::size_t IndexOf(const std::string& Call) {
    const auto& L = Calls();
    return static_cast<std::size_t>(std::find(L.begin(), L.end(), Call) - L.begin());
}

TEST(SyncOrder, EveryFileAndTheJournalAreOnDiskBeforeTheyCount) {
    const fs::path Dir = fs::weakly_canonical(fs::temp_directory_path()) /
                         ("tempra-sync-" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    const TPlannerFolder Folder = OpenPlannerFolder((Dir / "Tempra").string());
    TRecords Records;
    Records.Birthdays[0] = {"Иван", 1950, 3, 8};
    Records.BirthdayPictures[0] = "Heart";
    Records.Tasks[1] = {"Отчёт", 0, 2012, 3, 8, 9, 30};
    Records.TaskRepeats[1] = {true, 2};

    Recording = true;
    SaveFiles(Records, Folder.Files);
    Recording = false;

    const std::string Journal = (Dir / "Tempra.journal").string();
    std::size_t JournalAt = Calls().size(), FirstData = Calls().size();
    std::vector<std::string> Renamed;
    for (std::size_t I = 0; I < Calls().size(); ++I) {
        const std::string& C = Calls()[I];
        if (C.rfind("rename ", 0) != 0)
            continue;
        const auto Space = C.find(' ', 7);
        const std::string From = C.substr(7, Space - 7), To = C.substr(Space + 1);
        SCOPED_TRACE(C);
        EXPECT_LT(IndexOf("fsync " + From), I) << "renamed before it was on disk";
        if (To == Journal) {
            JournalAt = I;
        } else {
            FirstData = std::min(FirstData, I);
            Renamed.push_back(fs::path(To).filename().string());
        }
    }
    EXPECT_EQ(Renamed.size(), 8u);
    ASSERT_LT(JournalAt, FirstData) << "the journal commits the save";
    // The folder holds the journal's name for good before any file moves.
    bool FolderSynced = false;
    for (std::size_t I = JournalAt; I < FirstData; ++I)
        FolderSynced = FolderSynced || Calls()[I] == "fsync " + Dir.string();
    EXPECT_TRUE(FolderSynced);
    // And the new files' names are in the folder before the journal names them.
    bool NamesSynced = false;
    for (std::size_t I = 0; I < JournalAt; ++I)
        NamesSynced = NamesSynced || Calls()[I] == "fsync " + Dir.string();
    EXPECT_TRUE(NamesSynced);
    fs::remove_all(Dir);
}

} // namespace
