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
