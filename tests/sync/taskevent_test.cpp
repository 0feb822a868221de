#include "cli/icsexport.h"
#include "sync/taskevent.h"

#include <gtest/gtest.h>

namespace {

// The export's calendar of one task, as one event resource.
std::string Exported(const TTask& J, const TRepeat& R, int& Events) {
    auto Records = std::make_unique<TRecords>();
    Records->Tasks[7] = J;
    Records->TaskRepeats[7] = R;
    const std::string Text = MakeIcs(*Records, 1700000000).Text;
    Events = 0;
    for (std::size_t At = 0; (At = Text.find("BEGIN:VEVENT", At)) != std::string::npos; ++At)
        ++Events;
    return Text;
}

std::string Calendar(const std::string& Lines) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\nBEGIN:VEVENT\r\n"
           "UID:e1\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Встреча\r\n" +
           Lines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

} // namespace

TEST(TaskEvents, TheExportsFormsReadBackToTheStoredTask) {
    struct TCase {
        TTask Job;
        TRepeat Rep;
    } Cases[] = {
        {{"Один раз", 0, 2027, 3, 14, 9, 30}, {false, 1, 0}},
        {{"Год двумя цифрами", 0, 24, 5, 1, 12, 0}, {false, 1, 0}},
        {{"Весь день", 0, 2026, 7, 4, 25, 70}, {false, 1, 0}},
        {{"Ежемесячно", 0, 2013, 11, 15, 8, 5}, {true, 128, 1}},
        {{"Последний день месяца", 0, 2019, 4, 31, 18, 0}, {true, 200, 1}},
        {{"Ежегодно", 0, 1985, 6, 12, 0, 0}, {true, 1, 1}},
        {{"Раз в три года", 0, 2031, 9, 3, 7, 45}, {true, 3, 1}},
        {{"29 февраля раз в четыре года", 0, 2024, 2, 29, 10, 0}, {true, 4, 1}},
    };
    for (const auto& C : Cases) {
        int Events = 0;
        const TEventTask T = ReadTaskEvent(Exported(C.Job, C.Rep, Events));
        ASSERT_EQ(Events, 1) << C.Job.Name;
        ASSERT_EQ(T.Kind, TEventTask::Task) << C.Job.Name << ": " << T.Problem;
        EXPECT_EQ(T.Job, C.Job) << C.Job.Name << ": " << T.Job.Year << "-" << T.Job.Month << "-"
                                << T.Job.Day << " " << int(T.Job.Hour) << ":" << int(T.Job.Minute);
        EXPECT_EQ(T.Repeat.Rep, C.Rep.Rep) << C.Job.Name;
        EXPECT_EQ(T.Repeat.Interval >= 128, C.Rep.Interval >= 128) << C.Job.Name;
        if (C.Rep.Interval < 128) {
            EXPECT_EQ(T.Repeat.Interval, C.Rep.Interval) << C.Job.Name;
        }
    }
}

