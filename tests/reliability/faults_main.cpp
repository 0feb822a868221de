// The kill and fault runs of bench/faults, on the disk that holds FOLDER
// (default: the system's temporary folder): the list save killed at random
// moments ROUNDS times and right after each step of its commit; then every
// other writer of the folder (the import, the options dialog's save,
// Setupnote's restore, tempra-init-folder) killed at random ROUNDS / 10
// times and right after each of its calls on the folder, and failed with
// ENOSPC, EIO and EPERM at each of those calls. One line of figures per
// writer; exits 1 unless every torn, mixed, lost, leftover and wrong count
// is 0.

#include "tests/reliability/reliability.h"
#include "tests/reliability/writers.h"

#include <cerrno>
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
    const auto Since = [](auto From) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - From).count();
    };
    const rel::TKillStats Random = rel::RunKillTest(Root / "random", Rounds, Seed);
    // 18 steps of one commit, each from both sides.
    const rel::TKillStats Steps = rel::RunKillTest(Root / "steps", 36, Seed, true);

    std::printf("writer, rounds, kill points, fault points, torn files, mixed sets, lost records, "
                "leftovers, wrong reports, unexpected, seconds\n");
    int Bad = 0;
    const rel::TKillStats& L = Random;
    std::printf("list save, %d, %d, 0, %d, %d, %d, %d, 0, %d, %.1f\n", L.Rounds + Steps.Rounds,
                Steps.KillPoints, L.TornFiles + Steps.TornFiles, L.MixedSets + Steps.MixedSets,
                L.LostRecords + Steps.LostRecords, L.Leftovers + Steps.Leftovers,
                L.UnloadableRounds + L.SaverFailures + Steps.UnloadableRounds + Steps.SaverFailures,
                Since(T0));
    // The same with records and their reminders changed in each save: 22
    // steps, ten files.
    const rel::TKillStats RemRandom =
        rel::RunKillTest(Root / "reminders-random", Rounds, Seed, false, true);
    const rel::TKillStats RemSteps =
        rel::RunKillTest(Root / "reminders-steps", 44, Seed, true, true);
    const rel::TKillStats& M = RemRandom;
    std::printf("list save with reminders, %d, %d, 0, %d, %d, %d, %d, 0, %d, %.1f\n",
                M.Rounds + RemSteps.Rounds, RemSteps.KillPoints, M.TornFiles + RemSteps.TornFiles,
                M.MixedSets + RemSteps.MixedSets, M.LostRecords + RemSteps.LostRecords,
                M.Leftovers + RemSteps.Leftovers,
                M.UnloadableRounds + M.SaverFailures + RemSteps.UnloadableRounds +
                    RemSteps.SaverFailures,
                Since(T0));
    std::fflush(stdout);
    for (const auto* S : {&Random, &Steps, &RemRandom, &RemSteps})
        Bad += S->TornFiles + S->MixedSets + S->LostRecords + S->UnloadableRounds +
               S->SaverFailures + S->Leftovers;

    const rel::TWriterPrograms Programs{TEMPRA_EXCHANGE, TEMPRA_INIT_FOLDER, TEMPRA_TEST_WRITER,
                                        TEMPRA_SYSCALL_FAULTS};
    if (Programs.Writer.empty()) {
        std::fprintf(stderr, "built without Qt: the other writers are not run\n");
    } else {
        for (const auto& W : rel::Writers(Programs, Root / "work")) {
            const auto T1 = std::chrono::steady_clock::now();
            const rel::fs::path Dir = Root / W.Name;
            const rel::TWriterStats K =
                rel::RunWriterKills(W, Programs, Dir, std::max(Rounds / 10, 1), Seed);
            const rel::TWriterStats F =
                rel::RunWriterFaults(W, Programs, Dir, {ENOSPC, EIO, EPERM}, false);
            const int Torn = K.TornFiles + F.TornFiles, Mixed = K.MixedSets + F.MixedSets,
                      Lost = K.LostRecords + F.LostRecords, Left = K.Leftovers + F.Leftovers,
                      Wrong = K.WrongReports + F.WrongReports, Odd = K.Unexpected + F.Unexpected;
            std::printf("%s, %d, %d of %d, %d, %d, %d, %d, %d, %d, %d, %.1f\n", W.Name.c_str(),
                        K.Rounds + F.Rounds, K.KillPoints, K.Calls, F.FaultPoints, Torn, Mixed,
                        Lost, Left, Wrong, Odd, Since(T1));
            Bad += Torn + Mixed + Lost + Left + Wrong + Odd + (K.KillPoints != K.Calls);
            std::fflush(stdout);
        }
    }
    rel::fs::remove_all(Root);
    std::printf("list save, random kills: while writing %d, after the commit %d; files checked "
                "%d; seed %u; %.1f s in all\n",
                Random.WritingRounds, Random.CommittedRounds, Random.FilesChecked, Seed, Since(T0));
    return Bad ? 1 : 0;
}
