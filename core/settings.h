#pragma once
// The six settings and their file: KEY=value lines ended by CR LF.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>

struct TSettings {
    TSettings();             // every setting at its default
    int32_t IntervalH;       // days ahead a birthday is shown; 0 or less: never
    int32_t IntervalJ;       // the same for tasks
    bool FlashH, FlashJ;     // the picture windows animate
    bool VisibleH, VisibleJ; // the picture windows show
    bool operator==(const TSettings&) const = default;
};

// Where a setting lives: a number or a flag of TSettings.
using TSettingField = std::variant<int32_t TSettings::*, bool TSettings::*>;

// One setting: its key in the file, where it lives, its default (a flag's
// is 0 or 1). The defaults, the load and the file's image all read this
// table, in this order.
struct TSettingKey {
    const char* Key;
    TSettingField Field;
    int32_t Default;
};

inline const std::array<TSettingKey, 6> SettingKeys{{
    {"INTERVALH", &TSettings::IntervalH, 30},
    {"INTERVALJ", &TSettings::IntervalJ, 30},
    {"FLASHH", &TSettings::FlashH, 0},
    {"FLASHJ", &TSettings::FlashJ, 0},
    {"VISIBLEH", &TSettings::VisibleH, 0},
    {"VISIBLEJ", &TSettings::VisibleJ, 0},
}};

// A malformed interval in the settings file. Line counts from 1; Value is the
// text after the line's first "=". what() names all three.
class EIniError : public std::runtime_error {
public:
    EIniError(const std::string& FileName, int Line, const std::string& Value);
    const std::string FileName; // ANSI
    const int Line;
    const std::string Value;
};

// A missing file: PendingMessage = 31, shown as an error; Settings keep their
// values. Otherwise every line (cut to 255 bytes) is tested against the keys;
// the last line naming a key wins. Throws EIniError at the first bad number
// (the lines before it have taken effect, the rest are not read), and
// EInOutError when the file exists but cannot be read.
void LoadIni(const std::string& NameIni, TSettings& Settings);

// Writes the lines of Settings. The old file is replaced only by a complete
// new one; throws EInOutError naming the file and the reason.
void SaveIni(const std::string& NameIni, const TSettings& Settings);

// The file's content for Settings.
std::string IniImage(const TSettings& Settings);
