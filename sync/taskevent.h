#pragma once
// What a calendar object of the server is to the planner: a task it can
// hold (one-time; monthly on one day; every N years; at a time of day or
// all day), another planner's birthday, which never becomes a task, or
// something the planner cannot hold, with the reason, which is left alone.
// Reads the export's own forms back to the very record: the stored date
// stands in its description, its year too.

#include "core/datafiles.h"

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
