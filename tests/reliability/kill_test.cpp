// A saver killed at random moments and right after each step of its commit:
// a reader never sees two saves mixed, and the next writer finds every data
// file and copy whole, from one save. bench/faults runs more rounds.

#include "tests/reliability/reliability.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct KillDuringSave : ::testing::Test {
    void SetUp() override {
        Root = rel::fs::temp_directory_path() / ("tempra-kill-" + std::to_string(::getpid()));
        rel::fs::remove_all(Root);
        rel::fs::create_directories(Root);
    }
    void TearDown() override { rel::fs::remove_all(Root); }
    rel::fs::path Root;
};

void ExpectNothingLost(const rel::TKillStats& S, int Rounds) {
    EXPECT_EQ(S.Rounds, Rounds);
    EXPECT_EQ(S.TornFiles, 0);
    EXPECT_EQ(S.LostRecords, 0);
    EXPECT_EQ(S.MixedSets, 0);
    EXPECT_EQ(S.UnloadableRounds, 0);
    EXPECT_EQ(S.SaverFailures, 0);
    EXPECT_EQ(S.Leftovers, 0) << "the next writer removes what a killed save left";
}

TEST_F(KillDuringSave, AtRandomMoments) {
    const rel::TKillStats S = rel::RunKillTest(Root, 60, 12345);
    ExpectNothingLost(S, 60);
}

TEST_F(KillDuringSave, RightAfterEachStepOfTheCommit) {
    // 8 writes, the commit, 8 renames and the end, each twice (A to B, B to A).
    const int Steps = 18;
    const rel::TKillStats S = rel::RunKillTest(Root, 2 * Steps, 1, true);
    ExpectNothingLost(S, 2 * Steps);
    EXPECT_EQ(S.KillPoints, Steps);
    EXPECT_GT(S.CommittedRounds, 0);
}

// A save that changes records and their reminders: whatever step it dies
// at, every record is read with the entry of the same save.
TEST_F(KillDuringSave, WithRemindersRightAfterEachStep) {
    // 10 writes, the commit, 10 renames and the end, each twice.
    const int Steps = 22;
    const rel::TKillStats S = rel::RunKillTest(Root, 2 * Steps, 7, true, true);
    ExpectNothingLost(S, 2 * Steps);
    EXPECT_EQ(S.KillPoints, Steps);
    EXPECT_GT(S.CommittedRounds, 0);
}

TEST_F(KillDuringSave, WithRemindersAtRandomMoments) {
    const rel::TKillStats S = rel::RunKillTest(Root, 40, 99, false, true);
    ExpectNothingLost(S, 40);
}

} // namespace
