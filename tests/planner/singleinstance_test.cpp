// One planner window per folder: the first takes the folder, a second one is
// turned away, and the first one's window comes forward when asked.

#include "core/folderlock.h"
#include "core/safefile.h"
#include "planner/singleinstance.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The user's runtime folder, private as a session's is, for each test.
class PrivateRuntime {
public:
    PrivateRuntime() {
        Path = Dir.path().toStdString();
        ::chmod(Path.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", Path.c_str(), 1);
    }
    QTemporaryDir Dir;
    std::string Path;
};

// Waits for Pid while the window's events run; kills it after Ms.
bool EndsWithin(pid_t Pid, int Ms, int& Status) {
    const bool Ended = QTest::qWaitFor([&] { return ::waitpid(Pid, &Status, WNOHANG) == Pid; }, Ms);
    if (!Ended) {
        ::kill(Pid, SIGKILL);
        ::waitpid(Pid, &Status, 0);
    }
    return Ended;
}

// A listening socket whose queue is full and which never accepts: a connect
// to it without a time limit waits for good.
int StalledListener(const sockaddr_un& Address, socklen_t Size) {
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(Fd, reinterpret_cast<const sockaddr*>(&Address), Size) != 0 ||
        ::listen(Fd, 0) != 0) {
        ::close(Fd);
        return -1;
    }
    for (int I = 0; I < 8; ++I) {
        const int C = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (::connect(C, reinterpret_cast<const sockaddr*>(&Address), Size) != 0)
            break; // the queue is full; these stay open until the squatter ends
    }
    return Fd;
}

TEST(SingleInstance, SecondPlannerIsTurnedAwayAndTheFirstComesForward) {
    PrivateRuntime Runtime;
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

// Another local account computes every name the raise could use for this
// folder (the machine-wide name of earlier versions, the socket in the
// user's runtime folder) and squats it with a listener that never accepts,
// before the planner starts. As root the squatter runs as another account;
// otherwise as ourselves, on the machine-wide name only. A second start
// still ends at once, and the first window still comes forward.
TEST(SingleInstance, SquatterNeitherHangsASecondStartNorStopsTheRaise) {
    PrivateRuntime Runtime;
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const std::filesystem::path Folder = Dir.path().toStdString();
    struct stat St {};
    ASSERT_EQ(::stat(Folder.c_str(), &St), 0);
    const std::string Id = std::to_string(St.st_dev) + "-" + std::to_string(St.st_ino);
    const uid_t Us = ::getuid();
    const bool AsOther = Us == 0;

    int Ready[2], Done[2];
    ASSERT_EQ(::pipe(Ready), 0);
    ASSERT_EQ(::pipe(Done), 0);
    const pid_t Squatter = ::fork();
    if (Squatter == 0) {
        ::close(Ready[0]);
        ::close(Done[1]);
        if (AsOther) {
            const uid_t Other = 61000 + ::getpid() % 3000;
            if (::setgroups(0, nullptr) != 0 || ::setgid(Other) != 0 || ::setuid(Other) != 0)
                ::_exit(3);
        }
        const std::string Abstract = "tempra-raise-" + std::to_string(Us) + "-" + Id;
        sockaddr_un A{};
        A.sun_family = AF_UNIX;
        std::memcpy(A.sun_path + 1, Abstract.data(), Abstract.size());
        const int Held = StalledListener(
            A, static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + Abstract.size()));
        // The socket's own name: another account must not get it.
        const std::string Own = Runtime.Path + "/tempra-raise-" + Id;
        sockaddr_un P{};
        P.sun_family = AF_UNIX;
        std::memcpy(P.sun_path, Own.data(), Own.size());
        const int Took = AsOther ? StalledListener(P, sizeof P) : -1;
        const char Said = Held < 0 ? 'a' : Took >= 0 ? 't' : 'k';
        [[maybe_unused]] ssize_t N = ::write(Ready[1], &Said, 1);
        char C = 0;
        N = ::read(Done[0], &C, 1);
        ::_exit(0);
    }
    ::close(Ready[1]);
    ::close(Done[0]);
    // The squatter goes with the test, however the test ends.
    struct TReap {
        pid_t Pid;
        int Done;
        ~TReap() {
            ::close(Done);
            int Status = 0;
            ::waitpid(Pid, &Status, 0);
        }
    } Reap{Squatter, Done[1]};
    char Said = 0;
    ASSERT_EQ(::read(Ready[0], &Said, 1), 1);
    ::close(Ready[0]);
    ASSERT_NE(Said, 'a') << "the squatter could not take the machine-wide name";
    EXPECT_NE(Said, 't') << "another account took the socket's name in the runtime folder";

    ASSERT_TRUE(TakePlannerFolder(Folder));
    QWidget Window;
    RaiseOnRequest(&Window);
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    Window.hide();

    for (int Start = 0; Start < 2; ++Start) {
        SCOPED_TRACE(Start);
        const pid_t Second = ::fork();
        if (Second == 0)
            ::_exit(TakePlannerFolder(Folder) ? 1 : 0);
        int Status = 0;
        // Far above the second or two a start may wait: only a hang fails.
        ASSERT_TRUE(EndsWithin(Second, 10000, Status)) << "a second start hung on the squatter";
        EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
        EXPECT_TRUE(QTest::qWaitFor([&Window] { return Window.isVisible(); }, 5000))
            << "the first window did not come forward";
        Window.hide();
    }
}

// No private folder for the socket (a runtime folder others may enter, no
// home): the window says so and works on; a second start still ends.
TEST(SingleInstance, NoPrivateFolderIsSaidAndHandled) {
    QTemporaryDir Open, Dir;
    ASSERT_TRUE(Open.isValid() && Dir.isValid());
    ::chmod(Open.path().toLocal8Bit().constData(), 0777);
    const std::filesystem::path Folder = Dir.path().toStdString();
    struct TRestore {
        std::string Home = std::getenv("HOME") ? std::getenv("HOME") : "";
        ~TRestore() { setenv("HOME", Home.c_str(), 1); }
    } Restore;
    setenv("XDG_RUNTIME_DIR", Open.path().toLocal8Bit().constData(), 1);
    unsetenv("XDG_CACHE_HOME");
    unsetenv("HOME");
    testing::internal::CaptureStderr();
    const bool Took = TakePlannerFolder(Folder);
    const std::string Said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(Took);
    EXPECT_NE(Said.find("повторный запуск не сможет вызвать окно"), std::string::npos) << Said;
    EXPECT_TRUE(QDir(Open.path()).isEmpty()) << "a socket was put where others may enter";

    const pid_t Second = ::fork();
    if (Second == 0)
        ::_exit(TakePlannerFolder(Folder) ? 1 : 0);
    int Status = 0;
    ASSERT_TRUE(EndsWithin(Second, 10000, Status)) << "a second start hung";
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
}

// A second start while another program holds the folder for a save (an
// import): it is turned away, and the holder is neither signalled nor ended.
TEST(SingleInstance, SecondStartNeverDisturbsAnImportHoldingTheFolder) {
    PrivateRuntime Runtime;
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
