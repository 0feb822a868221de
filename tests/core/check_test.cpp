/*
 * Checks the daily check that picks which birthdays and tasks are shown. Each test fills slots of
 * the fixture's records and settings, fixes the day the check sees through the today provider, and
 * inspects the result's rows, headings, flags and cell fonts. The days-left text and the date line
 * are also checked on their own. Looping tests reset the records in each case, so only the one
 * slot under test is filled.
 */
#include "core/check.h"
#include "core/datafiles.h"
#include "core/settings.h"
#include "lib/clock.h"
#include "lib/dates.h"

#include <gtest/gtest.h>

namespace {

// 1 January 2000 was a Saturday.
TToday Date(uint16_t Y, uint16_t M, uint16_t D) {
    // N counts days from 1 January 2000. For N = 0 the weekday is (0 + 6) % 7 + 1 = 7, so Saturday
    // is 7 and Sunday is 1. The date line relies on this: 4 March 2012 gives Воскресенье.
    const int32_t N = DaysFrom2000(Y, M, D);
    return {Y, M, D, static_cast<uint8_t>((N + 6) % 7 + 1)};
}

std::vector<int32_t> Sizes(const TRow& Row) {
    std::vector<int32_t> Out;
    for (const TCell& C : Row.Cells)
        Out.push_back(C.Size);
    return Out;
}

std::vector<TColor> Colors(const TRow& Row) {
    std::vector<TColor> Out;
    for (const TCell& C : Row.Cells)
        Out.push_back(C.Color);
    return Out;
}

class Check : public ::testing::Test {
protected:
    // An empty provider is put back after each test, so a fixed day never reaches code that should
    // read the real clock.
    void TearDown() override { SetTodayProvider({}); }
    // The check as the planner runs it on the day Now, by the clock.
    TCheckResult RunOn(const TToday& Now) {
        // Now is captured by value, so the provider keeps answering the same day after this call
        // returns.
        SetTodayProvider([Now] { return Now; });
        // The input is built from the fixture's fields at call time, so a test can change Records,
        // EditMode or BirthdaySize between runs.
        return CheckCompute({.Records = Records,
                             .Settings = Settings,
                             .EditMode = EditMode,
                             .BirthdaySize = BirthdaySize});
    }
    TRecords Records;
    TSettings Settings;
    bool EditMode = false;
    int32_t BirthdaySize = BirthdayRowSize;
};

TEST(DaysLeft, TextsAndColours) {
    struct Case {
        int32_t Delta;
        const char* Text;
        TColor Color;
    };
    // Covers today, tomorrow and the three word endings, including values past 20 and past 100.
    // Every delta from 2 on is blue, and the number and word are separated by two spaces.
    const Case Cases[] = {
        {0, "Сегодня !!!", clRed},  {1, "Завтра !", clFuchsia}, {2, "2  дня", clBlue},
        {4, "4  дня", clBlue},      {5, "5  дней", clBlue},     {11, "11  дней", clBlue},
        {12, "12  дней", clBlue},   {20, "20  дней", clBlue},   {21, "21  день", clBlue},
        {22, "22  дня", clBlue},    {25, "25  дней", clBlue},   {30, "30  дней", clBlue},
        {101, "101  день", clBlue}, {111, "111  день", clBlue}, {112, "112  дня", clBlue},
    };
    for (const auto& C : Cases) {
        // Preset to a colour no branch yields, so a case whose colour is never written fails.
        TColor Color = 0x123456;
        EXPECT_EQ(DaysLeftText(C.Delta, Color), C.Text);
        EXPECT_EQ(Color, C.Color) << C.Delta;
    }
}

TEST(DaysLeft, DateLine) {
    EXPECT_EQ(DateLine(Date(2012, 3, 5)), "Сегодня   5.03.2012, Понедельник");
    EXPECT_EQ(DateLine(Date(2013, 12, 25)), "Сегодня   25.12.2013, Среда");
    EXPECT_EQ(DateLine(Date(2012, 3, 4)), "Сегодня   4.03.2012, Воскресенье");
}

TEST_F(Check, BirthdayWindowAndTexts) {
    struct Case {
        TToday Now;
        uint16_t Month, Day;
        int32_t Interval;
        const char* Rest; // nullptr: not shown
    };
    // With IntervalH 30 a birthday shows from 0 to 29 days ahead: 5 March to 3 April is 29 and
    // shown, 4 April is 30 and hidden. A past day, an interval of 0 or less, and 30 December to 2
    // January show nothing. In a common year 29 February counts as 1 March, while in 2012 it is
    // already past on 1 March.
    const Case Cases[] = {
        {Date(2012, 3, 5), 3, 5, 30, "Сегодня !!!"}, {Date(2012, 3, 5), 3, 6, 30, "Завтра !"},
        {Date(2012, 3, 5), 3, 7, 30, "2  дня"},      {Date(2012, 3, 5), 3, 10, 30, "5  дней"},
        {Date(2012, 3, 5), 3, 16, 30, "11  дней"},   {Date(2012, 3, 5), 3, 26, 30, "21  день"},
        {Date(2012, 3, 5), 3, 27, 30, "22  дня"},    {Date(2012, 3, 5), 4, 3, 30, "29  дней"},
        {Date(2012, 3, 5), 4, 4, 30, nullptr},       {Date(2012, 3, 5), 3, 4, 30, nullptr},
        {Date(2012, 3, 5), 3, 5, 0, nullptr},        {Date(2012, 3, 5), 3, 5, -5, nullptr},
        {Date(2012, 3, 5), 3, 5, 1, "Сегодня !!!"},  {Date(2012, 12, 30), 1, 2, 30, nullptr},
        {Date(2013, 2, 28), 2, 29, 30, "Завтра !"},  {Date(2013, 3, 1), 2, 29, 30, "Сегодня !!!"},
        {Date(2012, 2, 28), 2, 29, 30, "Завтра !"},  {Date(2012, 3, 1), 2, 29, 30, nullptr},
    };
    for (const auto& C : Cases) {
        // Fresh records each case, so slot 4 holds the only birthday and at most one row can come
        // back.
        Records = TRecords();
        Records.Birthdays[4] = {"Ann", 1980, C.Month, C.Day};
        Records.BirthdayPictures[4] = "Heart";
        Settings.IntervalH = C.Interval;
        const auto R = RunOn(C.Now);
        const std::string What = std::to_string(C.Now.Year) + "-" + std::to_string(C.Now.Month) +
                                 "-" + std::to_string(C.Now.Day) + " birthday " +
                                 std::to_string(C.Month) + "-" + std::to_string(C.Day);
        // With nothing shown, MustEnd is set, because EditMode is false and no task is stored.
        if (C.Rest == nullptr) {
            EXPECT_FALSE(R.FlagViewH) << What;
            EXPECT_TRUE(R.BirthdayRows.empty()) << What;
            EXPECT_EQ(R.BirthdayHeading, "Пока ничего ...") << What;
            EXPECT_TRUE(R.MustEnd) << What;
        } else {
            EXPECT_TRUE(R.FlagViewH) << What;
            ASSERT_EQ(R.BirthdayRows.size(), 1u) << What;
            EXPECT_EQ(R.BirthdayRows[0].Name(), "Ann") << What;
            EXPECT_EQ(R.BirthdayRows[0].Text(BirthdayRest), C.Rest) << What;
            // The age is the current year minus the birth year, whether or not the birthday has
            // come yet this year.
            EXPECT_EQ(R.BirthdayRows[0].Text(BirthdayAge),
                      "Уже " + std::to_string(C.Now.Year - 1980))
                << What;
            EXPECT_EQ(R.BirthdayRows[0].Glyph, "Heart");
            EXPECT_EQ(R.BirthdayHeading, "До дня рождения осталось ...");
            EXPECT_FALSE(R.MustEnd);
        }
    }
}

TEST_F(Check, AgesAndRowOrder) {
    // Slots are filled out of order, yet rows come out in slot order 3, 6, 7. Slot 5, with month
    // 0, gives no row.
    Records.Birthdays[7] = {"Late slot", 0, 3, 6};
    Records.Birthdays[3] = {"Early slot", 2015, 3, 20};
    Records.Birthdays[5] = {"Month zero", 1990, 0, 5};
    Records.Birthdays[6] = {"", 1990, 3, 5}; // nameless but dated: still a row, as stored
    Records.BirthdayPictures[3] = "Cookie";
    const auto R = RunOn(Date(2012, 3, 5));
    EXPECT_EQ(DateLine(R.Now), "Сегодня   5.03.2012, Понедельник");
    ASSERT_EQ(R.BirthdayRows.size(), 3u);
    EXPECT_EQ(R.BirthdayRows[0].Name(), "Early slot");
    // 2012 − 2015 gives −3, and a year of 0 gives 2012: the age is the plain difference.
    EXPECT_EQ(R.BirthdayRows[0].Text(BirthdayAge), "Уже -3");
    EXPECT_EQ(R.BirthdayRows[0].Glyph, "Cookie");
    EXPECT_EQ(R.BirthdayRows[0].Text(BirthdayRest), "15  дней");
    EXPECT_EQ(R.BirthdayRows[1].Name(), "");
    EXPECT_EQ(R.BirthdayRows[1].Text(BirthdayRest), "Сегодня !!!");
    EXPECT_EQ(R.BirthdayRows[2].Name(), "Late slot");
    EXPECT_EQ(R.BirthdayRows[2].Text(BirthdayAge), "Уже 2012");
    // With BirthdaySize left at BirthdayRowSize, the rest cell is 14 and the age cell is red. 5
    // March to 20 March gives the 15 days above.
    EXPECT_EQ(R.BirthdayRows[0].Cells[BirthdayRest].Size, 14);
    EXPECT_EQ(R.BirthdayRows[0].Cells[BirthdayAge].Color, clRed);
}

TEST_F(Check, RowsTakeTheFontsStartUpSet) {
    Records.Birthdays[0] = {"Ann", 1980, 3, 5};
    Records.Tasks[0] = {"Call", 0, 2012, 3, 5, 0, 0};
    // Only birthday rows take BirthdaySize: all three of their cells get 12, while the four task
    // cells stay at 9.
    BirthdaySize = 12;
    const auto R = RunOn(Date(2012, 3, 5));
    ASSERT_EQ(R.BirthdayRows.size(), 1u);
    ASSERT_EQ(R.TaskRows.size(), 1u);
    const auto& H = R.BirthdayRows[0];
    EXPECT_EQ(Sizes(H), std::vector<int32_t>({12, 12, 12}));
    EXPECT_EQ(Colors(H), std::vector<TColor>({clBlack, clRed, clRed}));
    const auto& T = R.TaskRows[0];
    EXPECT_EQ(Sizes(T), std::vector<int32_t>({9, 9, 9, 9}));
    // Task cells run black, red, then purple for the last two; birthday cells are black, then red.
    EXPECT_EQ(Colors(T), std::vector<TColor>({clBlack, clRed, clPurple, clPurple}));
}

TEST_F(Check, TaskDueDays) {
    struct Case {
        TToday Now;
        TTask Task;
        TRepeat Rep;
        const char* Rest; // nullptr: not shown
    };
    // A monthly task set on the 31st, and a task from 1 June 2010 used with periods of two years,
    // one year and 0.
    const TTask On31{"m31", 0, 2000, 1, 31, 0, 0};
    const TTask Every2{"e2", 0, 2010, 6, 1, 0, 0};
    // Periods 128, 200 and 255 all act as monthly, landing on a short month's last day. Two-yearly
    // counts from 2010 both ways, so 2008 and 2012 fall due but 2011 and 2013 don't. Period 0 acts
    // as yearly, so from 2 June 2031 the next date is a year off.
    const Case Cases[] = {
        // Monthly on the 31st falls on a shorter month's last day.
        {Date(2012, 4, 30), On31, {true, 128}, "Сегодня !!!"},
        {Date(2012, 4, 1), On31, {true, 200}, "29  дней"},
        {Date(2012, 2, 29), On31, {true, 128}, "Сегодня !!!"},
        {Date(2013, 2, 28), On31, {true, 255}, "Сегодня !!!"},
        {Date(2013, 2, 27), On31, {true, 128}, "Завтра !"},
        {Date(2013, 3, 31), On31, {true, 128}, "Сегодня !!!"},
        // Every two years from 2010, years before it too.
        {Date(2008, 5, 31), Every2, {true, 2}, "Завтра !"},
        {Date(2012, 6, 1), Every2, {true, 2}, "Сегодня !!!"},
        {Date(2014, 5, 30), Every2, {true, 2}, "2  дня"},
        {Date(2013, 6, 1), Every2, {true, 2}, nullptr},
        {Date(2011, 6, 1), Every2, {true, 2}, nullptr},
        // Yearly, and Interval 0 taken as yearly.
        {Date(2031, 6, 1), Every2, {true, 1}, "Сегодня !!!"},
        {Date(2031, 5, 29), Every2, {true, 0}, "3  дня"},
        {Date(2031, 6, 2), Every2, {true, 0}, nullptr},
        // One-time tasks: only the stored date counts, never the hour.
        {Date(2012, 3, 8), {"once", 0, 2012, 3, 8, 23, 59}, {false, 128}, "Сегодня !!!"},
        {Date(2012, 3, 9), {"once", 0, 2012, 3, 8, 0, 0}, {false, 1}, nullptr},
        {Date(2013, 3, 8), {"once", 0, 2012, 3, 8, 0, 0}, {false, 1}, nullptr},
        {Date(2012, 2, 7), {"once", 0, 2012, 3, 8, 0, 0}, {false, 1}, "30  дней"},
    };
    // With IntervalJ 31, a due day up to 30 days ahead is shown, as the one-time case from 7
    // February shows.
    Settings.IntervalJ = 31;
    for (const auto& C : Cases) {
        Records = TRecords();
        Records.Tasks[9] = C.Task;
        Records.TaskRepeats[9] = C.Rep;
        const auto R = RunOn(C.Now);
        const std::string What = C.Task.Name + " on " + std::to_string(C.Now.Year) + "-" +
                                 std::to_string(C.Now.Month) + "-" + std::to_string(C.Now.Day) +
                                 " interval " + std::to_string(C.Rep.Interval);
        if (C.Rest == nullptr) {
            EXPECT_FALSE(R.FlagViewJ) << What;
            EXPECT_TRUE(R.TaskRows.empty()) << What;
            EXPECT_EQ(R.TaskHeading, "Дел никаких нет!") << What;
        } else {
            EXPECT_TRUE(R.FlagViewJ) << What;
            ASSERT_EQ(R.TaskRows.size(), 1u) << What;
            EXPECT_EQ(R.TaskRows[0].Text(TaskRest), C.Rest) << What;
            // The row carries the stored repetition flag: true for repeating cases, false for
            // one-time ones.
            EXPECT_EQ(R.TaskRows[0].Repeats, C.Rep.Rep) << What;
            EXPECT_EQ(R.TaskHeading, "До свершения дела осталось ...");
        }
    }
}

TEST_F(Check, TaskRowTexts) {
    // Slot 2 repeats yearly from 8 March 2010 and slot 0 is one-time. Rows follow slot order, so
    // slot 0 comes first.
    Records.Tasks[2] = {"Позвонить", 0, 2010, 3, 8, 9, 5};
    Records.TaskRepeats[2] = {true, 1};
    Records.Tasks[0] = {"Сдать отчёт", 0, 2012, 12, 1, 14, 30};
    Settings.IntervalJ = 300;
    const auto R = RunOn(Date(2012, 3, 5));
    ASSERT_EQ(R.TaskRows.size(), 2u);
    EXPECT_EQ(R.TaskRows[0].Name(), "Сдать отчёт");
    EXPECT_EQ(R.TaskRows[0].Text(TaskDate), "01.12.2012");
    EXPECT_EQ(R.TaskRows[0].Text(TaskTime), "14:30");
    // 5 March to 1 December 2012 is 271 days, inside IntervalJ 300.
    EXPECT_EQ(R.TaskRows[0].Text(TaskRest), "271  день");
    EXPECT_EQ(R.TaskRows[1].Name(), "Позвонить");
    EXPECT_EQ(R.TaskRows[1].Text(TaskDate), "08.03.2010")
        << "a repeating task shows its stored year";
    EXPECT_EQ(R.TaskRows[1].Text(TaskTime), "09:05");
    // The yearly task is next due on 8 March 2012, 3 days away, yet its date cell keeps 2010.
    EXPECT_EQ(R.TaskRows[1].Text(TaskRest), "3  дня");
    EXPECT_EQ(R.TaskRows[1].Cells[TaskDate].Color, clPurple);
}

TEST_F(Check, EveryRunStartsAfresh) {
    Records.Tasks[0] = {"today", 0, 2012, 3, 5, 0, 0};
    Records.Tasks[1] = {"later", 0, 2012, 3, 10, 0, 0};
    auto R = RunOn(Date(2012, 3, 5));
    ASSERT_EQ(R.TaskRows.size(), 2u);
    ASSERT_EQ(R.TaskRows[0].Cells[TaskRest].Color, clRed);
    ASSERT_EQ(R.TaskRows[1].Name(), "later");

    // Emptying slot 0 drops its row, so "later" moves up to row 0. Its rest cell must be blue for
    // 5 days, not the red row 0 had in the first run: nothing carries over between runs.
    Records.Tasks[0] = TTask{};
    R = RunOn(Date(2012, 3, 5));
    ASSERT_EQ(R.TaskRows.size(), 1u);
    EXPECT_EQ(R.TaskRows[0].Name(), "later");
    EXPECT_EQ(R.TaskRows[0].Text(TaskRest), "5  дней");
    EXPECT_EQ(R.TaskRows[0].Cells[TaskRest].Color, clBlue);
}

TEST_F(Check, NothingDueEndsUnlessInEditMode) {
    // A birthday months away and a one-time task already past: nothing is due on 5 March 2012.
    Records.Birthdays[0] = {"far", 1990, 9, 1};
    Records.Tasks[0] = {"past", 0, 2011, 1, 1, 0, 0};
    auto R = RunOn(Date(2012, 3, 5));
    EXPECT_TRUE(R.MustEnd);
    EXPECT_EQ(DateLine(R.Now), "Сегодня   5.03.2012, Понедельник");

    // In edit mode the program stays open even with nothing to show.
    EditMode = true;
    R = RunOn(Date(2012, 3, 5));
    EXPECT_FALSE(R.MustEnd);
    EXPECT_FALSE(R.FlagViewH);
    EXPECT_FALSE(R.FlagViewJ);
    EXPECT_EQ(R.BirthdayHeading, "Пока ничего ...");
    EXPECT_EQ(R.TaskHeading, "Дел никаких нет!");

    EditMode = false;
    // One due task alone clears MustEnd, while the birthday heading still reports nothing.
    Records.Tasks[1] = {"now", 0, 2012, 3, 5, 0, 0};
    R = RunOn(Date(2012, 3, 5));
    EXPECT_FALSE(R.MustEnd) << "one due task keeps the program";
    EXPECT_EQ(R.BirthdayHeading, "Пока ничего ...");
}

TEST_F(Check, FullListsFillAllRows) {
    // Every slot is filled and due today, so each list returns one row per slot.
    for (std::size_t I = 0; I < SlotCount; ++I) {
        Records.Birthdays[I] = {"h" + std::to_string(I), 2000, 3, 5};
        Records.Tasks[I] = {"j" + std::to_string(I), 0, 2012, 3, 5, 0, 0};
    }
    const auto R = RunOn(Date(2012, 3, 5));
    ASSERT_EQ(R.BirthdayRows.size(), SlotCount);
    ASSERT_EQ(R.TaskRows.size(), SlotCount);
    EXPECT_EQ(R.BirthdayRows[499].Name(), "h499");
    EXPECT_EQ(R.TaskRows[499].Name(), "j499");
}

} // namespace
