// tempra-exchange: the exported calendar agrees day by day with the
// planner's own check; the import writes exactly the expected records, and
// writes nothing when the list is full, the folder is locked or on a dry run.

#include "cli/exchange.h"
#include "cli/icsexport.h"
#include "core/check.h"
#include "core/datafiles.h"
#include "core/listsave.h"
#include "core/safefile.h"
#include "core/settings.h"
#include "core/startup.h"
#include "lib/clock.h"
#include "lib/paths.h"
#include "tests/support/datafolder.h"
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sched.h>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A calendar day compared as the tuple (Y, M, D), so it can key the ordered maps below.
struct TDay {
    int Y, M, D;
    bool operator<(const TDay& O) const { return std::tie(Y, M, D) < std::tie(O.Y, O.M, O.D); }
};

// Returns 1 for Sunday through 7 for Saturday, the +1 shifting the method's 0 to 6. For 5 March
// 2012: 2012 + 503 - 20 + 5 + T[2]=2 + 5 = 2507, and 2507 % 7 = 1, giving 2, Monday.
uint8_t Weekday(int Y, int M, int D) {
    // Sakamoto's method: 0 = Sunday.
    static const int T[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as months of the previous year, so a leap day falls at the end of
    // the year being counted.
    if (M < 3)
        Y -= 1;
    return static_cast<uint8_t>((Y + Y / 4 - Y / 100 + Y / 400 + T[M - 1] + D) % 7 + 1);
}

using TOccurrences = std::map<TDay, std::multiset<std::string>>;

// Every occurrence from From to To, by libical's own recurrence iterator.
TOccurrences Expand(const std::string& Ics, TDay From, TDay To) {
    // Occurrences are keyed by day, with the summaries kept in a multiset. An event that lands
    // twice on one day therefore shows as a count of 2 instead of merging.
    TOccurrences Out;
    icalcomponent* Cal = icalparser_parse_string(Ics.c_str());
    EXPECT_NE(Cal, nullptr);
    for (icalcomponent* E = icalcomponent_get_first_component(Cal, ICAL_VEVENT_COMPONENT); E;
         E = icalcomponent_get_next_component(Cal, ICAL_VEVENT_COMPONENT)) {
        const std::string Summary = icalcomponent_get_summary(E);
        const icaltimetype Start = icalcomponent_get_dtstart(E);
        icalproperty* RRule = icalcomponent_get_first_property(E, ICAL_RRULE_PROPERTY);
        const auto Add = [&](const icaltimetype& T) {
            const TDay D{T.year, T.month, T.day};
            // From and To are both inclusive.
            if (!(D < From) && !(To < D))
                Out[D].insert(Summary);
        };
        // Without an RRULE the event occurs once, on its DTSTART.
        if (!RRule) {
            Add(Start);
            continue;
        }
        icalrecur_iterator* It = icalrecur_iterator_new(icalproperty_get_rrule(RRule), Start);
        EXPECT_NE(It, nullptr) << Summary;
        for (icaltimetype T = icalrecur_iterator_next(It); !icaltime_is_null_time(T);
             T = icalrecur_iterator_next(It)) {
            // The iterator yields dates in order, so the first one past To ends this event.
            // Open-ended rules would otherwise never stop.
            if (To < TDay{T.year, T.month, T.day})
                break;
            Add(T);
        }
        icalrecur_iterator_free(It);
    }
    icalcomponent_free(Cal);
    return Out;
}

// What the planner's check finds due on each day, asked with the look-ahead
// of one day: the rows of "Сегодня !!!".
TOccurrences PlannerDays(const TRecords& Records, TDay From, TDay To) {
    // Both look-aheads set to 1 keep only rows due on the day itself. So each day's rows are
    // exactly the records falling on it, which compares directly with the calendar's occurrences.
    TOccurrences Out;
    TSettings Settings;
    Settings.IntervalH = Settings.IntervalJ = 1;
    // Walks days 1 to 31 of every month of the years spanned, drops those past the month's length
    // and those outside From to To, and runs the planner's check once per remaining day.
    for (int Y = From.Y; Y <= To.Y; ++Y)
        for (int M = 1; M <= 12; ++M)
            for (int D = 1; D <= 31; ++D) {
                const bool Leap = Y % 4 == 0 && (Y % 100 != 0 || Y % 400 == 0);
                static const int Len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
                // For example, February 2024 is a leap month, so 28 + 1 allows day 29, while in
                // 2023 day 29 is skipped.
                if (D > Len[M - 1] + (M == 2 && Leap))
                    continue;
                const TDay Day{Y, M, D};
                if (Day < From || To < Day)
                    continue;
                const TToday Now{uint16_t(Y), uint16_t(M), uint16_t(D), Weekday(Y, M, D)};
                const TCheckResult Check = CheckCompute({Records, Settings, true, Now});
                // Birthday rows get the same prefix as the export's birthday summaries. Rows
                // without a name are dropped, as the agenda does not show them.
                for (const auto& R : Check.BirthdayRows)
                    if (!R.Name().empty())
                        Out[Day].insert("День рождения: " + R.Name());
                for (const auto& R : Check.TaskRows)
                    if (!R.Name().empty())
                        Out[Day].insert(R.Name());
            }
    return Out;
}

// Records covering the cases where the export and the check could disagree. They include leap
// days, month ends, years that wrap or lie ahead, days and months out of range, and records
// without a name or a month.
TRecords AgreementRecords() {
    TRecords Records;
    Records.Birthdays[3] = {"Високосная", 1992, 2, 29};
    Records.Birthdays[7] = {"Новогодняя", 1980, 12, 31};
    Records.Birthdays[8] = {"Первое января", 1970, 1, 1};
    Records.Birthdays[9] = {"Двадцать восьмое февраля", 1990, 2, 28};
    Records.Birthdays[10] = {"Первое марта", 1991, 3, 1};
    Records.Birthdays[499] = {"Последний слот", 1975, 6, 15};
    Records.Birthdays[11] = {"Без месяца", 1975, 0, 15}; // never due, never exported
    Records.Tasks[0] = {"Ежемесячно 29", 0, 2022, 1, 29, 9, 0};
    Records.TaskRepeats[0] = {true, 128};
    Records.Tasks[1] = {"Ежемесячно 30", 0, 2022, 11, 30, 10, 15};
    Records.TaskRepeats[1] = {true, 128};
    Records.Tasks[2] = {"Ежемесячно 31", 0, 2022, 12, 31, 23, 59};
    Records.TaskRepeats[2] = {true, 200}; // every value from 128 means monthly
    Records.Tasks[3] = {"Ежемесячно 5", 0, 2020, 7, 5, 0, 0};
    Records.TaskRepeats[3] = {true, 128};
    Records.Tasks[4] = {"Раз в два года", 0, 2021, 6, 10, 12, 0};
    Records.TaskRepeats[4] = {true, 2};
    Records.Tasks[5] = {"Раз в два года 29 февраля", 0, 2020, 2, 29, 8, 0};
    Records.TaskRepeats[5] = {true, 2};
    Records.Tasks[6] = {"Раз в три года 31 декабря", 0, 2020, 12, 31, 18, 0};
    Records.TaskRepeats[6] = {true, 3};
    Records.Tasks[7] = {"Ежегодно 29 февраля", 0, 2016, 2, 29, 7, 0};
    Records.TaskRepeats[7] = {true, 1};
    Records.Tasks[8] = {"Ежегодно с интервалом 0", 0, 2019, 4, 1, 7, 0};
    Records.TaskRepeats[8] = {true, 0};
    Records.Tasks[9] = {"Один раз 29 февраля", 0, 2024, 2, 29, 8, 30};
    Records.Tasks[10] = {"Один раз 2025", 0, 2025, 7, 4, 14, 0};
    Records.TaskRepeats[10] = {false, 3}; // the interval of a one-time task plays no part
    Records.Tasks[11] = {"Один раз давно", 0, 2019, 7, 4, 14, 0};
    Records.Tasks[12] = {"Один раз 1 января", 0, 2023, 1, 1, 0, 0};
    Records.Tasks[13] = {"Один раз 31 декабря", 0, 2026, 12, 31, 0, 0};
    // Repeating tasks are due before their stored date too.
    Records.Tasks[14] = {"Ежемесячно с 2025", 0, 2025, 5, 31, 6, 0};
    Records.TaskRepeats[14] = {true, 128};
    Records.Tasks[15] = {"Раз в два года с 2026", 0, 2026, 6, 10, 6, 0};
    Records.TaskRepeats[15] = {true, 2};
    // A monthly task's stored month is never used; on day 0 it is never due.
    Records.Tasks[17] = {"Ежемесячно, месяц 13", 0, 2024, 13, 30, 6, 0};
    Records.TaskRepeats[17] = {true, 128};
    Records.Tasks[18] = {"Ежемесячно, день 0", 0, 2024, 5, 0, 6, 0};
    Records.TaskRepeats[18] = {true, 128};
    // A year typed as "24" is 2024 to the planner.
    Records.Tasks[16] = {"Один раз, год 24", 0, 24, 3, 10, 6, 0};
    // Days the list window takes without a range test: the planner counts
    // them on from the month's start, past its end, or never finds them due.
    Records.Birthdays[20] = {"31 апреля", 1980, 4, 31};
    Records.Birthdays[21] = {"0 марта", 1980, 3, 0};
    Records.Birthdays[22] = {"45 января", 1980, 1, 45};
    Records.Birthdays[23] = {"30 февраля", 1980, 2, 30};
    Records.Birthdays[24] = {"366 января", 1996, 1, 366};
    Records.Birthdays[25] = {"Месяц 13", 1980, 13, 1};
    Records.Tasks[19] = {"Ежегодно 0 января", 0, 2020, 1, 0, 6, 0};
    Records.TaskRepeats[19] = {true, 1};
    Records.Tasks[20] = {"Раз в три года 0 марта", 0, 2021, 3, 0, 6, 0};
    Records.TaskRepeats[20] = {true, 3};
    Records.Tasks[21] = {"Один раз 45 января", 0, 2024, 1, 45, 6, 0};
    Records.Tasks[22] = {"Один раз 0 марта", 0, 2024, 3, 0, 6, 0};
    Records.Tasks[23] = {"Один раз в 25:70", 0, 2025, 5, 5, 25, 70};
    Records.Tasks[24] = {"Один раз, месяц 13", 0, 2023, 13, 5, 6, 0};
    // Years the planner's calendar wraps (every 256) or that lie ahead:
    // every date written must still be one each consumer takes.
    Records.Tasks[25] = {"Один раз, год 2283", 0, 2283, 7, 1, 9, 0};  // due in 2027
    Records.Tasks[26] = {"Один раз, год 1771", 0, 1771, 2, 29, 9, 0}; // 3771: 1 March 2235
    Records.Tasks[27] = {"Один раз, год 9999", 0, 9999, 3, 3, 9, 0};  // 2063
    Records.Birthdays[26] = {"Родится в 2030", 2030, 3, 15};
    Records.Birthdays[27] = {"Год 3001", 3001, 4, 20};
    Records.Birthdays[28] = {"Год 9999", 9999, 2, 29};
    Records.Birthdays[29] = {"", 1990, 6, 1};                  // no name: never shown
    Records.Birthdays[30] = {"Месяц 14, день 0", 1980, 14, 0}; // 31 December
    Records.Tasks[28] = {"", 0, 2020, 6, 2, 9, 0};             // the same for a task
    Records.TaskRepeats[28] = {true, 1};
    Records.Tasks[29] = {"Раз в три года 29 февраля", 0, 2019, 2, 29, 8, 0};
    Records.TaskRepeats[29] = {true, 3};
    return Records;
}

TEST(ExchangeExport, EveryDayAgreesWithThePlannersCheck) {
    const TRecords Records = AgreementRecords();
    const TIcsExport Ics = MakeIcs(Records, 0);
    // 15 of the 18 birthdays and 27 of the 30 tasks are exported. Left out are the two named
    // birthdays, the month-0 one (which has no Skipped line) and the three named tasks.
    EXPECT_EQ(Ics.Birthdays, 15);
    EXPECT_EQ(Ics.Tasks, 27);
    // Skipped lists birthdays before tasks, each by slot: birthday slots 25 and 29, then task
    // slots 18, 19 and 28.
    EXPECT_EQ(Ics.Skipped,
              std::vector<std::string>({
                  "Месяц 13: дата 01.13.1980 никогда не наступает",
                  "(без имени): дата 01.06.1990, запись без имени Ежедневник не показывает",
                  "Ежемесячно, день 0: дата 00.05.2024 06:00 никогда не наступает",
                  "Ежегодно 0 января: дата 00.01.2020 06:00 никогда не наступает",
                  "(без имени): дата 02.06.2020 09:00, запись без имени Ежедневник не показывает",
              }));
    const TDay From{2023, 1, 1}, To{2030, 12, 31};
    // Both sides cover 2023-01-01 to 2030-12-31 inclusive, eight years of which two are leap
    // years.
    const TOccurrences Calendar = Expand(Ics.Text, From, To);
    const TOccurrences Planner = PlannerDays(Records, From, To);
    // Compare day by day so that a failure names the day.
    std::set<TDay> Days;
    for (const auto& [D, _] : Calendar)
        Days.insert(D);
    for (const auto& [D, _] : Planner)
        Days.insert(D);
    // Every day present in either map is checked, so a missing occurrence and an extra one both
    // fail, naming the date.
    for (const TDay& D : Days) {
        const auto C = Calendar.find(D), P = Planner.find(D);
        const std::multiset<std::string> None;
        EXPECT_EQ(C == Calendar.end() ? None : C->second, P == Planner.end() ? None : P->second)
            << D.Y << "-" << D.M << "-" << D.D;
    }
    // The cases that matter happened at all.
    EXPECT_EQ(Calendar.at({2023, 3, 1}).count("День рождения: Високосная"), 1u);
    // A 29 February birthday falls on 1 March in a common year and on its own day in a leap year.
    EXPECT_EQ(Calendar.at({2024, 2, 29}).count("День рождения: Високосная"), 1u);
    // Monthly days past the month's end land on its last day: the 31st on 28 February 2023 and 30
    // April 2024, the 30th on 29 February 2024.
    EXPECT_EQ(Calendar.at({2023, 2, 28}).count("Ежемесячно 31"), 1u);
    EXPECT_EQ(Calendar.at({2024, 2, 29}).count("Ежемесячно 30"), 1u);
    EXPECT_EQ(Calendar.at({2024, 4, 30}).count("Ежемесячно 31"), 1u);
    EXPECT_EQ(Calendar.at({2025, 6, 10}).count("Раз в два года"), 1u);
    EXPECT_EQ(Calendar.at({2024, 6, 10}).count("Раз в два года"), 0u);
    EXPECT_EQ(Calendar.at({2026, 3, 1}).count("Раз в два года 29 февраля"), 1u);
    EXPECT_EQ(Calendar.at({2023, 2, 28}).count("Ежемесячно с 2025"), 1u);
    EXPECT_EQ(Calendar.at({2024, 6, 10}).count("Раз в два года с 2026"), 1u);
    EXPECT_EQ(Calendar.at({2024, 3, 10}).count("Один раз, год 24"), 1u);
    EXPECT_EQ(Calendar.at({2024, 2, 29}).count("Ежемесячно, месяц 13"), 1u);
    // 0 March is February's last day, the 29th in 2024 and the 28th in 2023. Day 366 of January
    // 1996 gives 31 December in leap years.
    EXPECT_EQ(Calendar.at({2024, 2, 29}).count("День рождения: 0 марта"), 1u);
    EXPECT_EQ(Calendar.at({2023, 2, 28}).count("День рождения: 0 марта"), 1u);
    EXPECT_EQ(Calendar.at({2024, 12, 31}).count("День рождения: 366 января"), 1u);
    // 45 January 2024 counts on to 14 February, and month 13 of 2023 is January 2024.
    EXPECT_EQ(Calendar.at({2024, 2, 14}).count("Один раз 45 января"), 1u);
    EXPECT_EQ(Calendar.at({2024, 1, 5}).count("Один раз, месяц 13"), 1u);
    EXPECT_EQ(Calendar.at({2025, 5, 5}).count("Один раз в 25:70"), 1u);
    EXPECT_EQ(Calendar.at({2027, 7, 1}).count("Один раз, год 2283"), 1u);
    // Month 14, day 0 lands on 31 December. Birth years ahead, even 3001 or 9999, still give
    // birthdays in 2023 to 2030.
    EXPECT_EQ(Calendar.at({2028, 12, 31}).count("День рождения: Месяц 14, день 0"), 1u);
    EXPECT_EQ(Calendar.at({2025, 3, 15}).count("День рождения: Родится в 2030"), 1u);
    EXPECT_EQ(Calendar.at({2023, 4, 20}).count("День рождения: Год 3001"), 1u);
    EXPECT_EQ(Calendar.at({2025, 3, 1}).count("День рождения: Год 9999"), 1u);
    EXPECT_EQ(Calendar.at({2028, 2, 29}).count("Раз в три года 29 февраля"), 1u);
    // Every third year from 2019 means 2025 and 2028. The first is a common year, so 29 February
    // becomes 1 March, while 2028 keeps the leap day.
    EXPECT_EQ(Calendar.at({2025, 3, 1}).count("Раз в три года 29 февраля"), 1u);
    // Every date written is a real one.
    EXPECT_EQ(Ics.Text.find("00000000"), std::string::npos);
}

TEST(ExchangeExport, RulesTimesAndDescriptions) {
    const TRecords Records = AgreementRecords();
    const std::string Text = MakeIcs(Records, 0).Text;
    // Parses the export and collects, for each summary, the start day and rule of every event. A
    // record split into several events gives several strings in its set.
    icalcomponent* Cal = icalparser_parse_string(Text.c_str());
    ASSERT_NE(Cal, nullptr);
    // A record whose days need more than one rule is several events.
    std::map<std::string, icalcomponent*> Events;
    std::map<std::string, std::set<std::string>> Rules;
    for (icalcomponent* E = icalcomponent_get_first_component(Cal, ICAL_VEVENT_COMPONENT); E;
         E = icalcomponent_get_next_component(Cal, ICAL_VEVENT_COMPONENT)) {
        const std::string Summary = icalcomponent_get_summary(E);
        Events.emplace(Summary, E);
        const icaltimetype S = icalcomponent_get_dtstart(E);
        char Start[16];
        // Start is the date as YYYYMMDD: eight digits and the terminator in 16 bytes.
        std::snprintf(Start, sizeof Start, "%04d%02d%02d", S.year, S.month, S.day);
        icalproperty* P = icalcomponent_get_first_property(E, ICAL_RRULE_PROPERTY);
        // R is read only when P was found, and without P the string gets no rule part.
        icalrecurrencetype R{};
        if (P)
            R = icalproperty_get_rrule(P);
        // The rule text follows the start after a single space, for example 19801231 FREQ=YEARLY.
        Rules[Summary].insert(std::string(Start) + (P ? " " : "") +
                              (P ? icalrecurrencetype_as_string(&R) : ""));
    }
    using TSet = std::set<std::string>;
    // Only the forms calcurse reads as well: no BYYEARDAY, no BYSETPOS.
    EXPECT_EQ(Rules["День рождения: Високосная"],
              TSet({"19920229 FREQ=YEARLY;INTERVAL=4", "19930301 FREQ=YEARLY;INTERVAL=4",
                    "19940301 FREQ=YEARLY;INTERVAL=4", "19950301 FREQ=YEARLY;INTERVAL=4"}));
    // A 29 February birthday of 1992 becomes four events with INTERVAL=4, one per place in the
    // leap cycle. The leap years keep 29 February, and 1993 to 1995 start on 1 March. 31 December
    // needs one plain yearly rule.
    EXPECT_EQ(Rules["День рождения: Новогодняя"], TSet({"19801231 FREQ=YEARLY"}));
    // A monthly 29th is a monthly rule over every month but February, plus a yearly rule on
    // February's last day (BYMONTHDAY=-1, the 28th or 29th). The 30th works the same way.
    // Repeating tasks start in 2000, not in the stored 2022.
    EXPECT_EQ(Rules["Ежемесячно 29"],
              TSet({"20000129 FREQ=MONTHLY;BYMONTHDAY=29;BYMONTH=1,3,4,5,6,7,8,9,10,11,12",
                    "20000229 FREQ=YEARLY;BYMONTHDAY=-1;BYMONTH=2"}));
    EXPECT_EQ(Rules["Ежемесячно 30"],
              TSet({"20000130 FREQ=MONTHLY;BYMONTHDAY=30;BYMONTH=1,3,4,5,6,7,8,9,10,11,12",
                    "20000229 FREQ=YEARLY;BYMONTHDAY=-1;BYMONTH=2"}));
    // The 31st is every month's last day, so a single rule serves.
    EXPECT_EQ(Rules["Ежемесячно 31"], TSet({"20000131 FREQ=MONTHLY;BYMONTHDAY=-1"}));
    EXPECT_EQ(Rules["Ежемесячно 5"], TSet({"20000105 FREQ=MONTHLY"}));
    // Every second year counted from the stored year, from 2000 on.
    EXPECT_EQ(Rules["Раз в два года"], TSet({"20010610 FREQ=YEARLY;INTERVAL=2"}));
    // Every second year from 2020 on 29 February. The leap years keep the day (2000, 2004, ...)
    // and the even common years (2002, 2006, ...) take 1 March, each every 4 years.
    EXPECT_EQ(Rules["Раз в два года 29 февраля"],
              TSet({"20000229 FREQ=YEARLY;INTERVAL=4", "20020301 FREQ=YEARLY;INTERVAL=4"}));
    // Every third year from 2019 meets the four-year leap cycle again every 12 years: 2001, 2004
    // (a leap year, 29 February), 2007 and 2010. 2013 then repeats the kind of 2001.
    EXPECT_EQ(Rules["Раз в три года 29 февраля"],
              TSet({"20010301 FREQ=YEARLY;INTERVAL=12", "20040229 FREQ=YEARLY;INTERVAL=12",
                    "20070301 FREQ=YEARLY;INTERVAL=12", "20100301 FREQ=YEARLY;INTERVAL=12"}));
    // A birth year of 0 or ahead: from 1900 or 2000; a leap day 1900 lacks
    // starts in the next leap year.
    EXPECT_EQ(Rules["День рождения: Год 9999"],
              TSet({"20000229 FREQ=YEARLY;INTERVAL=4", "20010301 FREQ=YEARLY;INTERVAL=4",
                    "20020301 FREQ=YEARLY;INTERVAL=4", "20030301 FREQ=YEARLY;INTERVAL=4"}));
    // One-time tasks have no rule. Their start is the day the check finds them due, after any wrap
    // of the year.
    EXPECT_EQ(Rules["Один раз 2025"], TSet({"20250704"}));
    EXPECT_EQ(Rules["Один раз, год 2283"], TSet({"20270701"}));
    EXPECT_EQ(Rules["Один раз, год 1771"], TSet({"22350301"}));
    EXPECT_EQ(Rules["Один раз, год 9999"], TSet({"20630303"}));
    for (const auto& [Summary, Set] : Rules)
        for (const auto& R : Set)
            EXPECT_TRUE(R.find("BYYEARDAY") == std::string::npos &&
                        R.find("BYSETPOS") == std::string::npos)
                << Summary << ": " << R;

    // Birthdays are whole days; tasks floating local times at their hour.
    const icaltimetype B =
        icalcomponent_get_dtstart(Events.find("День рождения: Новогодняя")->second);
    // Birthdays are DATE values with no time of day.
    EXPECT_TRUE(B.is_date);
    const icaltimetype T = icalcomponent_get_dtstart(Events.find("Ежемесячно 31")->second);
    EXPECT_FALSE(T.is_date);
    // A floating time, with no zone and not UTC, so it reads as 23:59 wherever it is opened.
    EXPECT_EQ(T.zone, nullptr);
    EXPECT_FALSE(icaltime_is_utc(T));
    EXPECT_EQ(std::tie(T.year, T.month, T.day, T.hour, T.minute),
              std::make_tuple(2000, 1, 31, 23, 59));
    EXPECT_NE(Text.find("DTSTART:20000131T235900\r\n"), std::string::npos);
    // The description repeats the stored date, the time and the kind of repetition, since the
    // event's own start is moved to 2000.
    EXPECT_STREQ(icalcomponent_get_description(Events.find("Ежемесячно 31")->second),
                 "В Ежедневнике: 31.12.2022 23:59 (ежемесячно)");
    // No age, which would hold for one year only.
    const auto [First, End] = Events.equal_range("День рождения: Високосная");
    // Each of the four events of one birthday carries only the birth year.
    for (auto It = First; It != End; ++It)
        EXPECT_STREQ(icalcomponent_get_description(It->second), "Год рождения 1992");
    icalcomponent_free(Cal);
}

// Collects the UID lines and sorts them, so two exports compare whatever the order of their
// events. rfind at position 0 tests for the prefix.
std::vector<std::string> Uids(const std::string& Text) {
    std::vector<std::string> Out;
    std::istringstream In(Text);
    for (std::string L; std::getline(In, L);)
        if (L.rfind("UID:", 0) == 0)
            Out.push_back(L);
    std::sort(Out.begin(), Out.end());
    return Out;
}

TEST(ExchangeExport, UidsFollowTheRecordsNotTheirSlots) {
    TRecords Records = AgreementRecords();
    // The second argument of MakeIcs changes between calls (1000 and 2000 below) without changing
    // any UID.
    const std::string First = MakeIcs(Records, 1000).Text;
    // The same records give the same text byte for byte.
    EXPECT_EQ(MakeIcs(Records, 1000).Text, First);
    // The list window packs and moves records; their events stay the same.
    std::swap(Records.Birthdays[3], Records.Birthdays[200]);
    // Moves one birthday and one task to other slots, and the task's repeat entry moves with it.
    std::swap(Records.Tasks[4], Records.Tasks[300]);
    std::swap(Records.TaskRepeats[4], Records.TaskRepeats[300]);
    const auto Moved = Uids(MakeIcs(Records, 2000).Text);
    EXPECT_EQ(Moved, Uids(First));
    // The UIDs within one export are all distinct.
    EXPECT_EQ(std::set<std::string>(Moved.begin(), Moved.end()).size(), Moved.size());
    // Two equal records are two events with two UIDs.
    Records.Birthdays[201] = Records.Birthdays[200];
    // Slot 201 now holds a copy of Високосная, moved to slot 200. This adds four events with four
    // new UIDs.
    const auto Twice = Uids(MakeIcs(Records, 2000).Text);
    // (29 February takes four events: one per kind of year.)
    EXPECT_EQ(std::set<std::string>(Twice.begin(), Twice.end()).size(), Moved.size() + 4);
    // A changed record is another event.
    Records.Tasks[300].Hour = 13;
    // Changing the hour changes that task's UIDs, so the whole list differs.
    EXPECT_NE(Uids(MakeIcs(Records, 2000).Text), Moved);
}

TEST(ExchangeExport, OddDatesAndTimes) {
    const TRecords Records = AgreementRecords();
    std::string Text = MakeIcs(Records, 0).Text;
    // Unfolds the lines: each CRLF followed by a space is removed, joining the parts of a long
    // line.
    for (std::size_t P; (P = Text.find("\r\n ")) != std::string::npos;)
        Text.erase(P, 3); // unfolded
    // Each part is a fragment the unfolded text must contain. The 20000229 and 20030228 pair
    // belongs to Раз в три года 0 марта, stored as 2021. 2000 is 21 years earlier, a multiple of
    // 3, and 0 March there is February's last day.
    for (const char* Part : {
             // 30 February moves with the leap day: 1 March in leap years,
             // 2 March in the others; one rule per kind of year.
             "DTSTART;VALUE=DATE:19800301\r\nRRULE:FREQ=YEARLY;INTERVAL=4\r\n",
             "DTSTART;VALUE=DATE:19810302\r\nRRULE:FREQ=YEARLY;INTERVAL=4\r\n",
             // "0 March" is the last day of February.
             "DTSTART;VALUE=DATE:19800229\r\nRRULE:FREQ=YEARLY;INTERVAL=4\r\n",
             "DTSTART;VALUE=DATE:19810228\r\nRRULE:FREQ=YEARLY;INTERVAL=4\r\n",
             // 31 April is 1 May in every year.
             "DTSTART;VALUE=DATE:19800501\r\nRRULE:FREQ=YEARLY\r\n",
             // Day 366 of the year only leap years have.
             "DTSTART;VALUE=DATE:19961231\r\nRRULE:FREQ=YEARLY;INTERVAL=4\r\n",
             // Every third year from 2021 and before it: from 2000 on, twelve
             // years before the kinds of year repeat.
             // Tasks last a moment, so that no consumer stretches them.
             "DTSTART:20000229T060000\r\nDURATION:PT1M\r\nRRULE:FREQ=YEARLY;INTERVAL=12\r\n",
             "DTSTART:20030228T060000\r\nDURATION:PT1M\r\nRRULE:FREQ=YEARLY;INTERVAL=12\r\n",
             "DTSTART:20240214T060000\r\nDURATION:PT1M\r\nDESCRIPTION:В Ежедневнике: 45.01.2024 "
             "06:00 (один "
             "раз)\r\n",
             // No calendar holds 25:70; the task keeps its day.
             "DTSTART;VALUE=DATE:20250505\r\nDESCRIPTION:В Ежедневнике: 05.05.2025 25:70 (один "
             "раз)\r\n",
         })
        EXPECT_NE(Text.find(Part), std::string::npos) << Part;
}

// --- the program on folders ------------------------------------------------

// A record's bytes written out by hand, to check the files independently.
std::string HolyBytes(const std::string& Name, uint16_t Y, uint16_t M, uint16_t D) {
    // Builds a record of HolyDayRecordSize zero bytes. Byte 0 holds the name length and the name
    // follows from byte 1. Year, month and day sit as little-endian 16-bit values at offsets 128,
    // 130 and 132, so the name must fit in 127 bytes.
    std::string R(HolyDayRecordSize, '\0');
    R[0] = static_cast<char>(Name.size());
    R.replace(1, Name.size(), Name);
    const uint16_t V[] = {Y, M, D};
    for (int I = 0; I < 3; ++I) {
        // Low byte first: 1985 is 0x07C1, stored as C1 then 07.
        R[128 + 2 * I] = static_cast<char>(V[I] & 0xFF);
        R[129 + 2 * I] = static_cast<char>(V[I] >> 8);
    }
    return R;
}

// A fixture that calls RunExchange in this process on a planner folder inside a fresh temporary
// root. Everything is removed after each test.
class Exchange : public ::testing::Test {
protected:
    void SetUp() override {
        static int Serial = 0;
        Root = fs::temp_directory_path() /
               ("tempra-exchange-" + std::to_string(::getpid()) + "-" + std::to_string(++Serial));
        fs::remove_all(Root);
        Dir = Root / "planner";
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Root); }

    // The folder with the records as they stand, ".Old" copies included.
    void WriteFolder() {
        // WriteDataFolder writes the four data files. The .Old copies start equal to them, so
        // tests can check that a save keeps both sets alike.
        WriteDataFolder(Dir, Records.Birthdays, Records.Tasks, Records.BirthdayPictures,
                        Records.TaskRepeats);
        for (const char* N : {"HolyDay", "Job", "HolyDayGlyph", "JobRep"})
            fs::copy_file(Dir / (std::string(N) + ".Dat"), Dir / (std::string(N) + ".Old"),
                          fs::copy_options::overwrite_existing);
    }

    // Writes Bytes to Root/Name, overwriting any earlier file, and returns the path for the
    // command line.
    fs::path Vcf(const std::string& Bytes, const std::string& Name = "contacts.vcf") {
        const fs::path P = Root / Name;
        WriteAll(P, Bytes);
        return P;
    }

    int Run(const std::vector<std::string>& Args) {
        std::ostringstream O, E;
        // Dir is passed as the program's own folder, which is read when the arguments name no
        // folder.
        const int Code = RunExchange(Args, Dir, O, E);
        Out = O.str();
        Err = E.str();
        return Code;
    }

    TRecords Records;
    fs::path Root, Dir;
    std::string Out, Err;
};

