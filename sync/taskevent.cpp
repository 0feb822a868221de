#include "sync/taskevent.h"

#include "cli/exchange.h"
#include "cli/icsexport.h"
#include "core/listsave.h"
#include "lib/dates.h"

#include <libical/ical.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <set>

namespace {

using TComponent = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;

constexpr const char* BirthdayMark = "День рождения: ";
constexpr const char* StoredMark = "В Ежедневнике: ";

TEventTask Refused(const std::string& Uid, const std::string& Why) {
    TEventTask T;
    T.Uid = Uid;
    T.Problem = "не поддерживается: " + Why;
    return T;
}

// As the import cuts long names: at a whole letter, with a mark of the whole
// name, so that two long names stay two tasks.
std::string TaskName(const std::string& Name) {
    return RecordName(Name, JobNameMax);
}

std::string Text(icalcomponent* E, icalproperty_kind K) {
    icalproperty* P = icalcomponent_get_first_property(E, K);
    const char* V = P ? icalproperty_get_value_as_string(P) : nullptr;
    return V ? V : "";
}

int Count(icalcomponent* E, icalproperty_kind K) {
    int N = 0;
    for (icalproperty* P = icalcomponent_get_first_property(E, K); P;
         P = icalcomponent_get_next_property(E, K))
        ++N;
    return N;
}

int Values(const short* A, int Max) {
    int N = 0;
    while (N < Max && A[N] != ICAL_RECURRENCE_ARRAY_MAX)
        ++N;
    return N;
}

// The export's "В Ежедневнике: 05.03.2031 14:30 (...)": the stored date, whose
// year the rule itself does not carry for a repeating task.
struct TStored {
    int Day, Month, Year, Hour, Minute;
};

std::optional<TStored> StoredOf(const std::string& Description) {
    const std::size_t At = Description.find(StoredMark);
    if (At == std::string::npos)
        return std::nullopt;
    TStored S{};
    char Tail = 0;
    if (std::sscanf(Description.c_str() + At + std::strlen(StoredMark), "%2d.%2d.%5d %2d:%2d%c",
                    &S.Day, &S.Month, &S.Year, &S.Hour, &S.Minute, &Tail) < 5)
        return std::nullopt;
    if (S.Year < 0 || S.Year > 65535 || S.Month < 0 || S.Month > 65535 || S.Day < 0 || S.Hour < 0 ||
        S.Hour > 255 || S.Minute < 0 || S.Minute > 255)
        return std::nullopt;
    return S;
}

} // namespace

