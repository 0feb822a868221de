#pragma once
// The planner's help set: the index "help/<name>.lhp" (Windows-1251, one entry
// a line) and the plain UTF-8 topic files it names. The help window reads the
// index once when it is created and a topic file each time a topic is opened.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int MaxHelpFiles = 255;

// One entry of the index. Fields the index does not give keep these values.
struct THelpFiles {
    std::string Topic;    // title in the topic list
    std::string FileName; // topic file inside the help folder (UTF-8)
    uint8_t TypeT = 0;    // 1: listed in the topic list; else only opened by number
    uint8_t Number = 0;   // the entry's own index
    int32_t WindowWidth = 0;
    std::string FontName;
    int32_t FontColor = 0; // 0x00BBGGRR
    int32_t FontSize = 0;  // points
    uint8_t FontStyle = 0; // 0 regular, anything else bold
    bool WinStyle = false; // the topic brings its own width and font
};

// The help window's default text font, recorded once after the index is read;
// a topic without its own style is shown in it. Empty until recorded.
struct TDefWin {
    int32_t FontColor = 0;
    int32_t FontZise = 0; // points
    // The window library's style bits: 1 bold, 2 italic, 4 underline, 8 strikeout.
    uint8_t FontStyle = 0;
    std::string FontName;
};

enum class THelpIndexState {
    Read,       // read to its end (a zero-byte index included)
    NotFound,   // no index file: warn with HelpNotFoundText, list stays empty
    Stopped,    // a line with neither "[" nor "]": nothing listed, and the window
                // keeps its designed list height and leaves Def empty
    Unreadable, // the file is there but could not be read: Error says why
};

// Shown once at start when the index is missing.
inline constexpr char HelpNotFoundText[] = "Файл справки не найден!";
// Shown, followed by THelpIndex::Error, when the index cannot be read.
inline constexpr char HelpUnreadableText[] = "Файл справки не удаётся прочитать:";

struct THelpIndex {
    std::array<THelpFiles, MaxHelpFiles + 1> HelpFiles{};
    // PosItem[k] is the HelpFiles index of the k-th topic list line.
    std::array<uint8_t, MaxHelpFiles + 1> PosItem{};
    // The topic list lines in list order: Items[k] == HelpFiles[PosItem[k]].Topic.
    std::vector<std::string> Items;
    THelpIndexState State = THelpIndexState::NotFound;
    std::string Error; // Unreadable only: the file's name and the system's reason
};

// Reads the index named AnsiName (normally the program's HelpPro). Entries read before a
// stop or a read failure stay in HelpFiles and can be opened by number.
THelpIndex ReadHelpIndex(const std::string& AnsiName);

// The same on the index's bytes. Line ends CR LF, LF or CR; a final line end
// does not start another line. Fields are found as follows:
// - a field counts only when its opening and closing characters both occur in
//   the line; its value lies between the first of each, taken from the first
//   255 bytes of the UTF-8 line (empty when the closing one comes first);
// - a line with only one of "[" and "]", or whose index is not a decimal
//   integer, is skipped and reading goes on;
// - a decimal integer is an optional sign and digits within 32 bits, nothing
//   else; a numeric field whose value is not one keeps its earlier value.
void ParseHelpIndex(const std::string& AnsiBytes, THelpIndex& Index);

// Full ANSI name of an entry's topic file: PathApp + "help/" + FileName,
// PathApp the program's folder.
std::string HelpTopicName(const std::string& PathApp, const THelpFiles& Entry);

// Reads a topic file as UTF-8 text with "\n" line ends and no byte-order mark.
// False when it cannot be read; Error is then empty when the file does not
// exist, else the file's name and the system's reason.
// A name that leads out of PathApp's help folder is refused.
bool ReadHelpTopic(const std::string& PathApp, const std::string& AnsiName, std::string& Text,
                   std::string& Error);
