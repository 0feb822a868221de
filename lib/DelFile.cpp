/*
 * Fills the program's path globals from its own ANSI name and maps ANSI names to native paths.
 */
#include "DelFile.h"

#include "DelDecl.h"
#include "DelStr.h"

#include <system_error>

void InitEnv(const std::string& NA, const std::string& NI, const std::string& NH) {
    NameApp = NA;
    NameAppUTF8 = FromAnsi(NameApp);
    const auto Cut = NameAppUTF8.find_last_of("\\/:");
    PathApp = ToAnsi(Cut == std::string::npos ? std::string() : NameAppUTF8.substr(0, Cut + 1));
    // Example: "C:\T\Tempra.exe" with NI "Tempra" gives PathApp "C:\T\" and NameIni
    // "C:\T\Tempra.ini".
    NameIni = PathApp + ToAnsi(NI + ".ini");
    HelpPro = PathApp + ToAnsi("help" + std::string(1, PathDelim) + NH + ".lhp");
    HelpCaption = NH;
}

std::filesystem::path NativeName(const std::string& AnsiName) {
#ifdef _WIN32
    return std::filesystem::path(AnsiName);
#else
    return std::filesystem::path(FromAnsi(AnsiName));
#endif
}

bool FileExists(const std::string& AnsiName) {
    std::error_code Ec;
    // The error-code overload makes a missing or unreadable path false, not an exception.
    return std::filesystem::is_regular_file(NativeName(AnsiName), Ec);
}
