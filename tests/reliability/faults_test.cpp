// Saves that meet a full file system, a read-only folder or file, or a folder
// where a data file should be; two planners saving. Each case ends by checking
// that the previous files are whole and that no temporary file was left.

#include "core/datafiles.h"
#include "core/folderlock.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "lib/paths.h"
#include "tests/reliability/reliability.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace rel;

namespace {

// Sets or clears the immutable (or the append-only) attribute, which stops
// writes and renames even by root.
bool SetImmutable(const fs::path& P, bool On, int Flag = FS_IMMUTABLE_FL) {
    const int Fd = ::open(P.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0)
        return false;
    int Flags = 0;
    bool Ok = ::ioctl(Fd, FS_IOC_GETFLAGS, &Flags) == 0;
    if (Ok) {
        Flags = On ? Flags | Flag : Flags & ~Flag;
        Ok = ::ioctl(Fd, FS_IOC_SETFLAGS, &Flags) == 0;
    }
    ::close(Fd);
    return Ok;
}

// Names of the entries that differ; a whole-content comparison of the files
// would print hundreds of kilobytes on failure.
std::string Differences(const TFolder& Was, const TFolder& Now) {
    std::string Out;
    for (const auto& [Name, Bytes] : Was) {
        const auto It = Now.find(Name);
        if (It == Now.end())
            Out += Name + " gone; ";
        else if (It->second != Bytes)
            Out += Name + " changed (" + std::to_string(It->second.size()) + " bytes); ";
    }
    for (const auto& [Name, Bytes] : Now)
        if (!Was.count(Name))
            Out += Name + " new; ";
    return Out;
}

// What a save reported: "saved", or the file it named and the reason. The
// message the user sees must name the file too.
std::string SaveOutcome(const std::function<void()>& Save) {
    try {
        Save();
        return "saved";
    } catch (const EInOutError& E) {
        const std::string Name = FileNameText(E.FileName);
        const std::string Shown = E.what();
        if (Shown.find(Name) == std::string::npos || Shown.find(E.Reason) == std::string::npos)
            return "message lacks the name or reason: " + Shown;
        return fs::path(Name).filename().string() + ": " + std::strerror(E.ErrorCode);
    }
}

// Runs Body in a child process and returns what it wrote to Out. For faults
// that must not reach the test process (a file size limit, a mount namespace).
std::string InChild(const std::function<std::string()>& Body) {
    int Pipe[2];
    if (::pipe(Pipe) != 0)
        return "pipe failed";
    const pid_t Pid = ::fork();
    if (Pid == 0) {
        ::close(Pipe[0]);
        std::string Out;
        try {
            Out = Body();
        } catch (const std::exception& E) {
            Out = std::string("exception: ") + E.what();
        }
        const ssize_t W = ::write(Pipe[1], Out.data(), Out.size());
        ::_exit(W == static_cast<ssize_t>(Out.size()) ? 0 : 1);
    }
    ::close(Pipe[1]);
    std::string Out;
    char Buf[4096];
    ssize_t N;
    while ((N = ::read(Pipe[0], Buf, sizeof Buf)) > 0)
        Out.append(Buf, static_cast<std::size_t>(N));
    ::close(Pipe[0]);
    int Status = 0;
    ::waitpid(Pid, &Status, 0);
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        Out += " [child ended abnormally]";
    return Out;
}

// In a child: a private mount table, so mounts vanish with the child.
std::string PrivateMounts() {
    if (::unshare(CLONE_NEWNS) != 0)
        return std::string("SKIP: no mount namespace: ") + std::strerror(errno);
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("SKIP: mounts not private: ") + std::strerror(errno);
    return {};
}

class Faults : public ::testing::Test {
protected:
    void SetUp() override {
        static int Serial = 0;
        Root = fs::temp_directory_path() /
               ("tempra-faults-" + std::to_string(::getpid()) + "-" + std::to_string(++Serial));
        fs::remove_all(Root);
        Dir = Root / "planner";
        fs::create_directories(Dir);
        std::mt19937 Rng(20120305u + Serial);
        A = RandomRecords(Rng);
        B = RandomRecords(Rng);
        ImgA = ImagesOf(A, Root / "a");
        ImgB = ImagesOf(B, Root / "b");
        Folder = UseFolder(Dir);
        Records = A;
        SaveData();
        Settings.IntervalH = 5;
        SaveSettings();
        Before = ReadFolder(Dir);
        // What the failing saves try to write.
        Records = B;
        Settings.IntervalH = 77;
    }
    void TearDown() override {
        std::error_code Ec;
        SetImmutable(Dir, false);
        for (const auto& E : fs::directory_iterator(Dir, Ec))
            SetImmutable(E.path(), false);
        fs::remove_all(Root, Ec);
    }
    void ExpectPreviousFilesWhole() { EXPECT_EQ(Differences(Before, ReadFolder(Dir)), ""); }

