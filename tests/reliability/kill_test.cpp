// A saver killed at random moments: every data file and backup is afterwards
// the whole old or the whole new content. bench/faults runs more rounds.

#include "reliability.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(KillDuringSave, EveryFileStaysWhole) {
    const auto Root =
        rel::fs::temp_directory_path() / ("tempra-kill-" + std::to_string(::getpid()));
    rel::fs::remove_all(Root);
    rel::fs::create_directories(Root);
    const rel::TKillStats S = rel::RunKillTest(Root, 60, 12345);
    rel::fs::remove_all(Root);

    EXPECT_EQ(S.Rounds, 60);
    EXPECT_EQ(S.TornFiles, 0);
    EXPECT_EQ(S.LostRecords, 0);
    EXPECT_EQ(S.UnloadableRounds, 0);
    EXPECT_EQ(S.SaverFailures, 0);
    // Only the temporary files of the one interrupted save may remain.
    EXPECT_LE(S.MaxLeftovers, 8);
}
