// The check with the records' reminders: own lead times, birthdays without a
// year, done and snoozed occurrences, and the next month's and year's events.

#include "core/check.h"
#include "core/datafiles.h"
#include "core/settings.h"
#include "lib/dates.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Builds a TToday whose fourth field cycles 1 to 7 with the day count: day 0 of DaysFrom2000 gets
// (0 + 6) % 7 + 1 = 7, day 1 gets 1 and day 7 gets 7 again.
TToday Date(uint16_t Y, uint16_t M, uint16_t D) {
    const int32_t N = DaysFrom2000(Y, M, D);
    return {Y, M, D, static_cast<uint8_t>((N + 6) % 7 + 1)};
}

// Gives the same day count that DoneDay, SnoozeUntil and the rows' DueDay hold, so cases can set
// and compare those fields directly.
int32_t Day(uint16_t Y, uint16_t M, uint16_t D) {
    return DaysFrom2000(Y, M, D);
}

// Holds what a birthday row shows: the time-left text and, unless the row lacks an age column, the
// age text.
struct TShown {
    std::string Rest;
    std::optional<std::string> Age; // nullopt: no age cell at all
};

// The birthday of slot 3 as the check shows it on Now, or nullopt.
std::optional<TShown> Birthday(const TRecords& R, const TSettings& S, TToday Now) {
    // Each call runs the whole check afresh from the records and Now, passing false as the third
    // input field, as every call in this file does.
    const TCheckResult C = CheckCompute({R, S, false, Now});
    // Only the row for slot 3 counts, since each case puts its record there. Age is nullopt when
    // Cells ends at or before BirthdayAge, which tells a row without an age cell apart from one
    // whose age text is empty.
    for (const TRow& Row : C.BirthdayRows)
        if (Row.Slot == 3)
            return TShown{Row.Text(BirthdayRest),
                          Row.Cells.size() > BirthdayAge
                              ? std::optional<std::string>(Row.Text(BirthdayAge))
                              : std::nullopt};
    // No row for slot 3 means the check hides that birthday on Now.
    return std::nullopt;
}

// Works like Birthday for the task list, returning only the TaskRest text.
std::optional<std::string> Task(const TRecords& R, const TSettings& S, TToday Now) {
    const TCheckResult C = CheckCompute({R, S, false, Now});
    for (const TRow& Row : C.TaskRows)
        if (Row.Slot == 3)
            return Row.Text(TaskRest);
    return std::nullopt;
}