TEST(TaskEvents, WhatAPhoneWritesAndThePlannerHolds) {
    struct TCase {
        const char* Lines;
        TTask Job;
        TRepeat Rep;
    } Cases[] = {
        {"DTSTART;VALUE=DATE:20270101\r\nDTEND;VALUE=DATE:20270102\r\n",
         {"Встреча", 0, 2027, 1, 1, 0, 0},
         {false, 1, 0}},
        {"DTSTART:20270101T101500\r\nDTEND:20270101T113000\r\nRRULE:FREQ=MONTHLY\r\n",
         {"Встреча", 0, 2027, 1, 1, 10, 15},
         {true, 128, 1}},
        {"DTSTART:20270310T080000Z\r\nRRULE:FREQ=YEARLY;INTERVAL=4;BYMONTH=3;BYMONTHDAY=10\r\n",
         {"Встреча", 0, 2027, 3, 10, 8, 0},
         {true, 4, 1}},
        // 29 February is there only in leap years: every fourth year here.
        {"DTSTART;VALUE=DATE:20240229\r\nRRULE:FREQ=YEARLY\r\n",
         {"Встреча", 0, 2024, 2, 29, 0, 0},
         {true, 4, 1}},
        {"DTSTART;VALUE=DATE:20240229\r\nRRULE:FREQ=YEARLY;INTERVAL=2\r\n",
         {"Встреча", 0, 2024, 2, 29, 0, 0},
         {true, 4, 1}},
        {"DTSTART;VALUE=DATE:20240131\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=-1\r\n",
         {"Встреча", 0, 2024, 1, 31, 0, 0},
         {true, 128, 1}},
        // A description that only looks like the export's leaves the event's date.
        {"DTSTART;VALUE=DATE:20270505\r\nDESCRIPTION:В Ежедневнике: 01.01.2030 10:00\r\n",
         {"Встреча", 0, 2027, 5, 5, 0, 0},
         {false, 1, 0}},
    };
    for (const auto& C : Cases) {
        const TEventTask T = ReadTaskEvent(Calendar(C.Lines));
        ASSERT_EQ(T.Kind, TEventTask::Task) << C.Lines << T.Problem;
        EXPECT_EQ(T.Uid, "e1");
        EXPECT_EQ(T.Job, C.Job) << C.Lines;
        EXPECT_EQ(T.Repeat.Rep, C.Rep.Rep) << C.Lines;
        EXPECT_EQ(T.Repeat.Interval, C.Rep.Interval) << C.Lines;
    }
    // A long summary is cut at a whole letter, with a mark of the whole.
    std::string Long;
    for (int I = 0; I < 200; ++I)
        Long += "я";
    const TEventTask T =
        ReadTaskEvent("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:l\r\nSUMMARY:" + Long +
                      "\r\nDTSTART;VALUE=DATE:20270101\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    ASSERT_EQ(T.Kind, TEventTask::Task);
    EXPECT_LE(T.Job.Name.size(), JobNameMax);
    EXPECT_EQ(T.Job.Name.substr(0, 200), Long.substr(0, 200));
}

TEST(TaskEvents, WhatThePlannerCannotHoldIsNamedAndNotTaken) {
    struct TCase {
        const char* Lines;
        const char* Why;
    } Cases[] = {
        {"DTSTART:20270101T100000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\n", "еженедельное"},
        {"DTSTART:20270101T100000\r\nRRULE:FREQ=DAILY\r\n", "ежедневное"},
        {"DTSTART:20270101T100000\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=1,15\r\n",
         "несколько дней в месяце"},
        {"DTSTART:20270101T100000\r\nRRULE:FREQ=MONTHLY;BYDAY=1MO\r\n", "несколько дней в месяце"},
        {"DTSTART:20270101T100000\r\nRRULE:FREQ=MONTHLY;INTERVAL=2\r\n", "раз в несколько"},
        // The calendar skips the months without the 30th, the planner would not.
        {"DTSTART:20270130T100000\r\nRRULE:FREQ=MONTHLY\r\n", "не во все месяцы"},
        {"DTSTART:20270131T100000\r\nRRULE:FREQ=MONTHLY\r\n", "не во все месяцы"},
        {"DTSTART:20270101T100000\r\nRRULE:FREQ=MONTHLY;COUNT=3\r\n", "с концом"},
        {"DTSTART:20270101T100000\r\nRRULE:FREQ=MONTHLY\r\nEXDATE:20270201T100000\r\n",
         "исключения"},
        {"DTSTART;VALUE=DATE:20270101\r\nDTEND;VALUE=DATE:20270104\r\n", "дольше одного дня"},
        {"DTSTART:20270101T100000\r\nDTEND:20270102T100000\r\n", "дольше одного дня"},
        {"DTSTART;TZID=Europe/Moscow:20270101T100000\r\n", "часовом поясе"},
        {"DTSTART;VALUE=DATE:19990505\r\n", "вне 2000-2255"},
        {"DTSTART;VALUE=DATE:22560505\r\n", "вне 2000-2255"},
    };
    for (const auto& C : Cases) {
        const TEventTask T = ReadTaskEvent(Calendar(C.Lines));
        EXPECT_EQ(T.Kind, TEventTask::Unsupported) << C.Lines;
        EXPECT_EQ(T.Problem.rfind("не поддерживается: ", 0), 0u) << T.Problem;
        EXPECT_NE(T.Problem.find(C.Why), std::string::npos) << C.Lines << T.Problem;
    }
    // An exception to a repeating event stands in the same resource.
    const std::string Moved =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:m\r\nSUMMARY:x\r\n"
        "DTSTART:20270101T100000\r\nRRULE:FREQ=MONTHLY\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:m\r\n"
        "SUMMARY:x\r\nRECURRENCE-ID:20270201T100000\r\nDTSTART:20270203T100000\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    EXPECT_NE(ReadTaskEvent(Moved).Problem.find("исключения"), std::string::npos);
    EXPECT_EQ(ReadTaskEvent("garbage").Kind, TEventTask::Unsupported);
}

TEST(TaskEvents, AnotherPlannersBirthdayIsNeverATask) {
    auto Records = std::make_unique<TRecords>();
    Records->Birthdays[0] = {"Иван Петров", 1985, 3, 15};
    const TEventTask T = ReadTaskEvent(MakeIcs(*Records, 1700000000).Text);
    EXPECT_EQ(T.Kind, TEventTask::Birthday);
}

TEST(TaskEvents, TheTaskWrittenAsOneEventReadsBack) {
    const TTask Job{"Оплатить связь", 0, 2011, 8, 20, 10, 0};
    const TRepeat Monthly{true, 128, 1};
    const auto Ics = TaskEventIcs(Job, Monthly, 3, "tempra-task-1@tempra", 1700000000);
    ASSERT_TRUE(Ics);
    EXPECT_NE(Ics->find("UID:tempra-task-1@tempra\r\n"), std::string::npos);
    EXPECT_NE(Ics->find("BEGIN:VALARM"), std::string::npos);
    const TEventTask T = ReadTaskEvent(*Ics);
    ASSERT_EQ(T.Kind, TEventTask::Task) << T.Problem;
    EXPECT_EQ(T.Uid, "tempra-task-1@tempra");
    EXPECT_EQ(T.Job, Job);
    // Days the export needs two events for are no one resource.
    EXPECT_FALSE(TaskEventIcs({"30-е", 0, 2011, 8, 30, 10, 0}, Monthly, 0, "u", 0));
    EXPECT_FALSE(TaskEventIcs({"29 февраля", 0, 2024, 2, 29, 10, 0}, {true, 1, 1}, 0, "u", 0));
    EXPECT_FALSE(TaskEventIcs({"Никогда", 0, 2011, 8, 0, 10, 0}, Monthly, 0, "u", 0));
}
