#include "core/check.h"

#include "lib/dates.h"
#include "lib/shortstring.h"
#include "core/settings.h"

#include <algorithm>
#include <cstdio>

bool EditMode = false;

namespace {
// Set by InitRows; the other row fonts never change.
int32_t BirthdayRowFontSize = 14;
} // namespace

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

void InitRows(int32_t FontSizeH) {
    BirthdayRowFontSize = FontSizeH;
}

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

TCheckResult CheckCompute() {
    const TToday Now = Today();
    TCheckResult Result;
    Result.Now = Now;
    const int32_t DaysNow = DaysFrom2000(Now.Year, Now.Month, Now.Day);

    for (std::size_t I = 0; I < SlotCount; ++I) {
        const TBirthday& H = HolyDay[I];
        if (H.Month == 0)
            continue;
        const int32_t Delta = DaysFrom2000(Now.Year, H.Month, H.Day) - DaysNow;
        if (Delta < 0 || Delta >= IntervalH)
            continue;
        TBirthdayRow& Row = Result.BirthdayRows.emplace_back();
        Row.FontSizeName = Row.FontSizeRest = Row.FontSizeAge = BirthdayRowFontSize;
        Row.Name = H.Name;
        Row.Rest = DaysLeftText(Delta, Row.FontColorRest);
        Row.Age = std::to_string(static_cast<int32_t>(Now.Year) - static_cast<int32_t>(H.Year));
        Row.Glyph = BirthdayPictures[I];
    }

    for (std::size_t I = 0; I < SlotCount; ++I) {
        const TTask& T = Job[I];
        if (T.Month == 0)
            continue;
        int32_t DaysHol = 0;
        if (!TaskDueDay(T, TaskRepeats[I], Now, DaysHol))
            continue;
        const int32_t Delta = DaysHol - DaysNow;
        if (Delta < 0 || Delta >= IntervalJ)
            continue;
        TTaskRow& Row = Result.TaskRows.emplace_back();
        Row.Name = T.Name;
        Row.Rest = DaysLeftText(Delta, Row.FontColorRest);
        Row.Rep = TaskRepeats[I];
        Row.Date = TwoDigits(T.Day) + "." + TwoDigits(T.Month) + "." + std::to_string(T.Year);
        Row.Time = TwoDigits(T.Hour) + ":" + TwoDigits(T.Minute);
    }

    Result.FlagViewH = !Result.BirthdayRows.empty();
    Result.FlagViewJ = !Result.TaskRows.empty();
    Result.MustEnd = !Result.FlagViewH && !Result.FlagViewJ && !EditMode;
    Result.BirthdayHeading = Result.FlagViewH ? "До дня рождения осталось ..." : "Пока ничего ...";
    Result.TaskHeading = Result.FlagViewJ ? "До свершения дела осталось ..." : "Дел никаких нет!";
    return Result;
}
