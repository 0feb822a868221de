/*
 * Gives the program its paths as a TProgramPaths value and converts between file names and text,
 * with real conversion only on Windows; elsewhere names pass through unchanged.
 */
#include "lib/paths.h"

#include "lib/shortstring.h"

#include <system_error>

TProgramPaths InitEnv(const std::string& NA, const std::string& NI, const std::string& NH) {
    TProgramPaths P;
    P.NameApp = NA;
    P.NameAppUTF8 = FileNameText(NA);
    const auto Cut = NA.find_last_of("\\/:");
    P.PathApp = Cut == std::string::npos ? std::string() : NA.substr(0, Cut + 1);
    P.NameIni = P.PathApp + TextFileName(NI + ".ini");
    P.HelpPro = P.PathApp + TextFileName("help" + std::string(1, PathDelim) + NH + ".lhp");
    P.HelpCaption = NH;
    return P;
}

std::string OwnProgramPath(const char* Argv0) {
    std::error_code Ec;
    // Linux names the running executable through this link; failing that, argv[0] is made
    // absolute, or "Tempra" is used when argv[0] is missing or empty.
    auto Path = std::filesystem::read_symlink("/proc/self/exe", Ec);
    if (Ec)
        Path = std::filesystem::absolute(Argv0 != nullptr && *Argv0 != '\0' ? Argv0 : "Tempra", Ec);
    return Path.string();
}

std::filesystem::path NativeName(const std::string& Name) {
    return std::filesystem::path(Name);
}

std::string FileNameText(const std::string& Name) {
#ifdef _WIN32
    return FromAnsi(Name);
#else
    return Name;
#endif
}

std::string TextFileName(const std::string& Text) {
#ifdef _WIN32
    return ToAnsi(Text);
#else
    return Text;
#endif
}

std::string StoredPath(const std::string& Name) {
    const std::string Text = FileNameText(Name);
    const std::string Ansi = ToAnsi(Text);
    // Keeps the ANSI form only when it converts back to the same text; otherwise the name is
    // stored unchanged.
    return FromAnsi(Ansi) == Text ? Ansi : Name;
}

std::string PathFromStored(const std::string& Line) {
    std::error_code Ec;
    // A line naming something that exists as written is used raw; otherwise it is read as ANSI, so
    // lines stored in either form work.
    if (!Line.empty() && std::filesystem::exists(NativeName(Line), Ec))
        return Line;
    return TextFileName(FromAnsi(Line));
}

bool FileExists(const std::string& Name) {
    std::error_code Ec;
    return std::filesystem::is_regular_file(NativeName(Name), Ec);
}
