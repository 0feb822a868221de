#pragma once
// Where the planner's own files are, and how file names meet texts.
//
// File names are kept as the operating system takes them: on Linux the
// path's own bytes (UTF-8, so any folder name works), on Windows the ANSI
// code page. Texts shown to the user are UTF-8; FileNameText and
// TextFileName convert where a name meets a text. Windows-1251 is only for
// texts stored in it (see StoredPath).

#include <filesystem>
#include <string>

// Separator used when composing paths below PathApp.
#ifdef _WIN32
constexpr char PathDelim = '\\';
#else
constexpr char PathDelim = '/';
#endif

// Where a program's own files are, in the file system's form.
struct TProgramPaths {
    std::string NameApp;     // the running executable's full name
    std::string NameAppUTF8; // the same as text
    std::string PathApp;     // its folder, with the separator at the end
    std::string NameIni;     // the settings file
    std::string HelpPro;     // the help index
    std::string HelpCaption; // the help window's caption
};

// NA: the running executable's full name (a file name as above); NI:
// settings base name; NH: help base name, also the help window's caption.
TProgramPaths InitEnv(const std::string& NA, const std::string& NI, const std::string& NH);

// The running program's full name, links resolved, as the system gives it;
// Argv0 (made absolute) where the system cannot say.
std::string OwnProgramPath(const char* Argv0);

// The file system's name for a file name.
std::filesystem::path NativeName(const std::string& Name);

// A file name as UTF-8 text, for messages and captions.
std::string FileNameText(const std::string& Name);
// A UTF-8 text (a name from the help index, a path typed by the user) as a
// file name.
std::string TextFileName(const std::string& Text);

// "Edit_Tempra.Ini" holds the planner's path in Windows-1251. A path that the
// code page cannot hold ("müller", an emoji) is stored in the system's own
// bytes instead; PathFromStored takes a line that names an existing file as
// it is, and reads any other line as Windows-1251.
std::string StoredPath(const std::string& Name);
std::string PathFromStored(const std::string& Line);

bool FileExists(const std::string& Name);
