#include "cli/icsexport.h"

#include "lib/dates.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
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

bool RealDay(const TDate& D) {
    return D.Month >= 1 && D.Month <= 12 && D.Day >= 1 && D.Day <= DaysIn(D.Year, D.Month);
}

// The planner's calendar leaps every fourth year, 2100 and 2200 too, and
// its day numbers run over 256 years from 2000.
constexpr int PlannerYears = 256;

bool PlannerLeap(int Y) {
    return Y % 4 == 0;
}

// Where the planner puts month M, day D in a year of the given kind: the day
// counted on from the month's start (31 April is 1 May, day 0 the last of
// the month before); a month above 12 counts on from the year's end, so
// only its day 0 stays in the year (31 December). None when the day leaves
// the year, where the check never finds it due.
std::optional<TDate> PlannerDay(int Y, int M, int D) {
    if (M < 1)
        return std::nullopt;
    int N = D;
    for (int I = 1; I < M && I <= 12; ++I)
        N += MaxDays[I] + (I == 2 && PlannerLeap(Y));
    if (N < 1)
        return std::nullopt;
    for (int I = 1; I <= 12; ++I) {
        const int Len = MaxDays[I] + (I == 2 && PlannerLeap(Y));
        if (N <= Len)
            return TDate{Y, I, N};
        N -= Len;
    }
    return std::nullopt;
}

