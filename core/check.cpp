/*
 * Builds the rows of the birthday and task reminder lists from the records and today's date.
 * CheckCompute walks every slot and skips empty ones (month 0) and snoozed ones. For each other
 * slot it gathers this period's occurrence and, with NextPeriod, the next one, then keeps the
 * first that is neither past nor marked done. A row is kept only while its distance in days is
 * below the reminder's own lead, or below the settings' interval when the lead is negative. The
 * result also says whether to end when nothing shows outside edit mode.
 */
#include "core/check.h"

#include "lib/dates.h"
#include "lib/shortstring.h"

#include <algorithm>
#include <cstdio>

// True when the first parameter, passed through BigChar, equals EDIT; no parameters give false.
bool EditModeParam(const std::vector<std::string>& Params) {
    return !Params.empty() && BigChar(Params[0]) == "EDIT";
}

namespace {

// Zero-pads to at least two digits: 7 gives 07.
std::string TwoDigits(unsigned V) {
    char Buf[8];
    std::snprintf(Buf, sizeof Buf, "%02u", V);
    return Buf;
}

// Day number of a task's due date this year or month; false when a task
// repeating every N years is not due this year.
bool TaskDueDay(const TTask& J, const TRepeat& R, const TToday& Now, int32_t& DaysHol) {
    // A one-time task uses its stored date as is.
    if (!R.Rep) {
        DaysHol = DaysFrom2000(J.Year, J.Month, J.Day);
        return true;
    }
    // An interval of 128 or more repeats monthly; the stored day is capped at this month's entry
    // in MaxDays, or in MaxDaysLeap in a leap year.
    if (R.Interval >= 128) {
        const uint16_t D = IsLeapYear(Now.Year) ? MaxDaysLeap[Now.Month] : MaxDays[Now.Month];
        DaysHol = DaysFrom2000(Now.Year, Now.Month, std::min(J.Day, D));
        return true;
    }
    // Interval 0 cannot divide; such a task is taken as yearly.
    if (R.Interval > 1 && (static_cast<int32_t>(Now.Year) - J.Year) % R.Interval != 0)
        return false;
    // Every 3 years from 2020: in 2026 the difference 6 divides evenly and the task is due; in
    // 2025 it is not.
    DaysHol = DaysFrom2000(Now.Year, J.Month, J.Day);
    return true;
}

// The occurrence after the current period: next month for a monthly task,
// the next year it falls in for a yearly or every-N-years one; false for a
// one-time task.
bool TaskNextDueDay(const TTask& J, const TRepeat& R, const TToday& Now, int32_t& DaysHol) {
    if (!R.Rep)
        return false;
    if (R.Interval >= 128) {
        // December rolls over to January of the next year.
        const uint16_t Month = Now.Month >= 12 ? 1 : Now.Month + 1;
        const uint16_t Year = Now.Month >= 12 ? Now.Year + 1 : Now.Year;
        const uint16_t D = IsLeapYear(Year) ? MaxDaysLeap[Month] : MaxDays[Month];
        DaysHol = DaysFrom2000(Year, Month, std::min(J.Day, D));
        return true;
    }
    // Intervals 0 and 1 step one year at a time. Every 3 years from 2020, seen in 2024: 2025
    // leaves 2 and 2026 leaves 0, so the result is 2026.
    const int32_t Every = R.Interval > 1 ? R.Interval : 1;
    int32_t Year = static_cast<int32_t>(Now.Year) + 1;
    while ((Year - J.Year) % Every != 0)
        ++Year;
    DaysHol = DaysFrom2000(static_cast<uint16_t>(Year), J.Month, J.Day);
    return true;
}

// The first of the occurrences (this period's, then the next one's) that is
// not in the past and not marked done; false when none is.
bool OpenOccurrence(const int32_t (&Days)[2], int Count, int32_t DaysNow, const TReminder& E,
                    int32_t& Day, int& Which) {
    // Earlier entries win, so once this period's day is marked done or past, the next period's day
    // shows.
    for (int K = 0; K < Count; ++K) {
        if (Days[K] < DaysNow || (E.DoneDay != NoDay && Days[K] == E.DoneDay))
            continue;
        Day = Days[K];
        Which = K;
        return true;
    }
    return false;
}

// Hidden until the day before SnoozeUntil; on that day it shows again.
bool Snoozed(const TReminder& E, int32_t DaysNow) {
    return E.SnoozeUntil != NoDay && DaysNow < E.SnoozeUntil;
}

} // namespace

// Deltas 0 and 1 get their own words, in red and fuchsia. Larger ones get the number in blue with
// an ending picked by LastDigit, but 5 to 20 always keep "  дней".
std::string DaysLeftText(int32_t Delta, TColor& Color) {
    if (Delta == 0) {
        Color = clRed;
        return "Сегодня !!!";
    }
    if (Delta == 1) {
        Color = clFuchsia;
        return "Завтра !";
    }
    Color = clBlue;
    const char* Ending = "  дней";
    if (Delta < 5 || Delta > 20) {
        switch (LastDigit(Delta)) {
        case 1:
            Ending = "  день";
            break;
        case 2:
        case 3:
        case 4:
            Ending = "  дня";
            break;
        default:
            break;
        }
    }
    return std::to_string(Delta) + Ending;
}

