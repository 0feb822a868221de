#pragma once
// The two lists as an iCalendar file (RFC 5545), written with libical. Every
// event falls on exactly the days the planner's check makes it due: birthdays
// on 29 February fall on 1 March in common years, monthly tasks on the 29th
// to 31st on the last day of shorter months, one-time tasks in the year the
// planner's wrapping calendar gives them. The rules keep to forms simple
// consumers read too; a record whose days need more takes several events.
// Birthdays start at the birth, but no later than 2000; repeating tasks,
// which the planner repeats before their stored date too, start in 2000,
// where the planner's calendar starts.

#include "core/datafiles.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

struct TIcsExport {
    std::string Text; // the whole calendar
    int Birthdays = 0;
    int Tasks = 0;
    // Records left out, as "name: reason" lines: those the planner never
    // finds due (month 13, "0 January", a monthly task on day 0) or never
    // shows (no name).
    std::vector<std::string> Skipped;
};

// Builds the calendar from the slots whose Month is not 0; Stamp is DTSTAMP.
// Every date written is a real one that every consumer takes.
TIcsExport MakeIcs(const TRecords& Records, std::time_t Stamp);

// The UID of a record: a hash of what the record holds, not of its slot, so
// that a later export of the same data gives the same UIDs.
std::string BirthdayUid(const TBirthday& H);
std::string TaskUid(const TTask& J, const TRepeat& R);
