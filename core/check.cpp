#include "core/check.h"

#include "lib/dates.h"
#include "lib/shortstring.h"

#include <algorithm>
#include <cstdio>

bool EditModeParam(const std::vector<std::string>& Params) {
    return !Params.empty() && BigChar(Params[0]) == "EDIT";
}

namespace {

std::string TwoDigits(unsigned V) {
    char Buf[8];
    std::snprintf(Buf, sizeof Buf, "%02u", V);
    return Buf;
}

// Day number of a task's due date this year or month; false when a task
// repeating every N years is not due this year.
bool TaskDueDay(const TTask& J, const TRepeat& R, const TToday& Now, int32_t& DaysHol) {
    if (!R.Rep) {
        DaysHol = DaysFrom2000(J.Year, J.Month, J.Day);
        return true;
    }
    if (R.Interval >= 128) {
        const uint16_t D = IsLeapYear(Now.Year) ? MaxDaysLeap[Now.Month] : MaxDays[Now.Month];
        DaysHol = DaysFrom2000(Now.Year, Now.Month, std::min(J.Day, D));
        return true;
    }
    // Interval 0 cannot divide; such a task is taken as yearly.
    if (R.Interval > 1 && (static_cast<int32_t>(Now.Year) - J.Year) % R.Interval != 0)
        return false;
    DaysHol = DaysFrom2000(Now.Year, J.Month, J.Day);
    return true;
}

} // namespace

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

    for (std::size_t I = 0; I < SlotCount; ++I) {
        const TBirthday& H = Records.Birthdays[I];
        if (H.Month == 0)
            continue;
        const int32_t Delta = DaysFrom2000(Now.Year, H.Month, H.Day) - DaysNow;
        if (Delta < 0 || Delta >= In.Settings.IntervalH)
            continue;
        TColor RestColor = clBlue;
        const std::string Rest = DaysLeftText(Delta, RestColor);
        const int32_t Age = static_cast<int32_t>(Now.Year) - static_cast<int32_t>(H.Year);
        const int32_t Size = In.BirthdaySize;
        Result.BirthdayRows.push_back({{{H.Name, clBlack, Size},
                                        {Rest, RestColor, Size},
                                        {"Уже " + std::to_string(Age), clRed, Size}},
                                       Records.BirthdayPictures[I]});
    }

    for (std::size_t I = 0; I < SlotCount; ++I) {
        const TTask& T = Records.Tasks[I];
        if (T.Month == 0)
            continue;
        int32_t DaysHol = 0;
        if (!TaskDueDay(T, Records.TaskRepeats[I], Now, DaysHol))
            continue;
        const int32_t Delta = DaysHol - DaysNow;
        if (Delta < 0 || Delta >= In.Settings.IntervalJ)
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
                                   Records.TaskRepeats[I].Rep});
    }

    Result.FlagViewH = !Result.BirthdayRows.empty();
    Result.FlagViewJ = !Result.TaskRows.empty();
    Result.MustEnd = !Result.FlagViewH && !Result.FlagViewJ && !In.EditMode;
    Result.BirthdayHeading = Result.FlagViewH ? "До дня рождения осталось ..." : "Пока ничего ...";
    Result.TaskHeading = Result.FlagViewJ ? "До свершения дела осталось ..." : "Дел никаких нет!";
    return Result;
}
