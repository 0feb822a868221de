#include "lib/paths.h"

#include "lib/shortstring.h"

#include <system_error>

std::string NameApp;
std::string NameAppUTF8;
std::string PathApp;
std::string NameIni;
std::string HelpPro;
std::string HelpCaption;

void InitEnv(const std::string& NA, const std::string& NI, const std::string& NH) {
    NameApp = NA;
    NameAppUTF8 = FileNameText(NameApp);
    const auto Cut = NameApp.find_last_of("\\/:");
    PathApp = Cut == std::string::npos ? std::string() : NameApp.substr(0, Cut + 1);
    NameIni = PathApp + TextFileName(NI + ".ini");
    HelpPro = PathApp + TextFileName("help" + std::string(1, PathDelim) + NH + ".lhp");
    HelpCaption = NH;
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
    return FromAnsi(Ansi) == Text ? Ansi : Name;
}

std::string PathFromStored(const std::string& Line) {
    std::error_code Ec;
    if (!Line.empty() && std::filesystem::exists(NativeName(Line), Ec))
        return Line;
    return TextFileName(FromAnsi(Line));
}

bool FileExists(const std::string& Name) {
    std::error_code Ec;
    return std::filesystem::is_regular_file(NativeName(Name), Ec);
}