std::string DateLine(const TToday& Now) {
    // A day of the week outside 1 to 7 falls back to 1, which keeps the DaysOfWeek index in range.
    const uint8_t DW = (Now.DayOfWeek >= 1 && Now.DayOfWeek <= 7) ? Now.DayOfWeek : 1;
    return "Сегодня   " + std::to_string(Now.Day) + "." + TwoDigits(Now.Month) + "." +
           std::to_string(Now.Year) + ", " + FromAnsi(DaysOfWeek[DW]);
}

TCheckResult CheckCompute(const TCheckInput& In) {
    const TToday& Now = In.Now;
    const TRecords& Records = In.Records;
    TCheckResult Result;
    Result.Now = Now;
    const int32_t DaysNow = DaysFrom2000(Now.Year, Now.Month, Now.Day);

    const TReminders& Rem = Records.Reminders;
    // NextPeriod adds a second candidate: next year's birthday, or the task's following monthly or
    // yearly date.
    const int Periods = Rem.NextPeriod ? 2 : 1;

    for (std::size_t I = 0; I < SlotCount; ++I) {
        const TBirthday& H = Records.Birthdays[I];
        if (H.Month == 0)
            continue;
        const TReminder& E = Rem.Birthdays[I];
        if (Snoozed(E, DaysNow))
            continue;
        // With one period the second entry is never read.
        const int32_t Days[2] = {DaysFrom2000(Now.Year, H.Month, H.Day),
                                 Periods > 1 ? DaysFrom2000(Now.Year + 1, H.Month, H.Day) : 0};
        int32_t Day = 0;
        int Which = 0;
        if (!OpenOccurrence(Days, Periods, DaysNow, E, Day, Which))
            continue;
        const int32_t Delta = Day - DaysNow;
        // A lead of 7 shows deltas 0 to 6; the delta is never negative because past days were
        // skipped.
        if (Delta >= (E.Lead >= 0 ? E.Lead : In.Settings.IntervalH))
            continue;
        TColor RestColor = clBlue;
        const std::string Rest = DaysLeftText(Delta, RestColor);
        // The age reached on the day shown.
        const int32_t Age = static_cast<int32_t>(Now.Year) + Which - static_cast<int32_t>(H.Year);
        const int32_t Size = In.BirthdaySize;
        TRow Row{{{H.Name, clBlack, Size}, {Rest, RestColor, Size}}, Records.BirthdayPictures[I]};
        // Born 1990 and shown in 2024: this year's day (Which 0) gives 34, next year's (Which 1)
        // gives 35. NoYear leaves this cell out.
        if (!E.NoYear)
            Row.Cells.push_back({"Уже " + std::to_string(Age), clRed, Size});
        Row.Slot = I;
        Row.DueDay = Day;
        Result.BirthdayRows.push_back(std::move(Row));
    }

    for (std::size_t I = 0; I < SlotCount; ++I) {
        const TTask& T = Records.Tasks[I];
        if (T.Month == 0)
            continue;
        const TReminder& E = Rem.Tasks[I];
        if (Snoozed(E, DaysNow))
            continue;
        int32_t Days[2] = {0, 0};
        int Count = 0;
        // Count tracks the filled entries, so when this period has no due day the next one lands
        // in Days[0].
        if (TaskDueDay(T, Records.TaskRepeats[I], Now, Days[0]))
            ++Count;
        if (Periods > 1 && TaskNextDueDay(T, Records.TaskRepeats[I], Now, Days[Count]))
            ++Count;
        int32_t DaysHol = 0;
        int Which = 0;
        if (!OpenOccurrence(Days, Count, DaysNow, E, DaysHol, Which))
            continue;
        const int32_t Delta = DaysHol - DaysNow;
        if (Delta >= (E.Lead >= 0 ? E.Lead : In.Settings.IntervalJ))
            continue;
        TColor RestColor = clBlue;
        const std::string Rest = DaysLeftText(Delta, RestColor);
        // The stored date, also for repeating tasks.
        const std::string Date =
            TwoDigits(T.Day) + "." + TwoDigits(T.Month) + "." + std::to_string(T.Year);
        Result.TaskRows.push_back({{{T.Name, clBlack, 9},
                                    {Rest, RestColor, 9},
                                    {Date, clPurple, 9},
                                    {TwoDigits(T.Hour) + ":" + TwoDigits(T.Minute), clPurple, 9}},
                                   {},
                                   Records.TaskRepeats[I].Rep,
                                   I,
                                   DaysHol});
    }

    Result.FlagViewH = !Result.BirthdayRows.empty();
    Result.FlagViewJ = !Result.TaskRows.empty();
    // Edit mode keeps the window even with both lists empty.
    Result.MustEnd = !Result.FlagViewH && !Result.FlagViewJ && !In.EditMode;
    Result.BirthdayHeading = Result.FlagViewH ? "До дня рождения осталось ..." : "Пока ничего ...";
    Result.TaskHeading = Result.FlagViewJ ? "До свершения дела осталось ..." : "Дел никаких нет!";
    return Result;
}
