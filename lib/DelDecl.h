#pragma once
// Globals shared by the whole planner: the message table, the pending error
// number and the program's paths.

#include <array>
#include <cstdint>
#include <string>

constexpr int MAXERR = 399;

extern std::array<std::string, MAXERR + 1> Err;
extern int32_t FErr;

// Set once by InitEnv. The file names are in the system's form (DelFile.h).
extern std::string NameApp;
extern std::string NameAppUTF8;
extern std::string PathApp;
extern std::string NameIni;
extern std::string HelpPro;
extern std::string HelpCaption;
