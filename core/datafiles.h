#pragma once
// The planner's records and their four data files (plus the four ".Old"
// copies). Files are plain images of the 500-slot arrays: little-endian,
// records back to back, no header. Records are encoded field by field.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::size_t SlotCount = 500;

constexpr std::size_t HolyDayRecordSize = 134;
constexpr std::size_t JobRecordSize = 264;
constexpr std::size_t RepRecordSize = 2;
constexpr std::size_t HolyDayNameMax = 127; // bytes of UTF-8
constexpr std::size_t JobNameMax = 254;
constexpr std::size_t GlyphMax = 10;

// One birthday. Name holds at most HolyDayNameMax bytes; longer names are cut
// when written.
struct TBirthday {
    std::string Name;
    uint16_t Year = 0;
    uint16_t Month = 0; // 0: the slot is never shown
    uint16_t Day = 0;
};

// One task. Align is the record's padding byte, kept as read.
struct TTask {
    std::string Name;
    uint8_t Align = 0;
    uint16_t Year = 0;
    uint16_t Month = 0;
    uint16_t Day = 0;
    uint8_t Hour = 0;
    uint8_t Minute = 0;
};

// How a task repeats: Interval 1..127 every that many years, 128.. monthly.
struct TRepeat {
    bool Rep = false;
    uint8_t Interval = 1;
};

bool operator==(const TBirthday&, const TBirthday&);
bool operator==(const TTask&, const TTask&);
bool operator==(const TRepeat&, const TRepeat&);

using TBirthdays = std::array<TBirthday, SlotCount>;
using TTasks = std::array<TTask, SlotCount>;

extern TBirthdays HolyDay;
extern TTasks Job;
extern std::array<std::string, SlotCount> BirthdayPictures; // picture names: "None", "Heart", ...
extern std::array<TRepeat, SlotCount> TaskRepeats;

// Full ANSI file names, set by SetDataFileNames.
extern std::string NameHolyDay, NameJob, NameHolyDayGlyph, NameRep;
extern std::string NameHolyDayO, NameJobO, NameHolyDayGlyphO, NameRepO;

// Builds the eight names from PathApp (InitEnv must have run).
void SetDataFileNames();

// The eight names, the four ".Dat" files first, as a save writes them.
std::vector<std::string> DataFileNames();

// Initial contents: every slot empty, every picture "None", every repetition
// {false, 1}.
void InitRecords();

// Byte images, exactly as on disk.
std::string EncodeHolyDay(const TBirthday& R);
std::string EncodeJob(const TTask& R);
std::string EncodeRep(const TRepeat& R);
// P points at a whole record. A name length byte above the field's capacity
// (only a damaged file has one) is cut to the capacity.
TBirthday DecodeHolyDay(const char* P);
TTask DecodeJob(const char* P);
TRepeat DecodeRep(const char* P);

enum class TLoadResult {
    Loaded,  // the arrays hold the files' data
    Missing, // a ".Dat" file was missing: the program must end now
};

// Start-up load. Tests the four ".Dat" files in the order HolyDay, glyphs,
// repetitions, tasks. When one is missing: reads nothing, sets PendingMessage to 32 and
// shows it with ShowPendingMessage (message 32 as an error), then
// CreateMissingFiles, shows its notes through the dialog, and returns
// Missing; the caller then ends the program
// (EndPlanner). Otherwise ReadDataFiles and Loaded.
// Throws EInOutError (a short or unreadable file, or a failure to create a
// missing one). After a throw the caller must end the program without saving:
// the arrays may not hold what the files hold.
TLoadResult LoadFiles();

// Reads the four ".Dat" files into the arrays and never writes anything. A
// missing, unreadable or short record file throws EInOutError naming it, and
// then no array has been changed; only a file that fails while it is read
// (shortened by another program meanwhile) leaves the arrays at their
// initial contents instead. A glyph file with fewer than 500 lines
// gives empty picture names to the remaining slots; entries beyond the 500th
// are ignored.
void ReadDataFiles();

// Writes only those of the eight files that do not exist yet; nothing that
// exists is ever replaced. A missing ".Dat" file whose ".Old" copy is whole
// is brought back from that copy; only without a usable copy is it written
// from the arrays (empty at start-up), and a damaged copy is first renamed
// to "<name>.Old.damaged". A missing ".Old" copy whose ".Dat" file exists
// becomes a copy of that ".Dat" file. Without copies (a fresh install) no
// ".Old" file is written: Setupnote would take them for an earlier
// installation's data. Returns a note for the user on each file brought back
// or set aside. Throws EInOutError.
std::vector<std::string> CreateMissingFiles(bool WithCopies = true);

// Writes all eight files from the arrays. All eight are complete on disk
// before the first one is replaced; on failure (EInOutError naming the file
// and the reason) the previous files stay whole.
void SaveFiles();

// Under the folder's lock, before anything is read for writing: completes a
// save cut short after its commit and removes leftovers of unfinished ones.
void RecoverDataFiles();
