#pragma once
// The agenda printer: what the planner's main window would show today, as
// UTF-8 lines, read from a planner folder without changing any file there.

#include <filesystem>
#include <ostream>
#include <string>

struct TCheckResult;

// Prints the agenda of the planner whose files are in Folder to Out and
// returns the exit code: 0 after printing; 2, with one line on Err and
// nothing on Out, when a data file or the settings file cannot be used. A
// missing settings file means the defaults and message 31 on Err.
int RunAgenda(const std::filesystem::path& Folder, std::ostream& Out, std::ostream& Err);

// The lines RunAgenda prints for a check: the date line, then each heading
// with its rows' cells, tab-separated, a repeating task's ending in "повтор".
std::string AgendaText(const TCheckResult& Check);
