/*
 * Checks the day-number and calendar helpers: DaysFrom2000 is tried against fixed dates, wrapped
 * years, and out-of-range months and days. A walk through the century checks that each next day
 * adds exactly one. IsLeapYear, LastDigit and the month and weekday tables are checked as well.
 */
#include "lib/dates.h"
#include "lib/shortstring.h"

#include <gtest/gtest.h>

namespace {

struct DayCase {
    uint16_t Year, Month, Day;
    int32_t Expected;
};

// Each DayCase is one date with its expected day number, with 2000-01-01 as 0. For 2100-03-01, the
// 100 years from 2000 hold 25 leap years (2000 to 2096), giving 36525; January plus a leap
// February add 60, making 36585.
class DaysFrom2000Test : public ::testing::TestWithParam<DayCase> {};

TEST_P(DaysFrom2000Test, GivesDayNumber) {
    const auto& C = GetParam();
    EXPECT_EQ(DaysFrom2000(C.Year, C.Month, C.Day), C.Expected)
        << C.Year << "-" << C.Month << "-" << C.Day;
}

INSTANTIATE_TEST_SUITE_P(
    Calendar, DaysFrom2000Test,
    ::testing::Values(DayCase{2000, 1, 1, 0}, DayCase{2000, 12, 31, 365}, DayCase{2001, 1, 1, 366},
                      DayCase{2012, 2, 29, 4442}, DayCase{2012, 3, 1, 4443},
                      DayCase{2013, 2, 29, 4808}, DayCase{2013, 3, 1, 4808},
                      DayCase{2012, 7, 31, 4595}, DayCase{2012, 8, 1, 4596},
                      DayCase{12, 5, 10, 4513}, DayCase{2012, 5, 10, 4513},
                      // Months outside 1..12 add the whole year.
                      DayCase{2000, 13, 1, 366}, DayCase{2000, 0, 1, 366},
                      // Day 0 is the last day of the previous month; 31 April is 1 May.
                      DayCase{2000, 3, 0, 59}, DayCase{2012, 4, 31, 4504},
                      DayCase{2012, 5, 1, 4504},
                      // No century rule: 2100 is a leap year.
                      DayCase{2100, 3, 1, 36585}, DayCase{2100, 2, 29, 36584}));

// 2256 and 2000 are 256 apart, so they fall on the same year, and every month must give the same
// number.
TEST(DaysFrom2000, YearsWrapModulo256) {
    for (uint16_t M = 1; M <= 12; ++M) {
        EXPECT_EQ(DaysFrom2000(2256, M, 15), DaysFrom2000(2000, M, 15));
        // 1999 is read as 3999, which wraps to 2207.
        EXPECT_EQ(DaysFrom2000(1999, M, 15), DaysFrom2000(2207, M, 15));
    }
}

TEST(DaysFrom2000, ConsecutiveDatesDifferByOneThroughTheCentury) {
    // Starting at -1 means the first date, 2000-01-01, has to come out as 0.
    int32_t Previous = -1;
    for (uint16_t Y = 2000; Y <= 2099; ++Y)
        for (uint16_t M = 1; M <= 12; ++M) {
            // The month tables are indexed from 1, so M picks its month directly. Choosing the
            // table through IsLeapYear also ties both tables to that rule.
            const int Len = IsLeapYear(Y) ? MaxDaysLeap[M] : MaxDays[M];
            for (uint16_t D = 1; D <= Len; ++D) {
                const int32_t N = DaysFrom2000(Y, M, D);
                ASSERT_EQ(N, Previous + 1) << Y << "-" << M << "-" << D;
                Previous = N;
            }
        }
}

TEST(IsLeapYear, LeapYearsWithoutCenturyRule) {
    EXPECT_FALSE(IsLeapYear(0));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2012));
    EXPECT_TRUE(IsLeapYear(2100));
    EXPECT_TRUE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2013));
}

TEST(LastDigit, LastDecimalDigitIgnoringSign) {
    EXPECT_EQ(LastDigit(0), 0);
    EXPECT_EQ(LastDigit(7), 7);
    EXPECT_EQ(LastDigit(21), 1);
    EXPECT_EQ(LastDigit(-13), 3);
    EXPECT_EQ(LastDigit(110), 0);
    // INT32_MIN is -2147483648, which ends in 8.
    EXPECT_EQ(LastDigit(INT32_MIN), 8);
}

TEST(Tables, MonthLengthsAndWeekdayNames) {
    EXPECT_EQ(MaxDays[2], 28);
    EXPECT_EQ(MaxDaysLeap[2], 29);
    EXPECT_EQ(FromAnsi(DaysOfWeek[1]), "Воскресенье");
    EXPECT_EQ(FromAnsi(DaysOfWeek[2]), "Понедельник");
    EXPECT_EQ(FromAnsi(DaysOfWeek[7]), "Суббота");
    // Eleven bytes for an eleven-letter name show that the table holds one-byte Windows-1251 text,
    // which is why the checks above go through FromAnsi.
    EXPECT_EQ(DaysOfWeek[2].size(), 11u);
}

} // namespace
