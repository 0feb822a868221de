#pragma once
// tempra-exchange: birthdays in from vCard contacts, both lists out to an
// iCalendar file. Console only, in Russian.

#include "core/datafiles.h"

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// Runs the command line Args (without the program's name). A folder not
// given is DefaultFolder. Returns the exit code: 0 when done; 2, with one
// line on Err naming the file and the reason and nothing on Out, when
// anything failed, and then no file was written; 3, with one such line, when
// the save was committed but a step after it failed (the data is saved).
int RunExchange(const std::vector<std::string>& Args, const std::filesystem::path& DefaultFolder,
                std::ostream& Out, std::ostream& Err);

// A card's name as a record holds it: cut at a whole letter, ending in a
// mark made from the whole name, when it is longer than Max (a birthday's
// name by default; a task's takes JobNameMax).
std::string RecordName(const std::string& Name, std::size_t Max = HolyDayNameMax);

// The name of the lock file in the planner's folder.
extern const char* const FolderLockName;