TEventTask ReadTaskEvent(const std::string& Ics) {
    TComponent Cal(icalparser_parse_string(Ics.c_str()), &icalcomponent_free);
    if (!Cal || Ics.find('\0') != std::string::npos)
        return Refused("", "календарь не разобран");
    std::vector<icalcomponent*> Events;
    icalcomponent* Root = Cal.get();
    if (icalcomponent_isa(Root) == ICAL_VEVENT_COMPONENT)
        Events.push_back(Root);
    for (icalcomponent* E = icalcomponent_get_first_component(Root, ICAL_VEVENT_COMPONENT); E;
         E = icalcomponent_get_next_component(Root, ICAL_VEVENT_COMPONENT))
        Events.push_back(E);
    if (Events.empty())
        return Refused("", "не событие (задача или заметка)");
    icalcomponent* E = Events.front();
    const std::string Uid = Text(E, ICAL_UID_PROPERTY);
    const std::string Summary = Text(E, ICAL_SUMMARY_PROPERTY);
    if (Events.size() > 1 || Count(E, ICAL_RECURRENCEID_PROPERTY) ||
        Count(E, ICAL_EXDATE_PROPERTY) || Count(E, ICAL_RDATE_PROPERTY))
        return Refused(Uid, "исключения из повторения");
    if (Summary.rfind(BirthdayMark, 0) == 0) {
        TEventTask T;
        T.Kind = TEventTask::Birthday;
        T.Uid = Uid;
        return T;
    }
    if (Summary.empty())
        return Refused(Uid, "событие без названия");
    if (Count(E, ICAL_DTSTART_PROPERTY) != 1)
        return Refused(Uid, "нет начала");
    const icaltimetype Start = icalcomponent_get_dtstart(E);
    if (icaltime_is_null_time(Start) || !icaltime_is_valid_time(Start))
        return Refused(Uid, "нет начала");
    // A zone the planner does not know would move the hour; floating and
    // UTC times are taken as they stand, as the export writes floating ones.
    if (Start.zone && Start.zone != icaltimezone_get_utc_timezone())
        return Refused(Uid, "время в часовом поясе");
    const icaltimetype End = icalcomponent_get_dtend(E);
    if (!icaltime_is_null_time(End)) {
        const int Seconds = icaldurationtype_as_int(icaltime_subtract(End, Start));
        if (Seconds > 24 * 3600 || Seconds < 0 ||
            (!Start.is_date && End.day != Start.day && !(End.hour == 0 && End.minute == 0)))
            return Refused(Uid, "событие дольше одного дня");
    }
    TEventTask T;
    T.Uid = Uid;
    T.Kind = TEventTask::Task;
    T.Job.Name = TaskName(Summary);
    T.Job.Year = static_cast<uint16_t>(Start.year);
    T.Job.Month = static_cast<uint16_t>(Start.month);
    T.Job.Day = static_cast<uint16_t>(Start.day);
    if (!Start.is_date) {
        T.Job.Hour = static_cast<uint8_t>(Start.hour);
        T.Job.Minute = static_cast<uint8_t>(Start.minute);
    }
    const int Rules = Count(E, ICAL_RRULE_PROPERTY);
    if (Rules > 1)
        return Refused(Uid, "несколько правил повторения");
    if (Rules == 1) {
        const icalrecurrencetype R =
            icalproperty_get_rrule(icalcomponent_get_first_property(E, ICAL_RRULE_PROPERTY));
        if (R.count || !icaltime_is_null_time(R.until))
            return Refused(Uid, "повторение с концом");
        const int Days = Values(R.by_month_day, ICAL_BY_MONTHDAY_SIZE);
        const int Months = Values(R.by_month, ICAL_BY_MONTH_SIZE);
        const bool Other =
            Values(R.by_day, ICAL_BY_DAY_SIZE) || Values(R.by_year_day, ICAL_BY_YEARDAY_SIZE) ||
            Values(R.by_week_no, ICAL_BY_WEEKNO_SIZE) ||
            Values(R.by_set_pos, ICAL_BY_SETPOS_SIZE) || Values(R.by_hour, ICAL_BY_HOUR_SIZE) ||
            Values(R.by_minute, ICAL_BY_MINUTE_SIZE);
        const short Interval = R.interval < 1 ? 1 : R.interval;
        if (R.freq == ICAL_MONTHLY_RECURRENCE) {
            // The month's last day is how the export writes day 31.
            const bool OwnDay =
                Days == 0 || (Days == 1 && (R.by_month_day[0] == Start.day ||
                                            (R.by_month_day[0] == -1 && Start.day == 31)));
            if (Interval != 1)
                return Refused(Uid, "повторение раз в несколько месяцев");
            if (Other || Months || !OwnDay)
                return Refused(Uid, "несколько дней в месяце");
            // The planner puts the 29th and 30th on the last day of shorter
            // months, where the calendar skips them; only "the last day" is
            // the same in both.
            if (Start.day >= 29 && !(Days == 1 && R.by_month_day[0] == -1))
                return Refused(Uid, "повторение не во все месяцы");
            T.Repeat = {true, 128, 1};
        } else if (R.freq == ICAL_YEARLY_RECURRENCE) {
            const bool OwnDay = Days == 0 || (Days == 1 && R.by_month_day[0] == Start.day);
            const bool OwnMonth = Months == 0 || (Months == 1 && R.by_month[0] == Start.month);
            if (Other || !OwnDay || !OwnMonth)
                return Refused(Uid, "несколько дней в году");
            // 29 February falls only in leap years there; the planner, which
            // would put it on 1 March, must then repeat it every fourth year.
            const int Every =
                Start.month == 2 && Start.day == 29 ? std::lcm(int(Interval), 4) : Interval;
            if (Every > 127)
                return Refused(Uid, "повторение реже, чем раз в 127 лет");
            T.Repeat = {true, static_cast<uint8_t>(Every), 1};
        } else if (R.freq == ICAL_WEEKLY_RECURRENCE) {
            return Refused(Uid, "еженедельное повторение");
        } else if (R.freq == ICAL_DAILY_RECURRENCE) {
            return Refused(Uid, "ежедневное повторение");
        } else {
            return Refused(Uid, "повторение чаще, чем раз в день");
        }
    }
    // The planner's calendar runs 256 years from 2000 and wraps: a one-time
    // day outside them would show on another day.
    if (!T.Repeat.Rep && (Start.year < 2000 || Start.year > 2255))
        return Refused(Uid, "разовое событие вне 2000-2255 годов");
    // The export's own event: the stored date, its year too, when the event
    // still falls where that date puts it.
    if (const auto S = StoredOf(Text(E, ICAL_DESCRIPTION_PROPERTY))) {
        const bool Monthly = T.Repeat.Rep && T.Repeat.Interval >= 128;
        // A one-time task's stored year may be "24" or wrap every 256
        // years: the planner's own day number says whether it is this day.
        const bool SameDay = Monthly ? S->Day == T.Job.Day || (T.Job.Day == 31 && S->Day >= 31)
                             : T.Repeat.Rep ? S->Day == T.Job.Day && S->Month == T.Job.Month
                                            : DaysFrom2000(static_cast<uint16_t>(S->Year),
                                                           static_cast<uint16_t>(S->Month),
                                                           static_cast<uint16_t>(S->Day)) ==
                                                  DaysFrom2000(T.Job.Year, T.Job.Month, T.Job.Day);
        const bool SameTime = Start.is_date ? (S->Hour > 23 || S->Minute > 59)
                                            : (S->Hour == T.Job.Hour && S->Minute == T.Job.Minute);
        if (SameDay && SameTime) {
            T.Job.Year = static_cast<uint16_t>(S->Year);
            T.Job.Month = static_cast<uint16_t>(S->Month);
            T.Job.Day = static_cast<uint16_t>(S->Day);
            T.Job.Hour = static_cast<uint8_t>(S->Hour);
            T.Job.Minute = static_cast<uint8_t>(S->Minute);
        }
    }
    return T;
}

std::optional<std::string> TaskEventIcs(const TTask& Job, const TRepeat& Repeat, int32_t Lead,
                                        const std::string& Uid, std::time_t Stamp) {
    auto Records = std::make_unique<TRecords>();
    Records->Tasks[0] = Job;
    Records->TaskRepeats[0] = Repeat;
    Records->Reminders.Tasks[0].Lead = Lead;
    std::string Text = MakeIcs(*Records, Stamp).Text;
    const std::size_t First = Text.find("BEGIN:VEVENT");
    if (First == std::string::npos || Text.find("BEGIN:VEVENT", First + 1) != std::string::npos)
        return std::nullopt;
    const std::string Own = "UID:" + TaskUid(Job, Repeat) + "\r\n";
    const std::size_t At = Text.find(Own);
    if (At == std::string::npos)
        return std::nullopt;
    Text.replace(At, Own.size(), "UID:" + Uid + "\r\n");
    return Text;
}
