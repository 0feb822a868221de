// One planner window per folder: the first takes the folder, a second one is
// turned away, and the first one's window comes forward when asked.

#include "core/folderlock.h"
#include "core/safefile.h"
#include "planner/singleinstance.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(SingleInstance, SecondPlannerIsTurnedAwayAndTheFirstComesForward) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const std::filesystem::path Folder = Dir.path().toStdString();
    ASSERT_TRUE(TakePlannerFolder(Folder));

    QWidget Window;
    RaiseOnRequest(&Window);
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    Window.hide();

    // A second planner, as a separate process, asks and is told to end.
    const pid_t Second = ::fork();
    if (Second == 0)
        ::_exit(TakePlannerFolder(Folder) ? 1 : 0);
    int Status = 0;
    ASSERT_EQ(::waitpid(Second, &Status, 0), Second);
    ASSERT_TRUE(WIFEXITED(Status));
    EXPECT_EQ(WEXITSTATUS(Status), 0) << "the second planner must end";
    EXPECT_TRUE(QTest::qWaitFor([&Window] { return Window.isVisible(); }, 5000))
        << "the first window did not come forward";
}

// A second start while another program holds the folder for a save (an
// import): it is turned away, and the holder is neither signalled nor ended.
TEST(SingleInstance, SecondStartNeverDisturbsAnImportHoldingTheFolder) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const std::filesystem::path Folder = Dir.path().toStdString();
    int Taken[2], Done[2];
    ASSERT_EQ(::pipe(Taken), 0);
    ASSERT_EQ(::pipe(Done), 0);
    const pid_t Import = ::fork();
    if (Import == 0) {
        pid_t Holder = 0;
        auto Lock = TFolderLock::TryTake(Folder, Holder);
        char C = 0;
        [[maybe_unused]] ssize_t N = ::write(Taken[1], "x", 1);
        N = ::read(Done[0], &C, 1); // until the parent says the import is done
        ::_exit(Lock ? 7 : 1);
    }
    char C = 0;
    ASSERT_EQ(::read(Taken[0], &C, 1), 1);
    EXPECT_FALSE(TakePlannerFolder(Folder));
    ASSERT_EQ(::write(Done[1], "y", 1), 1);
    int Status = 0;
    ASSERT_EQ(::waitpid(Import, &Status, 0), Import);
    EXPECT_TRUE(WIFEXITED(Status)) << "ended by signal " << WTERMSIG(Status);
    EXPECT_EQ(WEXITSTATUS(Status), 7);
}

// A lock that cannot be opened is a refusal naming it, never a planner
// without the lock.
TEST(SingleInstance, UnusableLockIsRefused) {
    const struct {
        const char* What;
        std::function<void(const std::filesystem::path&)> Put;
    } Cases[] = {
        {"a folder", [](const std::filesystem::path& L) { std::filesystem::create_directory(L); }},
        {"a dangling link",
         [](const std::filesystem::path& L) {
             std::filesystem::create_symlink(L.parent_path() / "nowhere", L);
         }},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.What);
        QTemporaryDir Dir;
        ASSERT_TRUE(Dir.isValid());
        const std::filesystem::path Folder = Dir.path().toStdString();
        Case.Put(Folder / "Tempra.lock");
        try {
            TakePlannerFolder(Folder);
            ADD_FAILURE() << "the planner went on without the lock";
        } catch (const EInOutError& E) {
            EXPECT_EQ(E.FileName, (Folder / "Tempra.lock").string());
        }
        EXPECT_FALSE(std::filesystem::exists(Folder / "nowhere"));
    }
}

} // namespace
