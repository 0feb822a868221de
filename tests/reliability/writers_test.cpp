// Every writer of the planner's folder, run as its program: killed at random
// moments and right after each of its calls on the folder, and failed with
// ENOSPC, EIO or EPERM at each call in turn. After each run the next start
// finds every group of files whole from before or after the writer, as its
// exit code says, with no record lost and nothing left behind.
// bench/faults runs more rounds and every error at every call.

#include "tests/reliability/writers.h"

#include <gtest/gtest.h>

#include "core/folderlock.h"
#include "tests/support/testfiles.h"

#include <cerrno>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

rel::TWriterPrograms Programs() {
    return {TEMPRA_EXCHANGE, TEMPRA_INIT_FOLDER, TEMPRA_TEST_WRITER, TEMPRA_SYSCALL_FAULTS};
}

class EveryWriter : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (Programs().Writer.empty())
            GTEST_SKIP() << "built without Qt: no Setupnote copy";
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer's runtime must come first in a program; the faults
        // library would come before it.
        GTEST_SKIP() << "the preloaded faults library does not mix with the sanitizers";
#endif
        Root = rel::fs::temp_directory_path() /
               ("tempra-writers-" + std::to_string(::getpid()) + "-" + GetParam());
        rel::fs::remove_all(Root);
        for (const auto& W : rel::Writers(Programs(), Root / "work"))
            if (W.Name == GetParam())
                Writer = W;
        ASSERT_EQ(Writer.Name, GetParam());
    }
    void TearDown() override {
        rel::fs::remove_all(Root);
    }

    rel::fs::path Root;
    rel::TWriter Writer;
};

void ExpectWhole(const rel::TWriterStats& S) {
    EXPECT_GT(S.Calls, 3) << "the faults library saw no calls on the folder";
    EXPECT_EQ(S.TornFiles, 0);
    EXPECT_EQ(S.MixedSets, 0);
    EXPECT_EQ(S.LostRecords, 0);
    EXPECT_EQ(S.Leftovers, 0) << "the next start removes what an interrupted writer left";
    EXPECT_EQ(S.WrongReports, 0) << "the exit code says what the folder holds";
    EXPECT_EQ(S.Unexpected, 0);
}

TEST_P(EveryWriter, KilledAtRandomAndAfterEachCall) {
    const rel::TWriterStats S = rel::RunWriterKills(Writer, Programs(), Root, 20, 4242);
    ExpectWhole(S);
    EXPECT_EQ(S.KillPoints, S.Calls);
    EXPECT_EQ(S.Rounds, 20 + S.Calls);
}

TEST_P(EveryWriter, FailedAtEachCall) {
    const rel::TWriterStats S =
        rel::RunWriterFaults(Writer, Programs(), Root, {ENOSPC, EIO, EPERM}, true);
    ExpectWhole(S);
    EXPECT_EQ(S.FaultPoints, S.Calls);
}

INSTANTIATE_TEST_SUITE_P(Folder, EveryWriter,
                         ::testing::Values("import", "options", "restore", "init-folder"),
                         [](const auto& Info) {
                             std::string N = Info.param;
                             N.erase(std::remove(N.begin(), N.end(), '-'), N.end());
                             return N;
                         });

// Like every other writer, the install's folder tool works only while it
// holds the folder's lock: held by a window, or a lock that cannot be opened
// at all, is a refusal that names the folder or the lock, with nothing written.
TEST(InitFolder, RefusesAFolderItCannotLock) {
    const rel::fs::path Dir =
        rel::fs::temp_directory_path() / ("tempra-init-lock-" + std::to_string(::getpid()));
    const struct {
        const char* What;
        void (*Make)(const rel::fs::path& Lock);
        const char* Said;
    } Cases[] = {
        {"held", [](const rel::fs::path&) {}, "сейчас открыта другой программой"},
        {"a folder", [](const rel::fs::path& L) { rel::fs::create_directory(L); }, "Tempra.lock"},
        {"a dangling link",
         [](const rel::fs::path& L) { rel::fs::create_symlink(L.parent_path() / "gone", L); },
         "Tempra.lock"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        rel::fs::remove_all(Dir);
        rel::fs::create_directories(Dir);
        C.Make(Dir / LockFileName);
        std::unique_ptr<TFolderLock> Held;
        pid_t Holder = 0;
        if (std::string(C.What) == "held") {
            Held = TFolderLock::TryTake(Dir, Holder);
            ASSERT_NE(Held, nullptr);
        }
        const auto Before = FolderContents(Dir);
        const std::string Command =
            std::string(TEMPRA_INIT_FOLDER) + " '" + Dir.string() + "' 2>&1";
        FILE* Out = ::popen(Command.c_str(), "r");
        ASSERT_NE(Out, nullptr);
        std::string Said;
        char Buf[512];
        while (std::fgets(Buf, sizeof Buf, Out))
            Said += Buf;
        const int Status = ::pclose(Out);
        EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 1) << Said;
        EXPECT_NE(Said.find(C.Said), std::string::npos) << Said;
        EXPECT_EQ(FolderContents(Dir), Before) << "nothing written";
    }
    rel::fs::remove_all(Dir);
}

} // namespace
