#pragma once
// The answers of the four programs to --help and --version, in Russian, with
// the usage and the exit codes. Qt-free: the planner's silent front and
// tempra-agenda use them as well as the window programs.

#include <string>

// Program: "Tempra", "Edit_Tempra", "Setupnote" or "tempra-agenda".
std::string HelpText(const std::string& Program);
std::string VersionText(const std::string& Program);

// When the first argument is "--help" or "--version", prints the answer on
// stdout and returns the exit code (0, or 1 when it cannot be written);
// otherwise returns -1 and prints nothing.
int AnswerHelpOrVersion(const std::string& Program, int argc, const char* const* argv);

// From now on, memory that cannot be had ends the program with one line,
// "<Program>: недостаточно памяти", and exit code 1, wherever it happens (a
// window program's event loop included). Every save is whole on disk or not
// made, so nothing is lost. Program must outlive the process (a literal).
void ExitWhenOutOfMemory(const char* Program);

// The system's own texts (the reason a file could not be opened, say) in the
// user's language and in the terminal's character set, as the window
// programs have them through Qt: without the character set, the C library
// spells Russian reasons in Latin letters.
void UseTheUsersLanguage();
