#include "core/check.h"

#include "lib/dates.h"
#include "lib/shortstring.h"
#include "core/settings.h"

#include <algorithm>
#include <cstdio>

std::array<TBirthdayRow, SlotCount> BirthdayRows;
std::array<TTaskRow, SlotCount> TaskRows;
bool FlagViewH = false;
bool FlagViewJ = false;
std::string BirthdayHeading, TaskHeading;
bool EditMode = false;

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
    for (auto& R : BirthdayRows) {
        R.FontColorName = clBlack;
        R.FontSizeName = FontSizeH;
        R.FontColorRest = clBlue;
        R.FontSizeRest = FontSizeH;
        R.FontColorAge = clRed;
        R.FontSizeAge = FontSizeH;
    }
    for (auto& R : TaskRows) {
        R.FontColorName = clBlack;
        R.FontColorRest = clBlue;
        R.FontColorDate = clPurple;
        R.FontColorTime = clPurple;
        R.FontSizeName = R.FontSizeRest = R.FontSizeDate = R.FontSizeTime = 9;
    }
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
    for (auto& R : BirthdayRows)
        R.Name.clear();
    for (auto& R : TaskRows)
        R.Name.clear();
    FlagViewH = false;
    FlagViewJ = false;

    const TToday Now = Today();
    TCheckResult Result;
    Result.Now = Now;
    const int32_t DaysNow = DaysFrom2000(Now.Year, Now.Month, Now.Day);

    std::size_t J = 0;
    for (std::size_t I = 0; I < SlotCount; ++I) {
        const TBirthday& H = HolyDay[I];
        if (H.Month == 0)
            continue;
        const int32_t Delta = DaysFrom2000(Now.Year, H.Month, H.Day) - DaysNow;
        if (Delta < 0 || Delta >= IntervalH)
            continue;
        TBirthdayRow& Row = BirthdayRows[J++];
        Row.Name = H.Name;
        Row.Rest = DaysLeftText(Delta, Row.FontColorRest);
        Row.Age = std::to_string(static_cast<int32_t>(Now.Year) - static_cast<int32_t>(H.Year));
        Row.Glyph = BirthdayPictures[I];
        FlagViewH = true;
    }

    std::size_t JJ = 0;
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
        TTaskRow& Row = TaskRows[JJ++];
        Row.Name = T.Name;
        Row.Rest = DaysLeftText(Delta, Row.FontColorRest);
        Row.Rep = TaskRepeats[I];
        Row.Date = TwoDigits(T.Day) + "." + TwoDigits(T.Month) + "." + std::to_string(T.Year);
        Row.Time = TwoDigits(T.Hour) + ":" + TwoDigits(T.Minute);
        FlagViewJ = true;
    }

    Result.MustEnd = !FlagViewH && !FlagViewJ && !EditMode;
    BirthdayHeading = FlagViewH ? "До дня рождения осталось ..." : "Пока ничего ...";
    TaskHeading = FlagViewJ ? "До свершения дела осталось ..." : "Дел никаких нет!";
    return Result;
}