    fs::path Root, Dir;
    TRecords A, B;
    TFolder ImgA, ImgB, Before;
    TPlannerFolder Folder;
    TRecords Records;
    TSettings Settings;
    // The two saves of the folder: Records into the data files, Settings
    // into the settings file.
    const std::function<void()> SaveData = [this] { SaveFiles(Records, Folder.Files); };
    const std::function<void()> SaveSettings = [this] { SaveIni(Folder.Paths.NameIni, Settings); };
};

TEST_F(Faults, FileSizeLimitStopsTheSaveAtTheFileThatDoesNotFit) {
    struct TCase {
        rlim_t Limit;
        const char* Expected;
    };
    // HolyDay.Dat needs 67000 bytes, Job.Dat 132000, the settings about 90.
    for (const TCase& C :
         {TCase{80, "HolyDay.Dat: File too large / Tempra_121207.ini: File too large"},
          TCase{100000, "Job.Dat: File too large / not tried"}}) {
        const std::string Got = InChild([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit L{C.Limit, C.Limit};
            if (::setrlimit(RLIMIT_FSIZE, &L) != 0)
                return std::string("setrlimit failed");
            return SaveOutcome(SaveData) + " / " +
                   (C.Limit < 90 ? SaveOutcome(SaveSettings) : "not tried");
        });
        EXPECT_EQ(Got, C.Expected) << "limit " << C.Limit;
        ExpectPreviousFilesWhole();
    }
}

TEST_F(Faults, FullFileSystemKeepsThePreviousFiles) {
    const fs::path Small = Root / "small";
    fs::create_directories(Small);
    const std::string Got = InChild([&]() -> std::string {
        if (auto Skip = PrivateMounts(); !Skip.empty())
            return Skip;
        if (::mount("tempra", Small.c_str(), "tmpfs", 0, "size=1m") != 0)
            return std::string("SKIP: no tmpfs: ") + std::strerror(errno);
        Folder = UseFolder(Small);
        Records = A;
        SaveData();
        SaveSettings();
        const TFolder Was = ReadFolder(Small);
        // Fill the small disk, then free room for the first four temporary
        // files only, so the save fails part way through. The filler stops
        // at 2 MB whatever happens, so a mistake can never fill a real disk.
        struct statfs Fs {};
        if (::statfs(Small.c_str(), &Fs) != 0 || Fs.f_type != TMPFS_MAGIC)
            return std::string("not on the small tmpfs");
        const fs::path Filler = Small / "filler";
        {
            const int Fd = ::open(Filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const std::string Block(4096, 'x');
            for (int I = 0; I < 512 && ::write(Fd, Block.data(), Block.size()) > 0; ++I) {
            }
            ::close(Fd);
        }
        fs::resize_file(Filler, fs::file_size(Filler) - 220 * 1024);
        Records = B;
        const std::string Outcome = SaveOutcome(SaveData);
        TFolder Now = ReadFolder(Small);
        Now.erase("filler");
        std::string Out = Outcome + " | changes: " + Differences(Was, Now);
        // Room again: the next save works and writes the new records.
        fs::remove(Filler);
        Out += " | after freeing: " + SaveOutcome(SaveData);
        Out += ReadFolder(Small).at("Job.Dat") == ImgB.at("Job.Dat") ? " new" : " old";
        ::umount(Small.c_str());
        return Out;
    });
    if (Got.rfind("SKIP", 0) == 0)
        GTEST_SKIP() << Got;
    EXPECT_EQ(Got, "HolyDay.Old: No space left on device | changes:  | after freeing: saved new");
}

TEST_F(Faults, ImmutableFolderRefusesTheSave) {
    if (!SetImmutable(Dir, true))
        GTEST_SKIP() << "cannot set the immutable attribute here (needs root on ext4/xfs/btrfs)";
    EXPECT_EQ(SaveOutcome(SaveData), "HolyDay.Dat: Operation not permitted");
    EXPECT_EQ(SaveOutcome(SaveSettings), "Tempra_121207.ini: Operation not permitted");
    SetImmutable(Dir, false);
    ExpectPreviousFilesWhole();
}

TEST_F(Faults, ReadOnlyMountRefusesTheSave) {
    const std::string Got = InChild([&]() -> std::string {
        if (auto Skip = PrivateMounts(); !Skip.empty())
            return Skip;
        if (::mount(Dir.c_str(), Dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, Dir.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return std::string("SKIP: no read-only bind mount: ") + std::strerror(errno);
        return SaveOutcome(SaveData) + " / " + SaveOutcome(SaveSettings);
    });
    if (Got.rfind("SKIP", 0) == 0)
        GTEST_SKIP() << Got;
    EXPECT_EQ(Got, "HolyDay.Dat: Read-only file system / Tempra_121207.ini: Read-only file system");
    ExpectPreviousFilesWhole();
}

// The last file of the set is the hardest: seven renames would already have
// happened if the check came only at rename time.
TEST_F(Faults, ImmutableFileRefusesTheWholeSet) {
    for (const char* Name : {"HolyDay.Dat", "JobRep.Dat", "JobRep.Old", "Tempra_121207.ini"}) {
        if (!SetImmutable(Dir / Name, true))
            GTEST_SKIP()
                << "cannot set the immutable attribute here (needs root on ext4/xfs/btrfs)";
        const bool Ini = std::string(Name).find(".ini") != std::string::npos;
        EXPECT_EQ(SaveOutcome(Ini ? SaveSettings : SaveData),
                  std::string(Name) + ": Operation not permitted");
        SetImmutable(Dir / Name, false);
        ExpectPreviousFilesWhole();
    }
}

// An append-only file lets itself be written but not renamed over: found
// only at the third rename, two files would already have been replaced.
TEST_F(Faults, AppendOnlyFileRefusesTheWholeSetBeforeAnyRename) {
    if (!SetImmutable(Dir / "HolyDayGlyph.Dat", true, FS_APPEND_FL))
        GTEST_SKIP() << "cannot set the append-only attribute here (needs root on ext4/xfs/btrfs)";
    EXPECT_EQ(SaveOutcome(SaveData), "HolyDayGlyph.Dat: Operation not permitted");
    SetImmutable(Dir / "HolyDayGlyph.Dat", false, FS_APPEND_FL);
    ExpectPreviousFilesWhole();
}

TEST_F(Faults, FolderInPlaceOfAFileRefusesTheSaveAndTheLoad) {
    for (const char* Name : {"HolyDay.Dat", "Job.Dat", "HolyDayGlyph.Dat", "JobRep.Dat",
                             "HolyDay.Old", "JobRep.Old", "Tempra_121207.ini"}) {
        SCOPED_TRACE(Name);
        const std::string Saved = ReadFolder(Dir).at(Name);
        fs::remove(Dir / Name);
        fs::create_directory(Dir / Name);
        std::ofstream(Dir / Name / "keep.txt") << "keep";
        const TFolder Was = ReadFolder(Dir);

        const bool Ini = std::string(Name).find(".ini") != std::string::npos;
        EXPECT_EQ(SaveOutcome(Ini ? SaveSettings : SaveData),
                  std::string(Name) + ": Is a directory");
        EXPECT_EQ(Differences(Was, ReadFolder(Dir)), "");
        if (std::string(Name).find(".Dat") != std::string::npos) {
            EXPECT_EQ(SaveOutcome([this] { LoadFiles(Folder.Files, Records); }),
                      std::string(Name) + ": Is a directory");
            EXPECT_TRUE(Records == B) << "a failed load changed the records";
        }
        EXPECT_EQ(ReadFolder(Dir / Name), (TFolder{{"keep.txt", "keep"}}));

        fs::remove_all(Dir / Name);
        std::ofstream(Dir / Name, std::ios::binary) << Saved;
    }
    ExpectPreviousFilesWhole();
}

// Two planners started the same day: the second save replaces the first one's
// files completely (last save wins), and each file is one whole save.
TEST_F(Faults, SaversOneAfterTheOtherLastSaveWins) {
    auto Saver = [&](const TRecords& R, int Go) {
        const pid_t Pid = ::fork();
        if (Pid == 0) {
            ReadDataFiles(Folder.Files, Records); // both load the same files first
            char C;
            if (::read(Go, &C, 1) != 1)
                ::_exit(2);
            Records = R;
            try {
                SaveData();
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        return Pid;
    };
    int First[2], Second[2];
    ASSERT_EQ(::pipe(First), 0);
    ASSERT_EQ(::pipe(Second), 0);
    const pid_t P1 = Saver(B, First[0]);
    const pid_t P2 = Saver(A, Second[0]);
    int S1 = 0, S2 = 0;
    ASSERT_EQ(::write(First[1], "g", 1), 1);
    ::waitpid(P1, &S1, 0);
    EXPECT_EQ(Differences(ImgB, ReadFolder(Dir)), "Tempra_121207.ini new; ");
    ASSERT_EQ(::write(Second[1], "g", 1), 1);
    ::waitpid(P2, &S2, 0);
    for (int Fd : {First[0], First[1], Second[0], Second[1]})
        ::close(Fd);
    EXPECT_TRUE(WIFEXITED(S1) && WEXITSTATUS(S1) == 0);
    EXPECT_TRUE(WIFEXITED(S2) && WEXITSTATUS(S2) == 0);
    EXPECT_EQ(Differences(ImgA, ReadFolder(Dir)), "Tempra_121207.ini new; ");
}

// One writer per folder: while one program holds the folder, a second one
// is refused at once, and gets it as soon as the first has ended, even when
// the first was killed.
TEST_F(Faults, SecondWriterIsRefusedWhileTheFirstHoldsTheFolder) {
    int Ready[2], Go[2];
    ASSERT_EQ(::pipe(Ready), 0);
    ASSERT_EQ(::pipe(Go), 0);
    const pid_t First = ::fork();
    if (First == 0) {
        pid_t Holder = 0;
        const auto Lock = TFolderLock::TryTake(Dir, Holder);
        char C = Lock ? 'y' : 'n';
        if (::write(Ready[1], &C, 1) != 1 || ::read(Go[0], &C, 1) != 1)
            ::_exit(2);
        ::_exit(0);
    }
    char C = 0;
    ASSERT_EQ(::read(Ready[0], &C, 1), 1);
    ASSERT_EQ(C, 'y');
    pid_t Holder = 0;
    EXPECT_EQ(TFolderLock::TryTake(Dir, Holder), nullptr);
    EXPECT_EQ(Holder, First) << "the lock file names the holder";
    EXPECT_NE(FolderBusyText(Dir).find(Dir.string()), std::string::npos);
    ::kill(First, SIGKILL);
    ::waitpid(First, nullptr, 0);
    EXPECT_NE(TFolderLock::TryTake(Dir, Holder), nullptr);
    for (int Fd : {Ready[0], Ready[1], Go[0], Go[1]})
        ::close(Fd);
}

} // namespace

namespace {

// Whether a window holds the folder is told without taking the lock: a
// writer taking it at the same moment always gets it, a holder in another
// process is seen, and a link or nothing at the lock's name holds nothing.
TEST_F(Faults, TheLockIsToldWithoutTakingIt) {
    EXPECT_FALSE(TFolderLock::Held(Dir)) << "no lock file";
    pid_t Holder = 0;
    { const auto Lock = TFolderLock::TryTake(Dir, Holder); }
    EXPECT_FALSE(TFolderLock::Held(Dir)) << "a lock file nobody holds";
    int Ready[2], Go[2];
    ASSERT_EQ(::pipe(Ready), 0);
    ASSERT_EQ(::pipe(Go), 0);
    const pid_t Child = ::fork();
    if (Child == 0) {
        pid_t Unused = 0;
        const auto Lock = TFolderLock::TryTake(Dir, Unused);
        char C = Lock ? 'y' : 'n';
        (void)!::write(Ready[1], &C, 1);
        (void)!::read(Go[0], &C, 1);
        ::_exit(0);
    }
    char C = 0;
    ASSERT_EQ(::read(Ready[0], &C, 1), 1);
    ASSERT_EQ(C, 'y');
    for (int I = 0; I < 100; ++I)
        ASSERT_TRUE(TFolderLock::Held(Dir));
    EXPECT_EQ(TFolderLock::TryTake(Dir, Holder), nullptr);
    (void)!::write(Go[1], &C, 1);
    ::waitpid(Child, nullptr, 0);
    EXPECT_FALSE(TFolderLock::Held(Dir));
    // Asking while a writer takes the lock again and again never stands in
    // its way.
    std::atomic<bool> Stop{false};
    std::thread Asker([&] {
        while (!Stop)
            TFolderLock::Held(Dir);
    });
    for (int I = 0; I < 2000; ++I) {
        const auto Lock = TFolderLock::TryTake(Dir, Holder);
        ASSERT_NE(Lock, nullptr) << I;
        ASSERT_TRUE(TFolderLock::Held(Dir));
    }
    Stop = true;
    Asker.join();
    fs::remove(Dir / "Tempra.lock");
    std::ofstream(Dir / "elsewhere.lock") << "";
    fs::create_symlink(Dir / "elsewhere.lock", Dir / "Tempra.lock");
    const int Fd = ::open((Dir / "elsewhere.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(::flock(Fd, LOCK_EX), 0);
    EXPECT_FALSE(TFolderLock::Held(Dir)) << "a link at the lock's name is no lock of ours";
    ::close(Fd);
    for (int Fd : {Ready[0], Ready[1], Go[0], Go[1]})
        ::close(Fd);
}

// What interrupted saves leave is removed by the next writer, under the
// lock: every temporary file of ours, whatever process made it, and an
// uncommitted journal's; nothing else.
TEST_F(Faults, RecoveryRemovesLeftoversOfEverySaverAndNothingElse) {
    const std::string Temps[] = {"Job.Dat.~" + std::to_string(::getppid()) + "-1",
                                 "HolyDay.Old.~99999-3", "Tempra.journal.~12-1",
                                 "Tempra_121207.ini.~7-2"};
    const std::string Foreign[] = {"Job.Dat.~notes", "notes.txt", "Job.Dat~1-1"};
    for (const auto& Name : Temps)
        std::ofstream(Dir / Name) << "partial";
    for (const auto& Name : Foreign)
        std::ofstream(Dir / Name) << "mine";
    const TFolder Data = ReadFolder(Dir);
    RecoverDataFiles(Folder.Files, Folder.Paths.NameIni);
    for (const auto& Name : Temps)
        EXPECT_FALSE(fs::exists(Dir / Name)) << Name;
    for (const auto& Name : Foreign)
        EXPECT_TRUE(fs::exists(Dir / Name)) << Name;
    for (const char* Name : DataFiles)
        EXPECT_EQ(ReadFolder(Dir).at(Name), Data.at(Name)) << Name;
}

} // namespace
