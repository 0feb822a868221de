// tempra-exchange's sync commands that end themselves with SIGKILL at the
// save's step number TEMPRA_KILL_AT_STEP (1 = the first file written), so
// that the tests can cut a sync at every step of its commit.

#include "core/safefile.h"
#include "sync/synccommand.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    const char* At = std::getenv("TEMPRA_KILL_AT_STEP");
    const int KillAt = At ? std::atoi(At) : 0;
    int Seen = 0;
    SetCommitStepHook([&](const std::string&) {
        if (++Seen == KillAt)
            std::raise(SIGKILL);
    });
    QCoreApplication App(argc, argv);
    return RunSyncCommand({argv + 1, argv + argc}, ".", std::cout, std::cerr);
}
