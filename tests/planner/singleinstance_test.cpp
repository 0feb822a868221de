// One planner window per folder: the first takes the folder, a second one is
// turned away, and the first one's window comes forward when asked.

#include "core/folderlock.h"
#include "planner/singleinstance.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <csignal>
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

} // namespace