// Each case puts one birthday in slot 3 with its reminder entry and the next-period option, then
// compares what the check shows. With the default settings, Dec 18 to Dec 20 gives "2  дня", and a
// record born in 1980 gives age 2026 − 1980 = 46.
TEST(ReminderCheck, Birthdays) {
    struct Case {
        const char* What;
        TToday Now;
        uint16_t Year, Month, Day;
        TReminder E;
        bool NextPeriod;
        std::optional<TShown> Shown;
    };
    // An own lead counts days strictly below it. Lead 7 shows Dec 24 (6 days ahead) but not Dec 25
    // (7 days), lead 0 hides even today's birthday, and lead 365 is accepted although it exceeds
    // the options' 30.
    TReminder Lead7;
    Lead7.Lead = 7;
    TReminder Lead0;
    Lead0.Lead = 0;
    TReminder Lead365;
    Lead365.Lead = 365;
    TReminder NoYear;
    NoYear.NoYear = true;
    // A DoneDay hides only the occurrence on that day. Done on 2026-12-20 hides this year's row,
    // while done on 2025-12-20 does not.
    TReminder DoneThisYear;
    DoneThisYear.DoneDay = Day(2026, 12, 20);
    TReminder DoneLastYear;
    DoneLastYear.DoneDay = Day(2025, 12, 20);
    // A row stays hidden while Now is before SnoozeUntil. Snoozing until Dec 19 hides it on Dec
    // 18, and snoozing until Dec 18 shows it again on Dec 18.
    TReminder SnoozedToday;
    SnoozedToday.SnoozeUntil = Day(2026, 12, 19);
    TReminder SnoozeOver;
    SnoozeOver.SnoozeUntil = Day(2026, 12, 18);
    const TToday Dec18 = Date(2026, 12, 18);
    // Records without a year use year 0 and get no age cell. With NextPeriod on, Dec 30 2026
    // reaches Jan 2 2027, 3 days ahead, with next year's age 2027 − 1980 = 47. On Jan 1, this
    // year's Jan 2 comes first as "Завтра !". When this year's birthday is done, the option still
    // shows nothing, because next year's Dec 20 lies beyond the lead.
    const Case Cases[] = {
        {"interval as the options say", Dec18, 1980, 12, 20, {}, false, TShown{"2  дня", "Уже 46"}},
        {"own lead 7 shows 6 days ahead", Dec18, 1980, 12, 24, Lead7, false,
         TShown{"6  дней", "Уже 46"}},
        {"own lead 7 hides 7 days ahead", Dec18, 1980, 12, 25, Lead7, false, std::nullopt},
        {"own lead 0 never shows", Dec18, 1980, 12, 18, Lead0, false, std::nullopt},
        {"own lead 365 beyond the options' 30", Dec18, 1980, 12, 31, Lead365, false,
         TShown{"13  дней", "Уже 46"}},
        {"no year: no age at all", Dec18, 0, 12, 19, NoYear, false, TShown{"Завтра !", {}}},
        {"done this year's", Dec18, 1980, 12, 20, DoneThisYear, false, std::nullopt},
        {"done last year's shows again", Dec18, 1980, 12, 20, DoneLastYear, false,
         TShown{"2  дня", "Уже 46"}},
        {"snoozed until tomorrow", Dec18, 1980, 12, 20, SnoozedToday, false, std::nullopt},
        {"snooze over", Dec18, 1980, 12, 20, SnoozeOver, false, TShown{"2  дня", "Уже 46"}},
        {"option off: January not seen in December",
         Date(2026, 12, 30),
         1980,
         1,
         2,
         {},
         false,
         std::nullopt},
        {"option on: January seen, with next year's age",
         Date(2026, 12, 30),
         1980,
         1,
         2,
         {},
         true,
         TShown{"3  дня", "Уже 47"}},
        {"option on, no year", Date(2026, 12, 30), 0, 1, 2, NoYear, true, TShown{"3  дня", {}}},
        {"option on: this year's still first",
         Date(2026, 1, 1),
         1980,
         1,
         2,
         {},
         true,
         TShown{"Завтра !", "Уже 46"}},
        {"option on, done this year's: next year's only within the lead", Dec18, 1980, 12, 20,
         DoneThisYear, true, std::nullopt},
    };
    // A fresh TRecords for each case keeps one case's entries out of the next.
    for (const auto& C : Cases) {
        TRecords R;
        R.Birthdays[3] = {"Анна", C.Year, C.Month, C.Day};
        R.Reminders.Birthdays[3] = C.E;
        R.Reminders.NextPeriod = C.NextPeriod;
        const auto Got = Birthday(R, TSettings(), C.Now);
        // ASSERT stops the case when presence differs, since Shown is dereferenced below only when
        // both sides have a value.
        ASSERT_EQ(Got.has_value(), C.Shown.has_value()) << C.What;
        if (Got) {
            EXPECT_EQ(Got->Rest, C.Shown->Rest) << C.What;
            EXPECT_EQ(Got->Age, C.Shown->Age) << C.What;
        }
    }
}

