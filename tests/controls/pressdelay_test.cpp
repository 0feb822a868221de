#include "controls/pressdelay.h"
#include "tests/controls/fakeclock.h"

#include <gtest/gtest.h>

namespace {

struct TDelayCase {
    std::uint32_t Start;
    std::uint32_t Step;
    std::int32_t MS;
};

// Delay returns at the first reading at least MS after the first one.
TEST(Delay, WaitsTheTimeAlsoAcrossMidnight) {
    const TDelayCase Cases[] = {
        {1000, 7, 50},
        {MSecsPerDay - 20, 3, 50}, // crosses midnight after 20 ms
        {MSecsPerDay - 1, 1, 50},
        {MSecsPerDay - 50, 10, 50}, // ends exactly at midnight (tick 0)
        {5000, 1, 1},
    };
    for (const TDelayCase& C : Cases) {
        TFakeClock Clock(C.Start, C.Step);
        Delay(C.MS);
        const std::uint32_t Readings = static_cast<std::uint32_t>(Clock.Reads);
        const std::uint32_t Waited = (Readings - 1) * C.Step;
        EXPECT_GE(Waited, static_cast<std::uint32_t>(C.MS)) << C.Start;
        EXPECT_LT(Waited, static_cast<std::uint32_t>(C.MS) + C.Step) << C.Start;
    }
}

TEST(Delay, NothingToWaitForReadsNoClock) {
    TFakeClock Clock;
    Delay(0);
    Delay(-10);
    EXPECT_EQ(Clock.Reads, 0);
}

TEST(GetTick, RealClockIsWithinADay) {
    EXPECT_LT(GetTick(), MSecsPerDay);
}

} // namespace