// A contacts file that exercises the reader. It has a UTF-8 BOM and a quoted-printable 2.1 name
// continued by a soft line break, an = at the line's end. It has a folded 3.0 name, where CRLF
// plus one space is removed, leaving " Сергеевна". It also has basic and extended dates, a
// year-less date, an impossible day, a card without BDAY, a date with a time, a record already in
// the list and an unreadable date.
const std::string PhoneExport =
    "\xEF\xBB\xBF"
    "BEGIN:VCARD\r\nVERSION:2.1\r\n"
    "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D0=98=D0=B2=D0=B0=D0=BD "
    "=D0=9F=D0=B5=D1=82=D1=80=\r\n"
    "=D0=BE=D0=B2\r\nBDAY:1985-03-15\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Анна\r\n  Сергеевна\r\nBDAY:19840114\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Дед Мороз\r\nBDAY:--12-31\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Тридцатое февраля\r\nBDAY:1990-02-30\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Без дня рождения\r\nTEL:123\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Високосный\r\nBDAY:2000-02-29T00:00:00\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Уже есть\r\nBDAY:1970-05-05\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Непонятно\r\nBDAY:весной\r\nEND:VCARD\r\n"
    // Without a birthday a card is only counted, whatever else is wrong with it.
    "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=KOI8-R:\xE9\xD7\xC1\xCE\r\nEND:VCARD\r\n";

