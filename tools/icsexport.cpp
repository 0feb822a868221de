#include "icsexport.h"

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

// The planner counts a day past a month's end on into the next month: 31
// April is 1 May, 29 February of a common year 1 March. Month 1..12, day
// 1..31, so it never runs past the next month.
TDate PlannerDate(int Y, int M, int D) {
    if (D <= DaysIn(Y, M))
        return {Y, M, D};
    return {Y, M + 1, D - DaysIn(Y, M)};
}

// 29 to 31 February move between 28 February, 29 February and March with
// the leap year, which only a day of the year expresses: 29 February is day
// 60, the day after 28 February in every year.
int FebruaryYearDay(int M, int D) {
    return M == 2 && D >= 29 ? 31 + D : 0;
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

// A yearly rule for a stored month and day, and the first occurrence in
// StartYear.
icalrecurrencetype YearlyRule(int Interval, int StartYear, int M, int D, TDate& First) {
    icalrecurrencetype R = Rule(ICAL_YEARLY_RECURRENCE, Interval);
    First = PlannerDate(StartYear, M, D);
    if (const int YearDay = FebruaryYearDay(M, D)) {
        R.by_year_day[0] = static_cast<short>(YearDay);
        R.by_year_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
    }
    return R;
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

std::string BirthdayUid(const THolyDay& H) {
    return Hash("b", H.Name + '\n' + Num(H.Year) + '-' + Num(H.Month) + '-' + Num(H.Day));
}

std::string TaskUid(const TJob& J, const TRep& R) {
    const int Interval = !R.Rep ? 0 : R.Interval >= 128 ? 128 : R.Interval;
    return Hash("t", J.Name + '\n' + Num(J.Year) + '-' + Num(J.Month) + '-' + Num(J.Day) + ' ' +
                         Num(J.Hour) + ':' + Num(J.Minute) + " r" + Num(Interval));
}

TIcsExport MakeIcs(const TAHolyDay& Holy, const TAJob& Jobs,
                   const std::array<TRep, SlotCount>& Reps, uint16_t ThisYear, std::time_t Stamp) {
    TIcsExport Result;
    TComponent Cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT), &icalcomponent_free);
    icalcomponent_add_property(Cal.get(),
                               icalproperty_new_prodid("-//Tempra//tempra-exchange//RU"));
    icalcomponent_add_property(Cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(Cal.get(), icalproperty_new_calscale("GREGORIAN"));
    TUids Uids;

    for (const THolyDay& H : Holy) {
        if (H.Month == 0)
            continue;
        if (H.Month > 12 || H.Day < 1 || H.Day > 31 || H.Year > 9999) {
            Result.Skipped.push_back(H.Name + ": невозможная дата " + TwoDigits(H.Day) + "." +
                                     TwoDigits(H.Month) + "." + Num(H.Year));
            continue;
        }
        // A birth year of 0 stands for an unknown one; the calendar still
        // needs a first occurrence.
        const int StartYear = H.Year == 0 ? 1900 : H.Year;
        TDate First{};
        const icalrecurrencetype R = YearlyRule(1, StartYear, H.Month, H.Day, First);
        const std::string Description = H.Year == 0 ? std::string("Год рождения не указан")
                                                    : "Год рождения " + Num(H.Year) + ". В " +
                                                          Num(ThisYear) + " году исполняется " +
                                                          Num(int(ThisYear) - int(H.Year));
        icalcomponent* E = NewEvent(Uids.Next(BirthdayUid(H)), Stamp, "День рождения: " + H.Name);
        icalcomponent_add_property(E, icalproperty_new_dtstart(DateValue(First)));
        icalcomponent_add_property(E, icalproperty_new_rrule(R));
        icalcomponent_add_property(E, icalproperty_new_description(Description.c_str()));
        icalcomponent_add_property(E, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        icalcomponent_add_component(Cal.get(), E);
        ++Result.Birthdays;
    }

    for (std::size_t I = 0; I < SlotCount; ++I) {
        const TJob& J = Jobs[I];
        const TRep& Rep = Reps[I];
        if (J.Month == 0)
            continue;
        const bool Monthly = Rep.Rep && Rep.Interval >= 128;
        // The planner reads a year below 2000 as 2000 + year ("24" is 2024).
        const int OnceYear = J.Year < 2000 ? J.Year + 2000 : J.Year;
        // A monthly task's own month and year play no part, and a day above
        // the month's length is clamped. Its day 0 would be the last day of
        // the month before, which has passed when the month is checked: such
        // a task never falls due.
        const bool BadDate = J.Day < 1 || (!Monthly && (J.Month > 12 || J.Day > 31));
        if (BadDate || (!Rep.Rep && OnceYear > 9999) || J.Hour > 23 || J.Minute > 59) {
            Result.Skipped.push_back(J.Name + ": невозможные дата или время " + TwoDigits(J.Day) +
                                     "." + TwoDigits(J.Month) + "." + Num(J.Year) + " " +
                                     TwoDigits(J.Hour) + ":" + TwoDigits(J.Minute));
            continue;
        }
        // A repeating task falls due in every month or every N-th year, before
        // its stored date too; the planner's calendar starts in 2000, and so
        // does the event.
        TDate First{};
        std::optional<icalrecurrencetype> R;
        std::string How;
        if (!Rep.Rep) {
            First = PlannerDate(OnceYear, J.Month, J.Day);
            How = "один раз";
        } else if (Monthly) {
            // The planner clamps the day to the month's length: the last of
            // the days 28..Day that the month has.
            const int Day = std::min<int>(J.Day, 31);
            First = {PlannerEpoch, 1, Day};
            R = Rule(ICAL_MONTHLY_RECURRENCE, 1);
            if (Day >= 29) {
                int K = 0;
                for (int D = 28; D <= Day; ++D)
                    R->by_month_day[K++] = static_cast<short>(D);
                R->by_month_day[K] = ICAL_RECURRENCE_ARRAY_MAX;
                R->by_set_pos[0] = -1;
                R->by_set_pos[1] = ICAL_RECURRENCE_ARRAY_MAX;
            }
            How = "ежемесячно";
        } else {
            // Interval 0 cannot divide; the planner takes such a task as yearly.
            const int N = Rep.Interval == 0 ? 1 : Rep.Interval;
            const int Start = PlannerEpoch + ((J.Year - PlannerEpoch) % N + N) % N;
            R = YearlyRule(N, Start, J.Month, J.Day, First);
            How = N == 1 ? std::string("ежегодно") : "раз в " + Num(N) + " г.";
        }
        const std::string Description = "В Ежедневнике: " + TwoDigits(J.Day) + "." +
                                        TwoDigits(J.Month) + "." + Num(J.Year) + " " +
                                        TwoDigits(J.Hour) + ":" + TwoDigits(J.Minute) + ", " + How;
        icalcomponent* E = NewEvent(Uids.Next(TaskUid(J, Rep)), Stamp, J.Name);
        icalcomponent_add_property(E, icalproperty_new_dtstart(TimeValue(First, J.Hour, J.Minute)));
        if (R)
            icalcomponent_add_property(E, icalproperty_new_rrule(*R));
        icalcomponent_add_property(E, icalproperty_new_description(Description.c_str()));
        icalcomponent_add_component(Cal.get(), E);
        ++Result.Tasks;
    }

    char* Text = icalcomponent_as_ical_string_r(Cal.get());
    Result.Text = Text;
    icalmemory_free_buffer(Text);
    return Result;
}
