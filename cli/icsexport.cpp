#include "cli/icsexport.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

namespace {

// Day 0 of the planner's day numbers is 1 January 2000.
constexpr int PlannerEpoch = 2000;

struct TDate {
    int Year, Month, Day;
};

bool Leap(int Y) {
    return (Y % 4 == 0 && Y % 100 != 0) || Y % 400 == 0;
}

int DaysIn(int Y, int M) {
    static constexpr int Len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return Len[M - 1] + (M == 2 && Leap(Y) ? 1 : 0);
}

// Days since 1 March of year 0 and back (the civil calendar arithmetic of
// Howard Hinnant's "chrono-compatible low-level date algorithms").
long DayNumber(const TDate& D) {
    const int Y = D.Year - (D.Month <= 2);
    const int Era = (Y >= 0 ? Y : Y - 399) / 400;
    const int Yoe = Y - Era * 400;
    const int Doy = (153 * (D.Month + (D.Month > 2 ? -3 : 9)) + 2) / 5 + D.Day - 1;
    return Era * 146097L + Yoe * 365L + Yoe / 4 - Yoe / 100 + Doy;
}

TDate FromDayNumber(long N) {
    const long Era = (N >= 0 ? N : N - 146096) / 146097;
    const long Doe = N - Era * 146097;
    const long Yoe = (Doe - Doe / 1460 + Doe / 36524 - Doe / 146096) / 365;
    const long Doy = Doe - (365 * Yoe + Yoe / 4 - Yoe / 100);
    const long Mp = (5 * Doy + 2) / 153;
    const int M = static_cast<int>(Mp < 10 ? Mp + 3 : Mp - 9);
    return {static_cast<int>(Yoe + Era * 400 + (M <= 2)), M,
            static_cast<int>(Doy - (153 * Mp + 2) / 5 + 1)};
}

// The days the planner counts for the months before M in year Y; a month
// outside 1..12 never stops its count, so the whole year is added.
int DaysBefore(int Y, int M) {
    int Sum = 0;
    for (int I = 1; I <= 12 && I != M; ++I)
        Sum += DaysIn(Y, I);
    return Sum;
}

// A one-time task's day: its day counted on from its month's start, past
// the month's end too (31 April is 1 May, day 0 the last of the month before).
TDate OnceDate(int Y, int M, int D) {
    return FromDayNumber(DayNumber({Y, 1, 1}) + DaysBefore(Y, M) + D - 1);
}

// A yearly month and day where the planner puts it in every year, as a day
// of the year for BYYEARDAY: counted from 1 January up to February, back from
// 31 December from March on, since the leap day lies between (29 February is
// day 60, "0 March" day -307). 0 when it is never due: a month outside 1..12,
// or a day that runs out of the year.
int YearDay(int M, int D) {
    if (M < 1 || M > 12)
        return 0;
    const int N = DaysBefore(2001, M) + D; // in a common year, from 1
    if (M <= 2)
        return N >= 1 && N <= 366 ? N : 0;
    return N <= 365 ? N - 366 : 0;
}

// The date of a day of the year in year Y; none for day 366 of a common year.
std::optional<TDate> YearDayDate(int Y, int Day) {
    const int Length = Leap(Y) ? 366 : 365;
    if (Day > Length)
        return std::nullopt;
    const long Jan1 = DayNumber({Y, 1, 1});
    return FromDayNumber(Day > 0 ? Jan1 + Day - 1 : Jan1 + Length + Day);
}

std::string Hash(const std::string& Kind, const std::string& Content) {
    uint64_t H = 14695981039346656037ull; // FNV-1a
    for (unsigned char C : Content) {
        H ^= C;
        H *= 1099511628211ull;
    }
    char Buf[64];
    std::snprintf(Buf, sizeof Buf, "tempra-%s-%016llx@tempra", Kind.c_str(),
                  static_cast<unsigned long long>(H));
    return Buf;
}

std::string Num(int V) {
    return std::to_string(V);
}

std::string TwoDigits(int V) {
    char Buf[16];
    std::snprintf(Buf, sizeof Buf, "%02d", V);
    return Buf;
}

std::string DateText(int D, int M, int Y) {
    return TwoDigits(D) + "." + TwoDigits(M) + "." + Num(Y);
}

icaltimetype DateValue(const TDate& D) {
    icaltimetype T = icaltime_null_date();
    T.year = D.Year;
    T.month = D.Month;
    T.day = D.Day;
    return T;
}

// Floating local time: no zone, as the planner knows none.
icaltimetype TimeValue(const TDate& D, int Hour, int Minute) {
    icaltimetype T = icaltime_null_time();
    T.year = D.Year;
    T.month = D.Month;
    T.day = D.Day;
    T.hour = Hour;
    T.minute = Minute;
    return T;
}

icalrecurrencetype Rule(icalrecurrencetype_frequency Freq, int Interval) {
    icalrecurrencetype R;
    icalrecurrencetype_clear(&R);
    R.freq = Freq;
    R.interval = static_cast<short>(Interval);
    return R;
}

struct TRule {
    icalrecurrencetype Rule;
    TDate First; // the first occurrence, DTSTART
};

// A yearly event on a stored month and day, every Interval years from
// StartYear; none when the planner never finds it due.
std::optional<TRule> Yearly(int M, int D, int StartYear, int Interval) {
    const int Day = YearDay(M, D);
    if (Day == 0)
        return std::nullopt;
    icalrecurrencetype R = Rule(ICAL_YEARLY_RECURRENCE, Interval);
    // A day that every year has in its month: the plain rule on that date.
    if (D >= 1 && D <= DaysIn(2001, M))
        return TRule{R, {StartYear, M, D}};
    R.by_year_day[0] = static_cast<short>(Day);
    R.by_year_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
    // Day 366 only leap years have; four steps meet one if any does.
    for (int K = 0; K < 4; ++K)
        if (const auto First = YearDayDate(StartYear + K * Interval, Day))
            return TRule{R, *First};
    return std::nullopt;
}

using TComponent = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;

class TUids {
public:
    // Equal records get equal hashes; a counter keeps their UIDs apart.
    std::string Next(const std::string& Base) {
        const int N = ++Seen[Base];
        return N == 1 ? Base : Base + "-" + Num(N);
    }

private:
    std::map<std::string, int> Seen;
};

icalcomponent* NewEvent(const std::string& Uid, std::time_t Stamp, const std::string& Summary) {
    icalcomponent* E = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(E, icalproperty_new_uid(Uid.c_str()));
    icalcomponent_add_property(E, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(
                                      Stamp, 0, icaltimezone_get_utc_timezone())));
    icalcomponent_add_property(E, icalproperty_new_summary(Summary.c_str()));
    return E;
}

} // namespace