TEST_F(Exchange, ImportWritesTheNewRecordsIntoFreeSlots) {
    // Slots 0, 1, 2 and 5 count as taken, since both a name without a date and a date without a
    // name occupy a slot. New records fill slots 3, 4, 6 and 7 in card order.
    Records.Birthdays[0] = {"Уже есть", 1970, 5, 5};
    Records.Birthdays[1] = {"Имя без даты", 0, 0, 0}; // in the list: not free
    Records.Birthdays[2] = {"", 1999, 4, 4};          // shown by the check: not free
    Records.Birthdays[5] = {"Тоже есть", 1960, 1, 2};
    // Slot 3's stale picture is replaced: after the import every picture line is None.
    Records.BirthdayPictures[3] = "Heart"; // a stale picture of a free slot
    Records.Tasks[7] = {"Дело", 0, 2024, 1, 1, 1, 1};
    WriteFolder();
    const std::string JobBefore = ReadAll(Dir / "Job.Dat");
    const std::string RepBefore = ReadAll(Dir / "JobRep.Dat");

    ASSERT_EQ(Run({"import-vcard", Vcf(PhoneExport).string(), Dir.string()}), 0) << Err;
    EXPECT_EQ(Err, "");
    // Cards are numbered from 1 over the whole file. Card 4 is the impossible 30 February and card
    // 8 the unreadable date, and two cards carry no birthday at all.
    EXPECT_EQ(Out, "добавлено: Иван Петров, 15.03.1985\n"
                   "добавлено: Анна Сергеевна, 14.01.1984\n"
                   "добавлено: Дед Мороз, 31.12, год неизвестен\n"
                   "пропущено, карточка 4, невозможная дата 30.02.1990: Тридцатое февраля\n"
                   "добавлено: Високосный, 29.02.2000\n"
                   "пропущено, уже в списке: Уже есть, 05.05.1970\n"
                   "пропущено, карточка 8, дата рождения \"весной\" не распознана: Непонятно\n"
                   "Добавлено: 4. Пропущено: уже в списке - 1, без года - 0, с ошибкой - 2. "
                   "Карточек без дня рождения: 2.\n");

    std::string Holy, Glyph;
    // Builds the expected birthday file slot by slot from records encoded independently. The
    // year-less card is stored with year 0.
    for (std::size_t I = 0; I < SlotCount; ++I) {
        switch (I) {
        case 0:
            Holy += HolyBytes("Уже есть", 1970, 5, 5);
            break;
        case 1:
            Holy += HolyBytes("Имя без даты", 0, 0, 0);
            break;
        case 2:
            Holy += HolyBytes("", 1999, 4, 4);
            break;
        case 3:
            Holy += HolyBytes("Иван Петров", 1985, 3, 15);
            break;
        case 4:
            Holy += HolyBytes("Анна Сергеевна", 1984, 1, 14);
            break;
        case 5:
            Holy += HolyBytes("Тоже есть", 1960, 1, 2);
            break;
        case 6:
            Holy += HolyBytes("Дед Мороз", 0, 12, 31);
            break;
        case 7:
            Holy += HolyBytes("Високосный", 2000, 2, 29);
            break;
        default:
            Holy += HolyBytes("", 0, 0, 0);
        }
        Glyph += "None\r\n";
    }
    EXPECT_TRUE(ReadAll(Dir / "HolyDay.Dat") == Holy);
    EXPECT_EQ(ReadAll(Dir / "HolyDayGlyph.Dat"), Glyph);
    // Only the birthday and picture files change, and the task files keep their bytes.
    EXPECT_TRUE(ReadAll(Dir / "Job.Dat") == JobBefore);
    EXPECT_EQ(ReadAll(Dir / "JobRep.Dat"), RepBefore);
    // The .Old copies end equal to the new .Dat files.
    for (const char* N : {"HolyDay", "Job", "HolyDayGlyph", "JobRep"})
        EXPECT_TRUE(ReadAll(Dir / (std::string(N) + ".Old")) ==
                    ReadAll(Dir / (std::string(N) + ".Dat")))
            << N;

    // A second import of the same file finds every card standing.
    ASSERT_EQ(Run({"import-vcard", (Root / "contacts.vcf").string(), Dir.string()}), 0) << Err;
    // All five cards that could be added now count as standing (the four new ones plus Уже есть),
    // and the file stays the same byte for byte.
    EXPECT_NE(Out.find("Добавлено: 0. Пропущено: уже в списке - 5,"), std::string::npos) << Out;
    EXPECT_TRUE(ReadAll(Dir / "HolyDay.Dat") == Holy);
}

