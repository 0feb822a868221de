#pragma once
// Where the planner's own files are, and the one place where the program's
// ANSI (Windows-1251) file names become names the operating system takes.

#include <filesystem>
#include <string>

// Separator used when composing paths below PathApp.
#ifdef _WIN32
constexpr char PathDelim = '\\';
#else
constexpr char PathDelim = '/';
#endif

// NA: the running executable's full name (ANSI); NI: settings base name;
// NH: help base name, also the help window's caption.
void InitEnv(const std::string& NA, const std::string& NI, const std::string& NH);

// The native file system name of an ANSI file name.
std::filesystem::path NativeName(const std::string& AnsiName);

bool FileExists(const std::string& AnsiName);
