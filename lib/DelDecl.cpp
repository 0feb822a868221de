/*
 * Storage for the message table, the pending error number and the program paths.
 */
#include "DelDecl.h"

std::array<std::string, MAXERR + 1> Err;
int32_t FErr = 0;

std::string NameApp;
std::string NameAppUTF8;
std::string PathApp;
std::string NameIni;
std::string HelpPro;
std::string HelpCaption;
