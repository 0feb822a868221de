#include "planner/outsidestart.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Argv through PATH when Argv[0] has no slash; stdout and stderr to
// /dev/null when Quiet. -1 when it could not be started.
pid_t Spawn(const std::vector<std::string>& Argv, bool Quiet) {
    std::vector<char*> Args;
    for (const auto& A : Argv)
        Args.push_back(const_cast<char*>(A.c_str()));
    Args.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    if (Quiet) {
        posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&Actions, 1, 2);
    }
    pid_t Pid = -1;
    const int Err = posix_spawnp(&Pid, Args[0], &Actions, nullptr, Args.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    return Err == 0 ? Pid : -1;
}

// The child's exit status once it ended, nothing while it runs.
std::optional<int> Ended(pid_t Pid) {
    int Status = 0;
    pid_t R;
    do
        R = waitpid(Pid, &Status, WNOHANG);
    while (R < 0 && errno == EINTR);
    if (R == 0)
        return std::nullopt;
    return R == Pid && WIFEXITED(Status) ? WEXITSTATUS(Status) : 255;
}

std::string CgroupOf(pid_t Pid) {
    std::ifstream In("/proc/" + std::to_string(Pid) + "/cgroup");
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

} // namespace

// Only a scope counts: a process on its way out shows the root of some
// hierarchies instead of its own cgroup.
bool InNewScope(const std::string& Own, const std::string& Now) {
    std::istringstream Lines(Now);
    const std::string Scope = ".scope";
    for (std::string Line; std::getline(Lines, Line);) {
        if (Line.size() > Scope.size() &&
            Line.compare(Line.size() - Scope.size(), Scope.size(), Scope) == 0 &&
            ("\n" + Own).find("\n" + Line + "\n") == std::string::npos)
            return true;
    }
    return false;
}

namespace {

// The same test as the starter's: the user manager answers systemctl.
bool UserManagerRuns() {
    const pid_t Pid = Spawn({"systemctl", "--user", "show-environment"}, true);
    if (Pid < 0)
        return false;
    for (auto Waited = 0ms; Waited < 5s; Waited += 10ms) {
        if (const auto Code = Ended(Pid))
            return *Code == 0;
        std::this_thread::sleep_for(10ms);
    }
    kill(Pid, SIGKILL);
    while (waitpid(Pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return false;
}

} // namespace

bool StartOutsideService(const std::vector<std::string>& Argv) {
    if (Argv.empty())
        return false;
    if (UserManagerRuns()) {
        std::vector<std::string> Run{"systemd-run", "--user",  "--scope",
                                     "--collect",   "--quiet", "--"};
        Run.insert(Run.end(), Argv.begin(), Argv.end());
        const std::string Own = CgroupOf(getpid());
        if (const pid_t Pid = Spawn(Run, false); Pid > 0) {
            // systemd-run moves itself into the new scope, then becomes the
            // program. Ending before that move would let the service's end
            // kill it on its way out.
            bool Failed = false;
            for (auto Waited = 0ms; Waited < 10s && !Failed; Waited += 5ms) {
                if (const auto Code = Ended(Pid)) {
                    if (*Code == 0)
                        return true;
                    Failed = true;
                } else if (InNewScope(Own, CgroupOf(Pid))) {
                    return true;
                } else {
                    std::this_thread::sleep_for(5ms);
                }
            }
            if (!Failed)
                return true; // still on its way after ten seconds: leave it be
            std::fprintf(stderr, "tempra-notify: systemd-run не запустил %s; запуск напрямую\n",
                         Argv[0].c_str());
        }
    }
    return Spawn(Argv, false) > 0;
}