// Tasks use the same slot 3 setup, with a TRepeat beside the task. Rent falls on the 10th, so Dec
// 5 shows "5  дней". Done on Dec 10 2026 hides December's rent, but on Jan 5 2027 January's
// occurrence shows again, and a done mark from November is ignored in December.
TEST(ReminderCheck, Tasks) {
    struct Case {
        const char* What;
        TToday Now;
        TTask T;
        TRepeat Rep;
        TReminder E;
        bool NextPeriod;
        const char* Rest; // nullptr: not shown
    };
    const TRepeat Once{false, 1}, Monthly{true, 128}, Yearly{true, 1}, Every2{true, 2};
    const TTask Rent{"Оплатить квартиру", 0, 2020, 1, 10, 9, 0};
    TReminder RentDone;
    RentDone.DoneDay = Day(2026, 12, 10);
    TReminder RentDoneLastMonth;
    RentDoneLastMonth.DoneDay = Day(2026, 11, 10);
    // The one-time task on Dec 20, once done, stays hidden even with the next-period option on.
    // Own lead 3 hides it on Dec 16, 4 days ahead, and shows it on Dec 18, 2 days ahead.
    const TTask Once20{"Сдать отчёт", 0, 2026, 12, 20, 0, 0};
    TReminder OnceDone;
    OnceDone.DoneDay = Day(2026, 12, 20);
    TReminder Lead3;
    Lead3.Lead = 3;
    // With NextPeriod on, the 2nd of the next month shows across month and year ends: Nov 28 to
    // Dec 2 is 4 days, and Dec 30 to Jan 2 is 3. The Every2 task starting Jan 5 2025 is due in
    // 2027, 6 days from Dec 30 2026, but not in 2026.
    const TTask OnThe2nd{"Показания счётчиков", 0, 2020, 1, 2, 0, 0};
    const TTask Jan5Every2{"Техосмотр", 0, 2025, 1, 5, 0, 0};
    const Case Cases[] = {
        {"monthly as today", Date(2026, 12, 5), Rent, Monthly, {}, false, "5  дней"},
        {"monthly done this month", Date(2026, 12, 5), Rent, Monthly, RentDone, false, nullptr},
        {"monthly done last month shows", Date(2026, 12, 5), Rent, Monthly, RentDoneLastMonth,
         false, "5  дней"},
        {"next month's rent shows again", Date(2027, 1, 5), Rent, Monthly, RentDone, false,
         "5  дней"},
        {"one-time done never again", Date(2026, 12, 19), Once20, Once, OnceDone, true, nullptr},
        {"one-time not done", Date(2026, 12, 19), Once20, Once, {}, true, "Завтра !"},
        {"own lead 3", Date(2026, 12, 16), Once20, Once, Lead3, false, nullptr},
        {"own lead 3, 2 days", Date(2026, 12, 18), Once20, Once, Lead3, false, "2  дня"},
        {"option off: the 2nd not seen at month's end",
         Date(2026, 11, 28),
         OnThe2nd,
         Monthly,
         {},
         false,
         nullptr},
        {"option on: next month's 2nd", Date(2026, 11, 28), OnThe2nd, Monthly, {}, true, "4  дня"},
        {"option on: December to January",
         Date(2026, 12, 30),
         OnThe2nd,
         Monthly,
         {},
         true,
         "3  дня"},
        {"option on: every 2 years, next year",
         Date(2026, 12, 30),
         Jan5Every2,
         Every2,
         {},
         true,
         "6  дней"},
        {"option on: every 2 years, not due next year",
         Date(2025, 12, 30),
         Jan5Every2,
         Every2,
         {},
         true,
         nullptr},
        {"option on: yearly", Date(2026, 12, 30), OnThe2nd, Yearly, {}, true, "3  дня"},
        {"option off: yearly", Date(2026, 12, 30), OnThe2nd, Yearly, {}, false, nullptr},
    };
    for (const auto& C : Cases) {
        TRecords R;
        R.Tasks[3] = C.T;
        R.TaskRepeats[3] = C.Rep;
        R.Reminders.Tasks[3] = C.E;
        R.Reminders.NextPeriod = C.NextPeriod;
        const auto Got = Task(R, TSettings(), C.Now);
        // A null Rest means the task must be absent, so presence is asserted before the text is
        // compared.
        ASSERT_EQ(Got.has_value(), C.Rest != nullptr) << C.What;
        if (Got) {
            EXPECT_EQ(*Got, C.Rest) << C.What;
        }
    }
}

// With every due row done or snoozed, nothing is left: the log-on is silent.
TEST(ReminderCheck, AllDoneOrSnoozedIsSilent) {
    // On Dec 18 the birthday is 2 days ahead and the rent on the 22nd is 4 days ahead, so both are
    // due and the first check does not end.
    TRecords R;
    R.Birthdays[0] = {"Анна", 1990, 12, 20};
    R.Tasks[1] = {"Оплатить квартиру", 0, 2020, 1, 22, 0, 0};
    R.TaskRepeats[1] = {true, 128};
    const TToday Now = Date(2026, 12, 18);
    EXPECT_FALSE(CheckCompute({R, TSettings(), false, Now}).MustEnd);
    // Marking the birthday done on its own day and snoozing the task to Dec 19 leaves no row, so
    // MustEnd is set and the heading shows the empty-list text.
    R.Reminders.Birthdays[0].DoneDay = Day(2026, 12, 20);
    R.Reminders.Tasks[1].SnoozeUntil = Day(2026, 12, 19);
    const TCheckResult C = CheckCompute({R, TSettings(), false, Now});
    EXPECT_TRUE(C.MustEnd);
    EXPECT_EQ(C.BirthdayHeading, "Пока ничего ...");
    // The next day the snoozed task is back.
    EXPECT_FALSE(CheckCompute({R, TSettings(), false, Date(2026, 12, 19)}).MustEnd);
}

// The rows name their record and occurrence, for "Выполнено".
TEST(ReminderCheck, RowsNameSlotAndDay) {
    // Slots 7 and 4 are not the first ones, so a row that carried a list index instead of its slot
    // would fail here. DueDay is the occurrence's day, the value a done mark is set to.
    TRecords R;
    R.Birthdays[7] = {"Пётр", 1990, 12, 20};
    R.Tasks[4] = {"Дело", 0, 2026, 12, 19, 0, 0};
    const TCheckResult C = CheckCompute({R, TSettings(), false, Date(2026, 12, 18)});
    ASSERT_EQ(C.BirthdayRows.size(), 1u);
    EXPECT_EQ(C.BirthdayRows[0].Slot, 7u);
    EXPECT_EQ(C.BirthdayRows[0].DueDay, Day(2026, 12, 20));
    ASSERT_EQ(C.TaskRows.size(), 1u);
    EXPECT_EQ(C.TaskRows[0].Slot, 4u);
    EXPECT_EQ(C.TaskRows[0].DueDay, Day(2026, 12, 19));
}

} // namespace