// The date of a planner day number, when the planner's clock can ever show
// it: within its 256 years and not a leap day the real calendar lacks.
std::optional<TDate> PlannerDate(int32_t N) {
    if (N < 0)
        return std::nullopt;
    int Y = PlannerEpoch;
    for (int Len; N >= (Len = PlannerLeap(Y) ? 366 : 365); N -= Len)
        if (++Y >= PlannerEpoch + PlannerYears)
            return std::nullopt;
    const auto D = PlannerDay(Y, 1, N + 1);
    if (!D || !RealDay(*D))
        return std::nullopt;
    return D;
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

// One event's repetition: a rule (none for a one-time event) and its first
// occurrence, DTSTART.
struct TRule {
    std::optional<icalrecurrencetype> Rule;
    TDate First;
};

// The forms simple consumers such as calcurse understand too: plain yearly
// and monthly rules, BYMONTH with BYMONTHDAY (-1 for the last day); never
// BYYEARDAY or BYSETPOS, which they ignore.

// A month and day due every Interval years from StartYear (StartYear among
// them), where the planner puts it in each year. A day that moves with the
// leap year (29 February, 30 February, "0 March") takes one rule per year
// kind: the planner leaps every fourth year, so the years repeat their kind
// every lcm(Interval, 4) years. Empty when the planner never finds it due.
std::vector<TRule> Yearly(int M, int D, int StartYear, int Interval) {
    const int Period = std::lcm(Interval, 4);
    std::vector<TRule> Rules;
    bool Moves = false;
    for (int Y = StartYear; Y < StartYear + Period; Y += Interval) {
        auto Day = PlannerDay(Y, M, D);
        if (!Day)
            continue;
        // 29 February of a year the real calendar does not leap (1900):
        // the next year of the same kind.
        while (!RealDay(*Day))
            Day->Year += Period;
        if (!Rules.empty() &&
            (Rules[0].First.Month != Day->Month || Rules[0].First.Day != Day->Day))
            Moves = true;
        Rules.push_back({Rule(ICAL_YEARLY_RECURRENCE, Period), *Day});
    }
    // The same date in every year of the kinds due: one rule, unless that
    // date is 29 February, which only the leap years' rule may name.
    const bool Complete = static_cast<int>(Rules.size()) == Period / Interval;
    if (!Rules.empty() && !Moves && Complete) {
        Rules.resize(1);
        Rules[0].Rule->interval = static_cast<short>(Interval);
    }
    return Rules;
}

// A monthly task on day Day where the planner puts it: on that day, or on
// the last day of a shorter month. Empty for day 0, which is never due.
std::vector<TRule> Monthly(int Day) {
    std::vector<TRule> Rules;
    if (Day < 1)
        return Rules;
    icalrecurrencetype R = Rule(ICAL_MONTHLY_RECURRENCE, 1);
    if (Day >= 31) {
        R.by_month_day[0] = -1;
        R.by_month_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
        Rules.push_back({R, {PlannerEpoch, 1, 31}});
        return Rules;
    }
    Rules.push_back({R, {PlannerEpoch, 1, Day}});
    if (Day <= 28)
        return Rules;
    // Months that have the day hold it; February's last day is a second rule.
    R.by_month_day[0] = static_cast<short>(Day);
    R.by_month_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
    int K = 0;
    for (int Month = 1; Month <= 12; ++Month)
        if (Month != 2)
            R.by_month[K++] = static_cast<short>(Month);
    R.by_month[K] = ICAL_RECURRENCE_ARRAY_MAX;
    Rules[0].Rule = R;
    icalrecurrencetype Feb = Rule(ICAL_YEARLY_RECURRENCE, 1);
    Feb.by_month[0] = 2;
    Feb.by_month[1] = ICAL_RECURRENCE_ARRAY_MAX;
    Feb.by_month_day[0] = -1;
    Feb.by_month_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
    Rules.push_back({Feb, {PlannerEpoch, 2, 29}});
    return Rules;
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

// A display alarm Days days before the event starts. Lead 0 makes none:
// the planner then never reminds of the record at all.
icalcomponent* NewAlarm(int32_t Days, const std::string& Summary) {
    icalcomponent* A = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(A, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icaldurationtype Before = icaldurationtype_null_duration();
    Before.is_neg = 1;
    Before.days = static_cast<unsigned int>(Days);
    icaltriggertype Trigger{};
    Trigger.time = icaltime_null_time();
    Trigger.duration = Before;
    icalcomponent_add_property(A, icalproperty_new_trigger(Trigger));
    icalcomponent_add_property(A, icalproperty_new_description(Summary.c_str()));
    return A;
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

TIcsExport MakeIcs(const TRecords& Records, std::time_t Stamp) {
    const TTasks& Jobs = Records.Tasks;
    const TTaskRepeats& Reps = Records.TaskRepeats;
    TIcsExport Result;
    TComponent Cal(icalcomponent_new(ICAL_VCALENDAR_COMPONENT), &icalcomponent_free);
    icalcomponent_add_property(Cal.get(),
                               icalproperty_new_prodid("-//Tempra//tempra-exchange//RU"));
    icalcomponent_add_property(Cal.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(Cal.get(), icalproperty_new_calscale("GREGORIAN"));
    TUids Uids;

    // One event per rule; the first keeps the record's UID. A record's own
    // lead time becomes an alarm that many days ahead of each event.
    const auto AddEvents = [&](const std::string& Uid, const std::string& Summary,
                               const std::vector<TRule>& Rules, const std::string& Description,
                               std::optional<std::pair<int, int>> Time, int32_t Lead) {
        for (std::size_t K = 0; K < Rules.size(); ++K) {
            icalcomponent* E =
                NewEvent(K == 0 ? Uid : Uid + "-p" + Num(int(K) + 1), Stamp, Summary);
            const TDate& F = Rules[K].First;
            icalcomponent_add_property(
                E, icalproperty_new_dtstart(Time ? TimeValue(F, Time->first, Time->second)
                                                 : DateValue(F)));
            // A moment, not an hour: khal would stretch a task at 23:59 into
            // the next day, and calcurse refuses one at 00:00 without an end.
            if (Time) {
                icaldurationtype Moment = icaldurationtype_null_duration();
                Moment.minutes = 1;
                icalcomponent_add_property(E, icalproperty_new_duration(Moment));
            }
            if (Rules[K].Rule)
                icalcomponent_add_property(E, icalproperty_new_rrule(*Rules[K].Rule));
            icalcomponent_add_property(E, icalproperty_new_description(Description.c_str()));
            if (!Time)
                icalcomponent_add_property(E, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
            if (Lead > 0)
                icalcomponent_add_component(E, NewAlarm(Lead, Summary));
            icalcomponent_add_component(Cal.get(), E);
        }
    };
    const auto Unnamed = [](const std::string& Name) {
        return Name.empty() ? std::string("(без имени)") : Name;
    };

    for (std::size_t I = 0; I < SlotCount; ++I) {
        const TReminder& E = Records.Reminders.Birthdays[I];
        // A birthday whose year is not known is written as one without a
        // year: no year of birth is named, nor one taken as its start.
        TBirthday H = Records.Birthdays[I];
        if (E.NoYear)
            H.Year = 0;
        if (H.Month == 0)
            continue;
        const std::string Stored = DateText(H.Day, H.Month, H.Year);
        // The planner draws no row for a record without a name.
        if (H.Name.empty()) {
            Result.Skipped.push_back(Unnamed(H.Name) + ": дата " + Stored +
                                     ", запись без имени Ежедневник не показывает");
            continue;
        }
        // The planner reminds of a birthday in every year, before a birth
        // year ahead too: the events start at the birth, but no later than
        // 2000, where the planner's calendar starts, and no earlier than
        // 1900, which every calendar takes (0 is an unknown year).
        const int StartYear = std::clamp<int>(H.Year == 0 ? 1900 : H.Year, 1900, PlannerEpoch);
        auto Rules = Yearly(H.Month, H.Day, StartYear, 1);
        // calcurse takes 1 January 1970, its zero time, for no date at all.
        for (TRule& R : Rules)
            if (R.First.Year == 1970 && R.First.Month == 1 && R.First.Day == 1)
                R.First.Year += R.Rule->interval;
        if (Rules.empty()) {
            Result.Skipped.push_back(H.Name + ": дата " + Stored + " никогда не наступает");
            continue;
        }
        // No age: the text must hold in every year the calendar shows.
        const std::string Description =
            H.Year == 0 ? std::string("Год рождения не указан") : "Год рождения " + Num(H.Year);
        AddEvents(Uids.Next(BirthdayUid(H)), "День рождения: " + H.Name, Rules, Description,
                  std::nullopt, E.Lead);
        ++Result.Birthdays;
    }

    for (std::size_t I = 0; I < SlotCount; ++I) {
        const TTask& J = Jobs[I];
        const TRepeat& Rep = Reps[I];
        if (J.Month == 0)
            continue;
        const std::string Stored =
            DateText(J.Day, J.Month, J.Year) + " " + TwoDigits(J.Hour) + ":" + TwoDigits(J.Minute);
        if (J.Name.empty()) {
            Result.Skipped.push_back(Unnamed(J.Name) + ": дата " + Stored +
                                     ", запись без имени Ежедневник не показывает");
            continue;
        }
        // A repeating task falls due in every month or every N-th year, before
        // its stored date too; the planner's calendar starts in 2000, and so
        // does the event.
        std::vector<TRule> Rules;
        std::string How;
        if (!Rep.Rep) {
            // The day the planner's own day number names: a year below 2000
            // is 2000 + year ("24" is 2024), and years wrap every 256 (a
            // stored 2283 falls in 2027).
            if (const auto Once = PlannerDate(DaysFrom2000(J.Year, J.Month, J.Day)))
                Rules.push_back({std::nullopt, *Once});
            How = "один раз";
        } else if (Rep.Interval >= 128) {
            // The task's own month and year play no part.
            Rules = Monthly(J.Day);
            How = "ежемесячно";
        } else {
            // Interval 0 cannot divide; the planner takes such a task as yearly.
            const int N = Rep.Interval == 0 ? 1 : Rep.Interval;
            Rules = Yearly(J.Month, J.Day, PlannerEpoch + ((J.Year - PlannerEpoch) % N + N) % N, N);
            How = N == 1 ? std::string("ежегодно") : "раз в " + Num(N) + " г.";
        }
        if (Rules.empty()) {
            Result.Skipped.push_back(J.Name + ": дата " + Stored + " никогда не наступает");
            continue;
        }
        // The planner shows a task on its day whatever its hour; a time no
        // calendar holds (25:70) leaves the whole day.
        std::optional<std::pair<int, int>> Time;
        if (J.Hour <= 23 && J.Minute <= 59)
            Time = std::make_pair(int(J.Hour), int(J.Minute));
        AddEvents(Uids.Next(TaskUid(J, Rep)), J.Name, Rules,
                  "В Ежедневнике: " + Stored + " (" + How + ")", Time,
                  Records.Reminders.Tasks[I].Lead);
        ++Result.Tasks;
    }

    char* Text = icalcomponent_as_ical_string_r(Cal.get());
    Result.Text = Text;
    icalmemory_free_buffer(Text);
    return Result;
}