std::string BirthdayUid(const TBirthday& H) {
    return Hash("b", H.Name + '\n' + Num(H.Year) + '-' + Num(H.Month) + '-' + Num(H.Day));
}

std::string TaskUid(const TTask& J, const TRepeat& R) {
    const int Interval = !R.Rep ? 0 : R.Interval >= 128 ? 128 : R.Interval;
    return Hash("t", J.Name + '\n' + Num(J.Year) + '-' + Num(J.Month) + '-' + Num(J.Day) + ' ' +
                         Num(J.Hour) + ':' + Num(J.Minute) + " r" + Num(Interval));
}

TIcsExport MakeIcs(const TBirthdays& Holy, const TTasks& Jobs,
                   const std::array<TRepeat, SlotCount>& Reps, uint16_t ThisYear, std::time_t Stamp) {
    TIcsExport Result;
    TComponent Cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT), &icalcomponent_free);
    icalcomponent_add_property(Cal.get(),
                               icalproperty_new_prodid("-//Tempra//tempra-exchange//RU"));
    icalcomponent_add_property(Cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(Cal.get(), icalproperty_new_calscale("GREGORIAN"));
    TUids Uids;

    for (const TBirthday& H : Holy) {
        if (H.Month == 0)
            continue;
        // A birth year of 0 stands for an unknown one; the calendar still
        // needs a first occurrence.
        const int StartYear = H.Year == 0 ? 1900 : H.Year;
        const auto R = Yearly(H.Month, H.Day, StartYear, 1);
        if (!R || H.Year > 9999) {
            Result.Skipped.push_back(H.Name + ": дата " + DateText(H.Day, H.Month, H.Year) +
                                     " никогда не наступает");
            continue;
        }
        const std::string Description = H.Year == 0 ? std::string("Год рождения не указан")
                                                    : "Год рождения " + Num(H.Year) + ". В " +
                                                          Num(ThisYear) + " году исполняется " +
                                                          Num(int(ThisYear) - int(H.Year));
        icalcomponent* E = NewEvent(Uids.Next(BirthdayUid(H)), Stamp, "День рождения: " + H.Name);
        icalcomponent_add_property(E, icalproperty_new_dtstart(DateValue(R->First)));
        icalcomponent_add_property(E, icalproperty_new_rrule(R->Rule));
        icalcomponent_add_property(E, icalproperty_new_description(Description.c_str()));
        icalcomponent_add_property(E, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        icalcomponent_add_component(Cal.get(), E);
        ++Result.Birthdays;
    }

    for (std::size_t I = 0; I < SlotCount; ++I) {
        const TTask& J = Jobs[I];
        const TRepeat& Rep = Reps[I];
        if (J.Month == 0)
            continue;
        // A repeating task falls due in every month or every N-th year, before
        // its stored date too; the planner's calendar starts in 2000, and so
        // does the event.
        std::optional<TRule> R;
        std::optional<TDate> Once;
        std::string How;
        if (!Rep.Rep) {
            // The planner reads a year below 2000 as 2000 + year ("24" is 2024).
            Once = OnceDate(J.Year < 2000 ? J.Year + 2000 : J.Year, J.Month, J.Day);
            if (Once->Year > 9999)
                Once.reset();
            How = "один раз";
        } else if (Rep.Interval >= 128) {
            // The task's own month and year play no part; its day is clamped
            // to the month's length: the last of the days 28..Day the month
            // has. Day 0 would be the last day of the month before, which
            // has passed when the month is checked: never due.
            const int Day = std::min<int>(J.Day, 31);
            if (Day > 0) {
                R = TRule{Rule(ICAL_MONTHLY_RECURRENCE, 1), {PlannerEpoch, 1, Day}};
                if (Day >= 29) {
                    int K = 0;
                    for (int D = 28; D <= Day; ++D)
                        R->Rule.by_month_day[K++] = static_cast<short>(D);
                    R->Rule.by_month_day[K] = ICAL_RECURRENCE_ARRAY_MAX;
                    R->Rule.by_set_pos[0] = -1;
                    R->Rule.by_set_pos[1] = ICAL_RECURRENCE_ARRAY_MAX;
                }
            }
            How = "ежемесячно";
        } else {
            // Interval 0 cannot divide; the planner takes such a task as yearly.
            const int N = Rep.Interval == 0 ? 1 : Rep.Interval;
            R = Yearly(J.Month, J.Day, PlannerEpoch + ((J.Year - PlannerEpoch) % N + N) % N, N);
            How = N == 1 ? std::string("ежегодно") : "раз в " + Num(N) + " г.";
        }
        const std::string Stored =
            DateText(J.Day, J.Month, J.Year) + " " + TwoDigits(J.Hour) + ":" + TwoDigits(J.Minute);
        if (!R && !Once) {
            Result.Skipped.push_back(J.Name + ": дата " + Stored + " никогда не наступает");
            continue;
        }
        const TDate First = R ? R->First : *Once;
        // The planner shows a task on its day whatever its hour; a time no
        // calendar holds (25:70) leaves the whole day.
        const bool RealTime = J.Hour <= 23 && J.Minute <= 59;
        const std::string Description = "В Ежедневнике: " + Stored + " (" + How + ")";
        icalcomponent* E = NewEvent(Uids.Next(TaskUid(J, Rep)), Stamp, J.Name);
        icalcomponent_add_property(
            E, icalproperty_new_dtstart(RealTime ? TimeValue(First, J.Hour, J.Minute)
                                                 : DateValue(First)));
        if (R)
            icalcomponent_add_property(E, icalproperty_new_rrule(R->Rule));
        icalcomponent_add_property(E, icalproperty_new_description(Description.c_str()));
        icalcomponent_add_component(Cal.get(), E);
        ++Result.Tasks;
    }

    char* Text = icalcomponent_as_ical_string_r(Cal.get());
    Result.Text = Text;
    icalmemory_free_buffer(Text);
    return Result;
}