TEST_F(Exchange, YearOptionAppleYearlessDatesAndLongNames) {
    WriteFolder();
    // Two names of 64 two-byte letters after "a" that differ only at their
    // end: neither fits the record's 127 bytes, and they are two people.
    std::string Long;
    // Long is 63 two-byte letters, so each full name is 1 + 63 × 2 + 2 = 129 bytes, over the
    // record's 127.
    for (int I = 0; I < 63; ++I)
        Long += "Ж";
    const std::string Cards =
        "BEGIN:VCARD\nFN:Дед Мороз\nBDAY:--1231\nEND:VCARD\n"
        "BEGIN:VCARD\nFN:Високосный\nBDAY:--02-29\nEND:VCARD\n"
        "BEGIN:VCARD\nFN:a" +
        Long +
        "Я\nBDAY:20010101\nEND:VCARD\n"
        "BEGIN:VCARD\nFN:a" +
        Long +
        "Ю\nBDAY:20010101\nEND:VCARD\n"
        // iPhone's year-less birthday takes the year of --year, not 1604.
        "BEGIN:VCARD\nVERSION:3.0\nFN:Оля\nBDAY;X-APPLE-OMIT-YEAR=1604:1604-05-12\nEND:VCARD\n"
        "BEGIN:VCARD\nVERSION:4.0\nFN:С часом\nBDAY:--0415T0800\nEND:VCARD\n"
        "BEGIN:VCARD\nVERSION:4.0\nFN:Только год\nBDAY:1985\nEND:VCARD\n"
        "BEGIN:VCARD\nVERSION:4.0\nFN:Без дня\nBDAY:1985-03\nEND:VCARD\n";
    // --year 2023 dates the year-less cards. 31 December becomes 31.12.2023, while 29 February,
    // absent in 2023, is impossible. A year alone, or a year and month alone, is refused with a
    // message naming what is missing.
    ASSERT_EQ(Run({"import-vcard", "--year", "2023", Vcf(Cards).string(), Dir.string()}), 0) << Err;
    for (const char* Line : {
             "добавлено: Дед Мороз, 31.12.2023\n",
             "невозможная дата 29.02.2023",
             "добавлено: Оля, 12.05.2023\n",
             "добавлено: С часом, 15.04.2023\n",
             "карточка 7, в дате рождения \"1985\" нет месяца и дня: Только год\n",
             "карточка 8, в дате рождения \"1985-03\" нет дня: Без дня\n",
             "Добавлено: 5.",
         })
        EXPECT_NE(Out.find(Line), std::string::npos) << Line << "\n" << Out;
    const std::string Holy = ReadAll(Dir / "HolyDay.Dat");
    // Slot 0 holds Дед Мороз with year 2023. The long names follow in slots 1 and 2, and Оля is in
    // slot 3.
    EXPECT_TRUE(Holy.substr(0, HolyDayRecordSize) == HolyBytes("Дед Мороз", 2023, 12, 31));
    // The long names: cut at a whole letter, each with its own mark.
    std::string Names[2];
    for (int K = 0; K < 2; ++K) {
        const std::string R = Holy.substr((K + 1) * HolyDayRecordSize, HolyDayRecordSize);
        // The stored name is as many bytes after byte 0 as byte 0 says.
        Names[K] = R.substr(1, static_cast<unsigned char>(R[0]));
        EXPECT_LE(Names[K].size(), 127u);
        // Each name starts with a, 58 whole Ж (116 bytes) and an ellipsis (3 bytes), 120 bytes so
        // far. What follows must still tell the two apart, as checked below.
        EXPECT_EQ(Names[K].rfind("a" + Long.substr(0, 116) + "…", 0), 0u) << Names[K];
        // The bytes from offset 128 on, the date fields and the padding after them, must match a
        // record dated 2001-01-01.
        EXPECT_TRUE(R.substr(128) == HolyBytes("", 2001, 1, 1).substr(128));
    }
    EXPECT_NE(Names[0], Names[1]);
    EXPECT_TRUE(Holy.substr(3 * HolyDayRecordSize, HolyDayRecordSize) ==
                HolyBytes("Оля", 2023, 5, 12));

    // A second import finds every one of them standing, the long names too.
    ASSERT_EQ(
        Run({"import-vcard", "--year", "2023", (Root / "contacts.vcf").string(), Dir.string()}), 0)
        << Err;
    EXPECT_NE(Out.find("Добавлено: 0. Пропущено: уже в списке - 5,"), std::string::npos) << Out;
    EXPECT_TRUE(ReadAll(Dir / "HolyDay.Dat") == Holy);

    // A year of 0 is rejected with exit 2 and a message naming --year.
    EXPECT_EQ(Run({"import-vcard", "--year=0", Vcf(Cards).string(), Dir.string()}), 2);
    EXPECT_NE(Err.find("--year"), std::string::npos) << Err;
}

