// Memory that cannot be had ends a program with its one line and exit code
// 1, instead of an abort from an uncaught exception.

#include "lib/cmdline.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(OutOfMemory, EndsWithTheProgramsLineAndExitCodeOne) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's own allocator answers instead";
#endif
    int Pipe[2];
    ASSERT_EQ(::pipe(Pipe), 0);
    const pid_t Child = ::fork();
    if (Child == 0) {
        ::dup2(Pipe[1], 2);
        rlimit Limit{256u << 20, 256u << 20};
        ::setrlimit(RLIMIT_AS, &Limit);
        ExitWhenOutOfMemory("probe");
        volatile char* Huge = new char[std::size_t(1) << 30];
        Huge[0] = 1;
        ::_exit(0);
    }
    ::close(Pipe[1]);
    std::string Err;
    char Buf[256];
    for (ssize_t N; (N = ::read(Pipe[0], Buf, sizeof Buf)) > 0;)
        Err.append(Buf, static_cast<std::size_t>(N));
    ::close(Pipe[0]);
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    ASSERT_TRUE(WIFEXITED(Status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(Status), 1);
    EXPECT_EQ(Err, "probe: недостаточно памяти\n");
}

} // namespace
