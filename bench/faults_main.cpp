// Kill test for bench/faults: a saver killed at random moments, ROUNDS times,
// on the disk that holds FOLDER (default: the system's temporary folder).

#include "reliability.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <unistd.h>

int main(int argc, char** argv) {
    // std::atoi gives 0 for text that is not a number, so a word as ROUNDS fails the check below
    // and prints the usage line, just as 0 or a negative count does.
    const int Rounds = argc > 1 ? std::atoi(argv[1]) : 1000;
    const rel::fs::path Base = argc > 2 ? rel::fs::path(argv[2]) : rel::fs::temp_directory_path();
    if (Rounds <= 0) {
        std::fprintf(stderr, "usage: tempra-faults [ROUNDS] [FOLDER]\n");
        return 2;
    }
    // The process id keeps two runs on the same FOLDER apart, and remove_all clears whatever an
    // earlier process with the same id left there before the test begins.
    const auto Root = Base / ("tempra-faults-" + std::to_string(::getpid()));
    rel::fs::remove_all(Root);
    rel::fs::create_directories(Root);
    // The seed appears in the summary line, so every result can be matched to the seed it came
    // from.
    const unsigned Seed = std::random_device{}();
    const auto T0 = std::chrono::steady_clock::now();
    const rel::TKillStats S = rel::RunKillTest(Root, Rounds, Seed);
    const double Secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count();
    rel::fs::remove_all(Root);

    std::printf("rounds, torn files, lost records\n%d, %d, %d\n", S.Rounds, S.TornFiles,
                S.LostRecords);
    std::printf("files checked %d; kills while writing %d, between renames %d; most temporary "
                "files left %d; unloadable %d; savers failed %d; seed %u; %.1f s\n",
                S.FilesChecked, S.WritingRounds, S.MixedRounds, S.MaxLeftovers, S.UnloadableRounds,
                S.SaverFailures, Seed, Secs);
    // Only torn files, lost records, unloadable rounds and failed savers fail the run; kills
    // between renames and leftover temporary files are reported without changing the exit code.
    return S.TornFiles || S.LostRecords || S.UnloadableRounds || S.SaverFailures ? 1 : 0;
}
