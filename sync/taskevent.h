#pragma once
// What a calendar object of the server is to the planner: a task it can
// hold (one-time; monthly on one day; every N years; at a time of day or
// all day), another planner's birthday, which never becomes a task, or
// something the planner cannot hold, with the reason, which is left alone.
// Reads the export's own forms back to the very record: the stored date
// stands in its description, its year too.

#include "core/datafiles.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

struct TEventTask {
    enum TKind { Task, Birthday, Unsupported } Kind = Unsupported;
    std::string Uid;
    TTask Job;
    TRepeat Repeat;
    std::string Problem; // for Unsupported: "не поддерживается: ..."
};

// Ics: one calendar object resource (a VCALENDAR), as the server gives it.
TEventTask ReadTaskEvent(const std::string& Ics);

// The task as one event resource, in the export's form, under Uid (which
// stays the event's through every change of the task); Lead > 0 gives its
// alarm. nullopt when the export needs several events for the task's days
// (a monthly day 29 or 30, a day that moves with the leap year) or the task
// never falls due: one resource holds one event.
std::optional<std::string> TaskEventIcs(const TTask& Job, const TRepeat& Repeat, int32_t Lead,
                                        const std::string& Uid, std::time_t Stamp);