TEST_F(Exchange, UnicodeAndWesternExportsImportWhole) {
    WriteFolder();
    // The same two cards as old macOS (UTF-16 little-endian), a big-endian
    // UTF-16 file and a Western 2.1 export would give them.
    const std::u16string Cards = u"BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jürgen Müller\r\n"
                                 u"BDAY:1970-01-01\r\nEND:VCARD\r\n"
                                 u"BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Анна Петрова\r\n"
                                 u"BDAY:1980-02-03\r\nEND:VCARD\r\n";
    // Each round writes the same cards as UTF-16 with a BOM. It is little-endian (FF FE, low byte
    // first) or big-endian (FE FF, high byte first), and every character here is one code unit.
    for (const bool Big : {false, true}) {
        std::string Bytes = Big ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t U : Cards) {
            const char Hi = static_cast<char>(U >> 8), Lo = static_cast<char>(U & 0xFF);
            Bytes += Big ? Hi : Lo;
            Bytes += Big ? Lo : Hi;
        }
        // A dry run, so the folder stays empty between rounds and both rounds report two
        // additions.
        ASSERT_EQ(Run({"import-vcard", "--dry-run", Vcf(Bytes).string(), Dir.string()}), 0) << Err;
        EXPECT_NE(Out.find("будет добавлено: Jürgen Müller, 01.01.1970\nбудет добавлено: Анна "
                           "Петрова, 03.02.1980\nБудет добавлено: 2."),
                  std::string::npos)
            << Out;
    }
}

