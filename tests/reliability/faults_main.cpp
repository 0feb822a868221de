// Kill test for tests/reliability/faults: a saver killed at random moments, ROUNDS times,
// on the disk that holds FOLDER (default: the system's temporary folder).

#include "tests/reliability/reliability.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <unistd.h>
#include <utility>

int main(int argc, char** argv) {
    const int Rounds = argc > 1 ? std::atoi(argv[1]) : 1000;
    const rel::fs::path Base = argc > 2 ? rel::fs::path(argv[2]) : rel::fs::temp_directory_path();
    if (Rounds <= 0) {
        std::fprintf(stderr, "usage: tempra-faults [ROUNDS] [FOLDER]\n");
        return 2;
    }
    const auto Root = Base / ("tempra-faults-" + std::to_string(::getpid()));
    rel::fs::remove_all(Root);
    rel::fs::create_directories(Root);
    const unsigned Seed = std::random_device{}();
    const auto T0 = std::chrono::steady_clock::now();
    const rel::TKillStats Random = rel::RunKillTest(Root / "random", Rounds, Seed);
    // 18 steps of one commit, each from both sides.
    const rel::TKillStats Steps = rel::RunKillTest(Root / "steps", 36, Seed, true);
    const double Secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
    rel::fs::remove_all(Root);

    std::printf("kills, rounds, kill points, torn files, mixed sets, lost records\n");
    int Bad = 0;
    for (const auto& [Name, S] : {std::pair<const char*, const rel::TKillStats&>{"random", Random},
                                  {"every step", Steps}}) {
        std::printf("%s, %d, %d, %d, %d, %d\n", Name, S.Rounds, S.KillPoints, S.TornFiles,
                    S.MixedSets, S.LostRecords);
        Bad += S.TornFiles + S.MixedSets + S.LostRecords + S.UnloadableRounds + S.SaverFailures +
               S.Leftovers;
    }
    std::printf("random kills: while writing %d, after the commit %d; files checked %d; "
                "unloadable %d; leftovers after recovery %d; savers failed %d; seed %u; %.1f s\n",
                Random.WritingRounds, Random.CommittedRounds, Random.FilesChecked,
                Random.UnloadableRounds, Random.Leftovers, Random.SaverFailures, Seed, Secs);
    return Bad ? 1 : 0;
}
