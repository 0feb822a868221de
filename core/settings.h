#pragma once
// The six settings and their file NameIni: KEY=value lines ended by CR LF.

#include <cstdint>
#include <stdexcept>
#include <string>

extern int32_t IntervalH; // days ahead a birthday is shown; 0 or less: never
extern int32_t IntervalJ; // the same for tasks
extern bool FlashH, FlashJ, VisibleH, VisibleJ;

// A malformed interval in the settings file. Line counts from 1; Value is the
// text after the line's first "=". what() names all three.
class EIniError : public std::runtime_error {
public:
    EIniError(const std::string& FileName, int Line, const std::string& Value);
    const std::string FileName; // ANSI
    const int Line;
    const std::string Value;
};

// Intervals 30 and 30, both picture windows off and still.
void SetIniDefaults();

// A missing file: PendingMessage = 31, shown as an error; the settings keep their values.
// Otherwise every line (cut to 255 bytes) is tested against the six keys; the
// last line naming a key wins. Throws EIniError at the first bad interval
// (the lines before it have taken effect, the rest are not read), and
// EInOutError when the file exists but cannot be read.
void LoadIni();

// Writes the six lines. The old file is replaced only by a complete new one;
// throws EInOutError naming the file and the reason.
void SaveIni();

// The file's content for the current settings.
std::string IniImage();