// A card's name and date are shown, never obeyed: a right-to-left override
// could make one name read as another (the reader already drops escapes).
TEST_F(Exchange, ImportShowsControlsInNamesAndDatesAsVisibleMarks) {
    WriteFolder();
    // Card 1 holds U+202E, card 2 ESC [31m and U+2066, and card 3 a date starting with U+202B. The
    // last literal is split so the hex escape ends before 2001.
    const std::string Cards = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ева "
                              "\xE2\x80\xAEвонавИ\r\nBDAY:1980-02-03\r\nEND:VCARD\r\n"
                              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\x1B[31mRed\xE2\x81\xA6\r\nBDAY:"
                              "1990-01-01\r\nEND:VCARD\r\n"
                              "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Later\r\nBDAY:\xE2\x80\xAB"
                              "2001\r\nEND:VCARD\r\n";
    for (const bool DryRun : {true, false}) {
        std::vector<std::string> Args = {"import-vcard", Vcf(Cards).string(), Dir.string()};
        // The first round passes --dry-run after the command. Its lines say будет добавлено, which
        // still contains the text searched for.
        if (DryRun)
            Args.insert(Args.begin() + 1, "--dry-run");
        ASSERT_EQ(Run(Args), 0) << Err;
        EXPECT_NE(Out.find("добавлено: Ева \xEF\xBF\xBDвонавИ, 03.02.1980\n"), std::string::npos)
            << Out;
        // ESC is removed and the rest shows as text, while the isolate becomes U+FFFD.
        EXPECT_NE(Out.find("добавлено: [31mRed\xEF\xBF\xBD, 01.01.1990\n"), std::string::npos)
            << Out;
        // The unreadable date is quoted, with its control shown as U+FFFD.
        EXPECT_NE(Out.find("\"\xEF\xBF\xBD"
                           "2001\""),
                  std::string::npos)
            << Out;
        for (const char* Control : {"\xE2\x80\xAE", "\xE2\x81\xA6", "\xE2\x80\xAB", "\x1B"})
            EXPECT_EQ(Out.find(Control), std::string::npos) << Out;
    }
}

TEST_F(Exchange, AFullListWritesNothingAndSaysHowManyFit) {
    // Every slot but 17 is filled, which leaves room for one record.
    for (std::size_t I = 0; I < SlotCount; ++I)
        if (I != 17)
            Records.Birthdays[I] = {"Человек " + std::to_string(I), 1980, 1, 1};
    WriteFolder();
    const auto Before = FolderSnapshot(Dir);
    // Three cards are new and one matches Человек 3 exactly, so 3 records need room and 1 fits.
    // The import must then write nothing at all.
    const std::string Cards = "BEGIN:VCARD\nFN:Один\nBDAY:19900101\nEND:VCARD\n"
                              "BEGIN:VCARD\nFN:Два\nBDAY:19900102\nEND:VCARD\n"
                              "BEGIN:VCARD\nFN:Человек 3\nBDAY:19800101\nEND:VCARD\n"
                              "BEGIN:VCARD\nFN:Три\nBDAY:19900103\nEND:VCARD\n";
    EXPECT_EQ(Run({"import-vcard", Vcf(Cards).string(), Dir.string()}), 2);
    EXPECT_EQ(Out, "");
    EXPECT_EQ(Err, "tempra-exchange: " + (Dir / "HolyDay.Dat").string() +
                       ": в списке дней рождения не хватает места: поместится 1 из 3 новых "
                       "записей; ничего не записано\n");
    // The lock file is removed before comparing, so the snapshot compares only what was there
    // before.
    fs::remove(Dir / FolderLockName);
    EXPECT_EQ(FolderSnapshot(Dir), Before);
}

TEST_F(Exchange, AFolderHeldByThePlannerWritesNothing) {
    WriteFolder();
    // Takes an exclusive flock on the folder's lock file for the test. LOCK_NB makes the call fail
    // at once instead of waiting.
    const int Held = ::open((Dir / FolderLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(Held, 0);
    ASSERT_EQ(::flock(Held, LOCK_EX | LOCK_NB), 0);
    const auto Before = FolderSnapshot(Dir);
    // An import while the lock is held exits 2, naming the lock file.
    EXPECT_EQ(Run({"import-vcard", Vcf(PhoneExport).string(), Dir.string()}), 2);
    EXPECT_EQ(Out, "");
    EXPECT_EQ(Err, "tempra-exchange: " + (Dir / FolderLockName).string() +
                       ": папку занял Ежедневник (или другая программа); закройте его и "
                       "повторите, ничего не записано\n");
    EXPECT_EQ(FolderSnapshot(Dir), Before);
    // Reading is never refused: a dry run and an export still work.
    EXPECT_EQ(Run({"import-vcard", "--dry-run", (Root / "contacts.vcf").string(), Dir.string()}), 0)
        << Err;
    EXPECT_EQ(Run({"export-ics", (Root / "out.ics").string(), Dir.string()}), 0) << Err;
    EXPECT_EQ(FolderSnapshot(Dir), Before);
    ::close(Held);
    // Once the descriptor is closed the lock is free, and the same import succeeds.
    EXPECT_EQ(Run({"import-vcard", (Root / "contacts.vcf").string(), Dir.string()}), 0) << Err;
}

// An updated export of the same address book: a person whose date was
// corrected stays one person. The change is named on its own line, and only
// --update writes it, into the record's own slot under its own picture.
TEST_F(Exchange, AChangedDateIsNamedAndOnlyUpdateWritesItInPlace) {
    // Иван's card corrects his day, and Дед Мороз's card has no year. Двойник stands twice, so a
    // card with a different date cannot pick either record. The two Новая cards disagree, and the
    // second meets the record the first one adds.
    Records.Birthdays[4] = {"Иван Петров", 1985, 3, 15};
    Records.BirthdayPictures[4] = "Heart";
    Records.Birthdays[7] = {"Дед Мороз", 1950, 12, 31};
    Records.Birthdays[9] = {"Двойник", 1970, 1, 1};
    Records.Birthdays[11] = {"Двойник", 1971, 1, 1};
    WriteFolder();
    const std::string Export =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Иван Петров\r\nBDAY:1985-03-16\r\nEND:VCARD\r\n"
        // The year --year gives a year-less card never counts as a change.
        "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Дед Мороз\r\nBDAY:--12-31\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Двойник\r\nBDAY:1972-01-01\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Новая\r\nBDAY:2001-02-03\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Новая\r\nBDAY:2001-02-04\r\nEND:VCARD\r\n";
    const fs::path Contacts = Vcf(Export);

    // With --year 2000 the year-less card still matches Дед Мороз of 1950. Without --update only
    // the new Новая is written.
    ASSERT_EQ(Run({"import-vcard", "--year", "2000", Contacts.string(), Dir.string()}), 0) << Err;
    EXPECT_EQ(Out, "дата изменилась, не добавлено: Иван Петров, в списке 15.03.1985, в карточке "
                   "16.03.1985 (заменить дату в списке: --update)\n"
                   "пропущено, уже в списке: Дед Мороз, 31.12.2000\n"
                   "дата изменилась, не добавлено: Двойник, в списке 01.01.1970, в карточке "
                   "01.01.1972 (имя стоит в списке не один раз, дата не изменена)\n"
                   "добавлено: Новая, 03.02.2001\n"
                   "дата изменилась, не добавлено: Новая, в списке 03.02.2001, в карточке "
                   "04.02.2001 (дату этой записи задаёт карточка 4, дата не изменена)\n"
                   "Добавлено: 1. Пропущено: уже в списке - 1, с другой датой - 3, без года - 0, "
                   "с ошибкой - 0.\n");
    TRecords Seen;
    // OpenPlannerFolder derives the data files from a program path in the folder. Reading them
    // shows slot 4 unchanged and no second Иван.
    ReadDataFiles(OpenPlannerFolder((Dir / "Tempra").string()).Files, Seen);
    EXPECT_EQ(Seen.Birthdays[4], (TBirthday{"Иван Петров", 1985, 3, 15}));
    int Ivans = 0;
    for (const auto& H : Seen.Birthdays)
        Ivans += H.Name == "Иван Петров";
    EXPECT_EQ(Ivans, 1) << "the person was added a second time";

    // A dry run names the change and writes nothing.
    const auto Before = FolderSnapshot(Dir);
    // A dry run with --update reports the one change it would make and writes nothing.
    ASSERT_EQ(Run({"import-vcard", "--dry-run", "--update", Contacts.string(), Dir.string()}), 0)
        << Err;
    EXPECT_NE(Out.find("будет изменена дата: Иван Петров, 15.03.1985 -> 16.03.1985\n"),
              std::string::npos)
        << Out;
    EXPECT_NE(Out.find("Будет добавлено: 0. Будет изменено дат: 1. Пропущено:"), std::string::npos)
        << Out;
    EXPECT_EQ(FolderSnapshot(Dir), Before);

    ASSERT_EQ(Run({"import-vcard", "--update", Contacts.string(), Dir.string()}), 0) << Err;
    EXPECT_NE(Out.find("изменена дата: Иван Петров, 15.03.1985 -> 16.03.1985\n"), std::string::npos)
        << Out;
    // Without --year the year-less card finds its person standing.
    EXPECT_NE(Out.find("пропущено, уже в списке: Дед Мороз, 31.12\n"), std::string::npos) << Out;
    // Already standing are Дед Мороз and the first Новая. With other dates are Двойник and the
    // second Новая, and neither is changed.
    EXPECT_NE(Out.find("Добавлено: 0. Изменено дат: 1. Пропущено: уже в списке - 2, с другой "
                       "датой - 2, без года - 0,"),
              std::string::npos)
        << Out;
    Seen = TRecords();
    ReadDataFiles(OpenPlannerFolder((Dir / "Tempra").string()).Files, Seen);
    // The expected records are the originals with slot 4's day changed, plus Новая in slot 0, the
    // first free one, with picture None.
    TRecords Expected = Records;
    Expected.Birthdays[4].Day = 16;
    Expected.Birthdays[0] = {"Новая", 2001, 2, 3};
    Expected.BirthdayPictures[0] = "None";
    EXPECT_EQ(Seen, Expected) << "only the date of the record in its slot changes";
    EXPECT_EQ(Seen.BirthdayPictures[4], "Heart");

    // The export again: everything stands now.
    ASSERT_EQ(Run({"import-vcard", "--update", Contacts.string(), Dir.string()}), 0) << Err;
    // After the update Иван matches, so a third run changes nothing.
    EXPECT_NE(Out.find("пропущено, уже в списке: Иван Петров, 16.03.1985\n"), std::string::npos)
        << Out;
    EXPECT_EQ(Out.find("изменена дата: "), std::string::npos) << Out;
    Seen = TRecords();
    ReadDataFiles(OpenPlannerFolder((Dir / "Tempra").string()).Files, Seen);
    EXPECT_EQ(Seen, Expected);
}

// An old phone writes N alone: the name keeps every part.
TEST_F(Exchange, ACardWithoutFnKeepsEveryPartOfTheName) {
    WriteFolder();
    // With N alone the parts family;given;additional come out as given, additional, family.
    ASSERT_EQ(Run({"import-vcard",
                   Vcf("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Петров;Иван;Сергеевич;;\r\n"
                       "BDAY:1985-03-15\r\nEND:VCARD\r\n")
                       .string(),
                   Dir.string()}),
              0)
        << Err;
    EXPECT_EQ(Out.rfind("добавлено: Иван Сергеевич Петров, 15.03.1985\n", 0), 0u) << Out;
    TRecords Seen;
    ReadDataFiles(OpenPlannerFolder((Dir / "Tempra").string()).Files, Seen);
    EXPECT_EQ(Seen.Birthdays[0].Name, "Иван Сергеевич Петров");
}

TEST_F(Exchange, DryRunWritesNothing) {
    WriteFolder();
    const auto Before = FolderSnapshot(Dir);
    // The contacts file may have any name, not only one of the code page.
    const fs::path Contacts = Root / "контакты müller 😀.vcf";
    WriteAll(Contacts, PhoneExport);
    // The file name mixes Cyrillic, accented Latin and an emoji. --dry-run comes after the file
    // argument, so options may follow the positional ones.
    ASSERT_EQ(Run({"import-vcard", Contacts.string(), "--dry-run", Dir.string()}), 0) << Err;
    EXPECT_NE(Out.find("будет добавлено: Иван Петров, 15.03.1985\n"), std::string::npos) << Out;
    // The folder is empty, so five would be added (Уже есть is new here too). Two cards have
    // errors and two carry no birthday.
    EXPECT_NE(Out.find("Будет добавлено: 5. Пропущено: уже в списке - 0, без года - 0, с ошибкой "
                       "- 2. Карточек без дня рождения: 2. Пробный прогон: ничего не записано.\n"),
              std::string::npos)
        << Out;
    EXPECT_EQ(FolderSnapshot(Dir), Before);
}

TEST_F(Exchange, ErrorsNameTheFileAndWriteNothing) {
    WriteFolder();
    const auto Before = FolderSnapshot(Dir);
    // The cases are a missing vCard, a folder given as the vCard and a missing planner folder.
    // Then come files with no card, an export into a missing folder, a folder without data files,
    // and an output path on a planner file. The rest are argument errors. Each must exit 2, print
    // nothing on stdout and write one line containing Says.
    struct {
        std::vector<std::string> Args;
        std::string Says;
    } const Cases[] = {
        {{"import-vcard", (Root / "missing.vcf").string(), Dir.string()}, "missing.vcf: "},
        {{"import-vcard", Root.string(), Dir.string()}, ": это не обычный файл"},
        {{"import-vcard", Vcf(PhoneExport).string(), (Root / "nowhere").string()}, "nowhere: "},
        // No card at all: a CSV export or an empty file given by mistake.
        {{"import-vcard", Vcf("Name,Birthday\nАнна,1990-01-02\n", "people.csv").string(),
          Dir.string()},
         "people.csv: в файле нет ни одной карточки vCard"},
        {{"import-vcard", Vcf("", "empty.vcf").string(), Dir.string()},
         "empty.vcf: в файле нет ни одной карточки vCard"},
        {{"export-ics", (Root / "nowhere" / "x.ics").string(), Dir.string()}, "x.ics"},
        {{"export-ics", (Root / "x.ics").string(), Root.string()}, "HolyDay.Dat"},
        {{"export-ics", (Dir / "Job.Old").string(), Dir.string()}, "Job.Old: это файл Ежедневника"},
        {{}, "не задана команда"},
        {{"import"}, "неизвестная команда"},
        {{"export-ics"}, "не задан файл"},
        {{"export-ics", "a", "b", "c"}, "лишний параметр \"c\""},
        {{"export-ics", "--dry-run", "a"}, "неизвестный ключ \"--dry-run\""},
        {{"import-vcard", "a", "--year"}, "не задан год"},
        {{"import-vcard", "a", "--year", "20x4"}, "--year"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Says);
        EXPECT_EQ(Run(C.Args), 2);
        EXPECT_EQ(Out, "");
        EXPECT_NE(Err.find(C.Says), std::string::npos) << Err;
        // Counting newlines gives exactly 1, so the error is a single line.
        EXPECT_EQ(std::count(Err.begin(), Err.end(), '\n'), 1) << Err;
    }
    EXPECT_EQ(FolderSnapshot(Dir), Before);
    // No failed export leaves x.ics behind.
    EXPECT_FALSE(fs::exists(Root / "x.ics"));

    // A missing data file is reported, not made up.
    fs::remove(Dir / "JobRep.Dat");
    // An import needs every data file, even the task repeat file it does not change, and never
    // creates a missing one.
    EXPECT_EQ(Run({"import-vcard", Vcf(PhoneExport).string(), Dir.string()}), 2);
    EXPECT_NE(Err.find("JobRep.Dat"), std::string::npos) << Err;
    EXPECT_FALSE(fs::exists(Dir / "JobRep.Dat"));
}

TEST_F(Exchange, ExportWritesTheCalendarAndTheDefaultFolderIsTheProgramsOwn) {
    Records = AgreementRecords();
    WriteFolder();
    const auto Before = FolderSnapshot(Dir);
    const fs::path Ics = Root / "out.ics";
    // With no folder argument, the export reads Dir, passed as the program's own folder.
    ASSERT_EQ(Run({"export-ics", Ics.string()}), 0) << Err;
    // The records left out are named on the error stream; the rest is written.
    EXPECT_EQ(Out,
              "Записано в " + Ics.string() + ": дней рождения - 15, дел - 27. Не выгружено: 5.\n");
    // One stderr line per record left out, in the order MakeIcs lists them, while stdout gets only
    // the summary.
    EXPECT_EQ(Err,
              "tempra-exchange: не выгружено: Месяц 13: дата 01.13.1980 никогда не наступает\n"
              "tempra-exchange: не выгружено: (без имени): дата 01.06.1990, запись без имени "
              "Ежедневник не показывает\n"
              "tempra-exchange: не выгружено: Ежемесячно, день 0: дата 00.05.2024 06:00 никогда "
              "не наступает\n"
              "tempra-exchange: не выгружено: Ежегодно 0 января: дата 00.01.2020 06:00 никогда не "
              "наступает\n"
              "tempra-exchange: не выгружено: (без имени): дата 02.06.2020 09:00, запись без "
              "имени Ежедневник не показывает\n");
    const std::string Text = ReadAll(Ics);
    EXPECT_EQ(Text.rfind("BEGIN:VCALENDAR\r\n", 0), 0u);
    EXPECT_NE(Text.find("RRULE:FREQ=YEARLY;INTERVAL=4\r\n"), std::string::npos);
    EXPECT_EQ(FolderSnapshot(Dir), Before);

    // The program itself, without a folder, takes the one it stands in.
    fs::copy_file(TEMPRA_EXCHANGE, Dir / "tempra-exchange");
    // The built program, copied into Dir and run without a folder, must export the same UIDs as
    // the run inside this process.
    const std::string Cmd = (Dir / "tempra-exchange").string() + " export-ics " +
                            (Root / "own.ics").string() + " >/dev/null 2>&1";
    const int Status = std::system(Cmd.c_str());
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
    EXPECT_EQ(Uids(ReadAll(Root / "own.ics")), Uids(Text));
}

// The calendar never lands on the planner's own files, however the path is
// spelt: not on the lock (a window beside an import would follow), the
// journal, a save's temporary name or a file of the set.
TEST_F(Exchange, ExportRefusesEveryFileOfThePlannerWhateverTheSpelling) {
    WriteFolder();
    fs::create_directories(Root / "elsewhere");
    // lock-link.ics points at the lock file, and planner-link is the whole folder under another
    // path.
    fs::create_symlink(Dir / "Tempra.lock", Root / "lock-link.ics");
    fs::create_symlink(Dir, Root / "planner-link");
    // The lock file is only opened, not flocked, and kept open so its link count can be checked
    // afterwards.
    const int Held = ::open((Dir / FolderLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(Held, 0);
    const auto Before = FolderSnapshot(Dir);
    // Up reaches the folder through elsewhere/.., a spelling that differs as text.
    const std::string Up = (Root / "elsewhere" / ".." / "planner").string();
    const struct {
        fs::path Out;
        const char* Own;
    } Cases[] = {
        {Dir / "Tempra.lock", "Tempra.lock"},
        {Up + "/Tempra.lock", "Tempra.lock"},
        {Root / "lock-link.ics", "Tempra.lock"},
        {Root / "planner-link" / "Tempra.lock", "Tempra.lock"},
        {Dir / "Tempra.journal", "Tempra.journal"},
        {Dir / "Tempra.journal.~12-3", "Tempra.journal"},
        {Dir / "HolyDay.Dat.~12-3", "HolyDay.Dat"},
        {Up + "/JobRep.Old", "JobRep.Old"},
        {Root / "planner-link" / "HolyDayGlyph.Dat", "HolyDayGlyph.Dat"},
        {Dir / "Tempra_121207.ini", "Tempra_121207.ini"},
    };
    // Each spelling must be refused, naming the planner file it resolves to, and the folder must
    // stay unchanged. Names ending in .~12-3 count as the named file's temporaries.
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Out.string());
        EXPECT_EQ(Run({"export-ics", C.Out.string(), Dir.string()}), 2);
        EXPECT_NE(Err.find(std::string(C.Own) + ": это файл Ежедневника"), std::string::npos)
            << Err;
        EXPECT_EQ(FolderSnapshot(Dir), Before);
    }
    struct stat St {};
    // Had the export replaced the lock by renaming a new file over its path, the held inode would
    // have lost its name, and st_nlink would read 0.
    ASSERT_EQ(::fstat(Held, &St), 0);
    EXPECT_EQ(St.st_nlink, 1u) << "the lock held is still the folder's lock";
    ::close(Held);
    // Names that only look alike are the user's to use.
    EXPECT_EQ(Run({"export-ics", (Dir / "HolyDay.Dat.ics").string(), Dir.string()}), 0) << Err;
}

// Runs Export in a child process that sees Dir also at Mount, through a
// bind mount in a mount namespace of its own (a user namespace as well when
// not root). Returns the exit code, or nullopt when no namespace can be had.
std::optional<int> ExportThroughBindMount(const fs::path& Dir, const fs::path& Mount,
                                          const fs::path& Out) {
    // The pipe carries one byte from the child to the parent: y once the mount stands, n when it
    // cannot be made.
    fs::create_directories(Mount);
    int Ready[2];
    if (::pipe(Ready) != 0)
        return std::nullopt;
    const uid_t Uid = ::getuid();
    const gid_t Gid = ::getgid();
    const pid_t Pid = ::fork();
    if (Pid == 0) {
        ::close(Ready[0]);
        auto Say = [&](char C) { (void)!::write(Ready[1], &C, 1); };
        // Root needs only a new mount namespace. Any other user first takes a user namespace,
        // inside which it may mount.
        const int Flags = Uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
        if (::unshare(Flags) != 0) {
            Say('n');
            ::_exit(0);
        }
        if (Uid != 0) {
            // In the new user namespace setgroups must be set to deny before an unprivileged
            // process may write gid_map. Both maps send the caller's own ids to themselves.
            auto Put = [](const char* File, const std::string& Text) {
                std::ofstream(File) << Text;
            };
            Put("/proc/self/setgroups", "deny");
            Put("/proc/self/uid_map", std::to_string(Uid) + " " + std::to_string(Uid) + " 1");
            Put("/proc/self/gid_map", std::to_string(Gid) + " " + std::to_string(Gid) + " 1");
        }
        // Making / recursively private keeps the bind mount from spreading back into the parent's
        // namespace.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(Dir.c_str(), Mount.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            Say('n');
            ::_exit(0);
        }
        Say('y');
        std::ostringstream O, E;
        // The output path lies under Mount, the same folder under a second name, while the folder
        // argument is Dir.
        const int Code = RunExchange({"export-ics", Out.string(), Dir.string()}, Dir, O, E);
        // Only stderr is passed on. _exit then ends the child without running the exit handlers it
        // inherited from the test process.
        std::fputs(E.str().c_str(), stderr);
        ::_exit(Code);
    }
    ::close(Ready[1]);
    char C = 'n';
    // If the child exits before writing, read sees end of file and returns 0, because the parent
    // closed its own write end. Said is then false.
    const bool Said = ::read(Ready[0], &C, 1) == 1;
    ::close(Ready[0]);
    int Status = 0;
    ::waitpid(Pid, &Status, 0);
    // The child is reaped either way, and nullopt tells the caller the namespace could not be set
    // up here.
    if (!Said || C != 'y')
        return std::nullopt;
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

// Every file of the folder, however it is named, is no calendar: the
// programs, the help, a damaged copy, the launcher's settings, the lock and
// the temporaries, through "..", "//", a linked folder, a link, a hard link
// and a second mount of the folder, and a data file's link target. In the
// folder only a new ".ics" is written.
TEST_F(Exchange, ExportWritesNoFileOfTheFolderByAnyName) {
    WriteFolder();
    const fs::path Synced = Root / "synced";
    fs::create_directories(Synced);
    // Job.Old is moved out of the folder and linked back, so its real file lies in synced.
    fs::rename(Dir / "Job.Old", Synced / "Job.Old");
    fs::create_symlink(Synced / "Job.Old", Dir / "Job.Old");
    fs::create_directories(Dir / "help");
    // Every extra file gets its own contents, so any overwrite shows in the snapshot.
    for (const char* Name :
         {"Tempra", "Edit_Tempra", "Setupnote", "tempra-exchange", "help/Tempra_121207.lhp",
          "help/data.txt", "HolyDay.Old.damaged", "Edit_Tempra.Ini", "Tempra.lock", "мой.ics"})
        WriteAll(Dir / Name, std::string("mine: ") + Name);
    fs::create_directories(Root / "elsewhere");
    fs::create_symlink(Dir, Root / "planner-link");
    fs::create_symlink(Dir / "Tempra", Root / "program-link.ics");
    // A hard link outside the folder shares the inode of HolyDayGlyph.Dat.
    fs::create_hard_link(Dir / "HolyDayGlyph.Dat", Root / "pictures.ics");
    const std::string Up = (Root / "elsewhere" / ".." / "planner").string();
    // A snapshot of the folder, help and synced, with entries from the subfolders keyed as
    // sub/name.
    const auto Snapshot = [&] {
        auto S = FolderSnapshot(Dir);
        for (const fs::path& Sub : {Dir / "help", Synced})
            for (const auto& [Name, Entry] : FolderSnapshot(Sub))
                S[Sub.filename().string() + "/" + Name] = Entry;
        return S;
    };
    const auto Before = Snapshot();
    // Existing files of the folder are refused as the planner's own. Any other name in the folder
    // is refused unless it is a new .ics file.
    const std::string Own = "это файл Ежедневника", OnlyNewIcs = "только в новый файл .ics";
    const struct {
        fs::path Out;
        std::string Says;
        bool BindMount = false;
    } Cases[] = {
        {Dir / "Tempra", Own},
        {Dir / "Edit_Tempra", Own},
        {Dir / "Setupnote", Own},
        {Dir / "tempra-exchange", Own},
        {Dir / "help" / "Tempra_121207.lhp", Own},
        {Dir / "help" / ".." / "help" / "data.txt", Own},
        {Dir / "HolyDay.Old.damaged", Own},
        {Dir / "Edit_Tempra.Ini", Own},
        {Dir.string() + "//Tempra.lock", Own},
        {Up + "/Tempra.journal.~12-3", Own},
        {Root / "planner-link" / "HolyDay.Dat.~12-3", Own},
        {Root / "planner-link" / "help" / "data.txt", Own},
        {Root / "program-link.ics", Own},
        {Root / "pictures.ics", Own},
        {Synced / "Job.Old", Own},
        {Dir / "заметки.txt", OnlyNewIcs},
        {Dir / "мой.ics", OnlyNewIcs},
        {Root / "bind" / "Job.Dat", Own, true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Out.string());
        // The bind-mount case runs the export in a child and checks only its exit code. Where no
        // namespace can be had it is skipped with a note.
        if (C.BindMount) {
            const auto Code = ExportThroughBindMount(Dir, Root / "bind", C.Out);
            if (!Code) {
                std::printf("skipped: no mount namespace here, the folder is not mounted twice\n");
                continue;
            }
            EXPECT_EQ(*Code, 2);
        } else {
            EXPECT_EQ(Run({"export-ics", C.Out.string(), Dir.string()}), 2);
            EXPECT_NE(Err.find(C.Says), std::string::npos) << Err;
            EXPECT_EQ(std::count(Err.begin(), Err.end(), '\n'), 1) << Err;
            EXPECT_EQ(Out, "");
        }
        EXPECT_EQ(Snapshot(), Before);
        // The data file's symlink must still be a symlink, not replaced by a regular file.
        EXPECT_TRUE(fs::is_symlink(Dir / "Job.Old"));
    }
    // The hard-linked file outside the folder still holds the same bytes as the glyph file.
    EXPECT_EQ(ReadAll(Root / "pictures.ics"), ReadAll(Dir / "HolyDayGlyph.Dat"));
    // A calendar the user names: new in the folder, or anywhere outside it,
    // again and again.
    for (const fs::path& Ics : {Dir / "HolyDay.Dat.ics", Root / "out.ics", Root / "out.ics"}) {
        // A new .ics file in the folder is allowed, and so is out.ics outside it, written twice
        // with the second overwriting the first.
        EXPECT_EQ(Run({"export-ics", Ics.string(), Dir.string()}), 0) << Err;
        EXPECT_EQ(ReadAll(Ics).rfind("BEGIN:VCALENDAR\r\n", 0), 0u) << Ics;
    }
}

// A save that fails after its commit says the data was saved, with its own
// code: every reader already sees the new record, and the next start keeps it.
TEST_F(Exchange, FailureAfterTheCommitSaysTheDataIsSaved) {
    WriteFolder();
    // The hook runs at each named step of a save. At the commit step it puts a non-empty directory
    // where JobRep.Old is, so a later rename onto that name fails.
    SetCommitStepHook([this](const std::string& Step) {
        if (Step != "commit")
            return;
        // A folder in a data file's place: its rename fails.
        fs::remove(Dir / "JobRep.Old");
        fs::create_directories(Dir / "JobRep.Old" / "in-the-way");
    });
    const int Code = Run({"import-vcard", Vcf(PhoneExport).string(), Dir.string()});
    // The hook is cleared before any assertion, so later tests save normally.
    SetCommitStepHook({});
    // Exit 3 means the data was saved. The single error line begins with that text and names the
    // file.
    EXPECT_EQ(Code, 3) << Err;
    EXPECT_EQ(Err.rfind("tempra-exchange: данные сохранены, но после сохранения: ", 0), 0u) << Err;
    EXPECT_NE(Err.find("JobRep.Old"), std::string::npos) << Err;
    EXPECT_EQ(std::count(Err.begin(), Err.end(), '\n'), 1) << Err;
    // The export already sees the imported records.
    EXPECT_EQ(Run({"export-ics", (Root / "out.ics").string(), Dir.string()}), 0) << Err;
    EXPECT_NE(ReadAll(Root / "out.ics").find("Анна Сергеевна"), std::string::npos);

    // With the obstacle gone, the next import finds every card standing and leaves no journal.
    fs::remove_all(Dir / "JobRep.Old");
    ASSERT_EQ(Run({"import-vcard", (Root / "contacts.vcf").string(), Dir.string()}), 0) << Err;
    EXPECT_NE(Out.find("Добавлено: 0."), std::string::npos) << Out;
    EXPECT_FALSE(fs::exists(Dir / "Tempra.journal"));
}

TEST(ExchangeExport, LongNamesFoldWithinLettersAndLimits) {
    TRecords Records;
    std::string Name;
    // 127 letters of two bytes each, with every tenth one ё, so the task name is 254 bytes. Every
    // line of the export must still fit in 75 octets.
    for (int I = 0; I < 127; ++I)
        Name += I % 10 == 9 ? "ё" : "Щ";
    Records.Tasks[0] = {Name, 0, 2024, 5, 1, 9, 0};
    // The birthday's name has Ъ in front and is cut to HolyDayNameMax by CutUtf8.
    Records.Birthdays[0] = {CutUtf8("Ъ" + Name, HolyDayNameMax), 1990, 5, 1};
    const std::string Text = MakeIcs(Records, 0).Text;
    std::size_t Pos = 0;
    while (Pos < Text.size()) {
        const std::size_t End = Text.find("\r\n", Pos);
        ASSERT_NE(End, std::string::npos);
        const std::string Line = Text.substr(Pos, End - Pos);
        EXPECT_LE(Line.size(), 75u) << Line;
        // A fold never splits a two-byte letter.
        const auto First = static_cast<unsigned char>(Line.empty() ? 'x' : Line[Line[0] == ' ']);
        // On a continuation line the byte after the leading space, and on a first line its first
        // byte, must not be a UTF-8 continuation byte (10xxxxxx).
        EXPECT_NE(First & 0xC0, 0x80) << Line;
        const auto Last = static_cast<unsigned char>(Line.empty() ? 'x' : Line.back());
        // The last byte must not be the lead of a two-byte sequence (110xxxxx), so no letter is
        // split across a fold.
        EXPECT_NE(Last & 0xE0, 0xC0) << Line;
        Pos = End + 2;
    }
    icalcomponent* Cal = icalparser_parse_string(Text.c_str());
    ASSERT_NE(Cal, nullptr);
    icalcomponent* E = icalcomponent_get_first_component(Cal, ICAL_VEVENT_COMPONENT);
    // The second VEVENT is read. Its summary must equal the whole 127-letter task name once the
    // parser has unfolded it.
    E = icalcomponent_get_next_component(Cal, ICAL_VEVENT_COMPONENT);
    ASSERT_NE(E, nullptr);
    EXPECT_EQ(icalcomponent_get_summary(E), Name);
    icalcomponent_free(Cal);
}

TEST_F(Exchange, DoubleDashBeforeNamesStartingWithADash) {
    Records = AgreementRecords();
    // A folder whose name starts with a dash, reached by a path relative to Root.
    Dir = Root / "-planner";
    fs::create_directories(Dir);
    WriteFolder();
    const fs::path Was = fs::current_path();
    // Changes the process's working directory, which is restored below.
    fs::current_path(Root);
    // After -- both arguments are positional. Without it, -out.ics reads as an unknown option and
    // the run exits 2.
    EXPECT_EQ(Run({"export-ics", "--", "-out.ics", "-planner"}), 0) << Err;
    EXPECT_EQ(Run({"export-ics", "-out.ics", "-planner"}), 2);
    fs::current_path(Was);
    EXPECT_TRUE(fs::exists(Root / "-out.ics"));
}

TEST(ExchangeProgram, HelpAndVersion) {
    const std::string Exe = TEMPRA_EXCHANGE;
    // Runs the program through popen with stderr merged into the pipe. It reads everything, sets
    // Code to the exit status and returns the text.
    const auto Output = [&](const std::string& Arg, int& Code) {
        const std::string Cmd = Exe + " " + Arg + " 2>&1";
        FILE* P = ::popen(Cmd.c_str(), "r");
        std::string S;
        char Buf[512];
        for (std::size_t N; (N = std::fread(Buf, 1, sizeof Buf, P)) > 0;)
            S.append(Buf, N);
        const int Status = ::pclose(P);
        Code = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
        return S;
    };
    int Code = -1;
    const std::string Help = Output("--help", Code);
    EXPECT_EQ(Code, 0);
    for (const char* Part : {"import-vcard [--dry-run] [--update] [--year ГОД] [--] ФАЙЛ [ПАПКА]",
                             "  --update    у имени, которое стоит в списке с другой датой",
                             "export-ics [--] ФАЙЛ [ПАПКА]", "Коды завершения:", "  0  готово",
                             "  2  ошибка", "  3  данные сохранены"})
        EXPECT_NE(Help.find(Part), std::string::npos) << Part;
    // The manual page lists the same codes.
    const std::string Page = ReadAll(fs::path(TEMPRA_SOURCE_DIR) / "cli" / "tempra-exchange.1");
    // The manual page's exit-code section, written in roff, must list the codes 0, 2 and 3.
    for (const char* Part :
         {".SH КОДЫ ВЫХОДА\n.TP\n.B 0\n", ".B 2\nОшибка", ".B 3\nДанные сохранены"})
        EXPECT_NE(Page.find(Part), std::string::npos) << Part;
    EXPECT_EQ(Output("--version", Code), "tempra-exchange 1.0\n");
    EXPECT_EQ(Code, 0);
    // The command without its file gives a one-line error that points to --help, with exit 2.
    EXPECT_EQ(Output("export-ics", Code),
              "tempra-exchange: не задан файл; справка: tempra-exchange --help\n");
    EXPECT_EQ(Code, 2);
}

} // namespace

namespace {

// Year-less birthdays of every exporter's form come in without --year, with
// year 0 and a reminder saying the year is unknown; the export names no
// year for them, and an own lead time becomes an alarm that many days ahead.
TEST_F(Exchange, YearlessImportAndLeadTimeAlarms) {
    // Анна has a known year. The four cards use the omit-year parameter with 1604, --MM-DD, --MMDD
    // and 29 February. With no --year, each is stored with year 0 and a NoYear reminder.
    Records.Birthdays[0] = {"Анна", 1980, 3, 15};
    WriteFolder();
    const std::string Cards =
        "BEGIN:VCARD\nVERSION:3.0\nFN:Оля\nBDAY;X-APPLE-OMIT-YEAR=1604:1604-05-12\nEND:VCARD\n"
        "BEGIN:VCARD\nVERSION:3.0\nFN:Игорь\nBDAY:--07-21\nEND:VCARD\n"
        "BEGIN:VCARD\nVERSION:4.0\nFN:Вера\nBDAY:--0903\nEND:VCARD\n"
        "BEGIN:VCARD\nVERSION:4.0\nFN:Високосная\nBDAY:--0229\nEND:VCARD\n";
    ASSERT_EQ(Run({"import-vcard", Vcf(Cards).string(), Dir.string()}), 0) << Err;
    for (const char* Line :
         {"добавлено: Оля, 12.05, год неизвестен\n", "добавлено: Игорь, 21.07, год неизвестен\n",
          "добавлено: Вера, 03.09, год неизвестен\n",
          "добавлено: Високосная, 29.02, год неизвестен\n", "Добавлено: 4."})
        EXPECT_NE(Out.find(Line), std::string::npos) << Line << "\n" << Out;
    TRecords Back;
    // TDataFiles::In takes the folder as a prefix ending in a slash.
    ReadDataFiles(TDataFiles::In(Dir.string() + "/"), Back);
    for (std::size_t I = 1; I <= 4; ++I) {
        EXPECT_EQ(Back.Birthdays[I].Year, 0) << I;
        EXPECT_TRUE(Back.Reminders.Birthdays[I].NoYear) << I;
    }
    // Анна's reminder says nothing, and Reminders.Dat and its .Old copy match.
    EXPECT_FALSE(Back.Reminders.Birthdays[0].Says());
    EXPECT_EQ(ReadAll(Dir / "Reminders.Dat"), ReadAll(Dir / "Reminders.Old"));
    // Imported again: every one stands already.
    ASSERT_EQ(Run({"import-vcard", (Root / "contacts.vcf").string(), Dir.string()}), 0) << Err;
    EXPECT_NE(Out.find("Добавлено: 0. Пропущено: уже в списке - 4,"), std::string::npos) << Out;

    // Анна's year is known but marked unknown, with a lead of 7 days.
    ASSERT_EQ(SaveReminderChange(Back, TDataFiles::In(Dir.string() + "/"),
                                 [](TReminders& R) {
                                     // Анна's entry is marked year-less with a 7-day lead, and
                                     // SaveReminderChange must report Saved.
                                     TReminder& E = EntryToChange(R, true, 0);
                                     E.Lead = 7;
                                     E.NoYear = true;
                                 })
                  .Outcome,
              TListSaveResult::TOutcome::Saved);
    const fs::path Ics = Root / "out.ics";
    ASSERT_EQ(Run({"export-ics", Ics.string(), Dir.string()}), 0) << Err;
    const std::string Text = ReadAll(Ics);
    // Neither Анна's stored 1980 nor the year 1604 of the omit-year card may appear anywhere in
    // the calendar.
    EXPECT_EQ(Text.find("1980"), std::string::npos) << "no year named for Анна";
    EXPECT_EQ(Text.find("1604"), std::string::npos);
    EXPECT_NE(Text.find("DESCRIPTION:Год рождения не указан\r\n"), std::string::npos);
    // One alarm, in Анна's event.
    const auto Alarm = Text.find("BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-P7D\r\n");
    // A 7-day lead becomes a display alarm triggered seven days before the event.
    ASSERT_NE(Alarm, std::string::npos) << Text;
    // No second alarm follows, and Анна's summary comes before this one.
    EXPECT_EQ(Text.find("BEGIN:VALARM", Alarm + 1), std::string::npos);
    EXPECT_LT(Text.rfind("SUMMARY:День рождения: Анна\r\n", Alarm), Alarm);
}

} // namespace

namespace {

// A year-less card that corrects a standing person's day keeps the year
// the list knows.
TEST_F(Exchange, YearlessUpdateKeepsTheStoredYear) {
    Records.Birthdays[0] = {"Анна", 1980, 3, 15};
    WriteFolder();
    // A year-less card that differs only in the day moves Анна to 16 March but keeps 1980, and her
    // reminder is not marked year-less.
    ASSERT_EQ(Run({"import-vcard", "--update",
                   Vcf("BEGIN:VCARD\nVERSION:3.0\nFN:Анна\nBDAY:--03-16\nEND:VCARD\n").string(),
                   Dir.string()}),
              0)
        << Err;
    EXPECT_NE(Out.find("изменена дата: Анна, 15.03.1980 -> 16.03.1980\n"), std::string::npos)
        << Out;
    TRecords Seen;
    ReadDataFiles(TDataFiles::In(Dir.string() + "/"), Seen);
    EXPECT_EQ(Seen.Birthdays[0], (TBirthday{"Анна", 1980, 3, 16}));
    EXPECT_FALSE(Seen.Reminders.Birthdays[0].NoYear);
}

} // namespace
