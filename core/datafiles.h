#pragma once
// The planner's records and their four data files (plus the four ".Old"
// copies). Files are plain images of the 500-slot arrays: little-endian,
// records back to back, no header. Records are encoded field by field.

#include "core/reminders.h"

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
// Stored is the flag byte as read: any byte but 0 means repeating, and a
// save that does not rebuild the repetitions writes it back unchanged.
struct TRepeat {
    bool Rep = false;
    uint8_t Interval = 1;
    uint8_t Stored = 0;
};

bool operator==(const TBirthday&, const TBirthday&);
bool operator==(const TTask&, const TTask&);
bool operator==(const TRepeat&, const TRepeat&);

using TBirthdays = std::array<TBirthday, SlotCount>;
using TTasks = std::array<TTask, SlotCount>;
using TBirthdayPictures = std::array<std::string, SlotCount>; // "None", "Heart", ...
using TTaskRepeats = std::array<TRepeat, SlotCount>;

// Everything the four data files hold. Birthday i goes with picture i,
// task i with repetition i. A new value has every slot empty, every picture
// "None" and every repetition {false, 1}.
struct TRecords {
    TRecords();
    TBirthdays Birthdays;               // HolyDay.Dat
    TTasks Tasks;                       // Job.Dat
    TBirthdayPictures BirthdayPictures; // HolyDayGlyph.Dat
    TTaskRepeats TaskRepeats;           // JobRep.Dat
    TReminders Reminders;               // Reminders.Dat, when the folder has one
    bool operator==(const TRecords&) const = default;
};

// The eight data files of a folder, full names in the file system's form.
struct TDataFiles {
    std::string HolyDay, Job, HolyDayGlyph, Rep;
    std::string HolyDayOld, JobOld, HolyDayGlyphOld, RepOld;
    // The reminders beside them, saved in the same transaction; not one of
    // the eight, as a folder need not have it.
    std::string Reminders, RemindersOld;

    // The files of the folder Folder (its name ends with the separator).
    static TDataFiles In(const std::string& Folder);
    // The eight names, the four ".Dat" files first, as a save writes them.
    std::vector<std::string> All() const;
};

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
    Loaded,  // Records hold the files' data
    Missing, // a ".Dat" file was missing: the program must end now
};

// Start-up load. Tests the four ".Dat" files in the order HolyDay, glyphs,
// repetitions, tasks. When one is missing: reads nothing, sets PendingMessage to 32 and
// shows it with ShowPendingMessage (message 32 as an error), then
// CreateMissingFiles, shows its notes through the dialog, and returns
// Missing; the caller then ends the program. Otherwise ReadDataFiles and
// Loaded.
// Throws EInOutError (a short or unreadable file, or a failure to create a
// missing one). After a throw the caller must end the program without saving:
// Records may not hold what the files hold.
TLoadResult LoadFiles(const TDataFiles& Files, TRecords& Records);

// Reads the four ".Dat" files into Records and never writes anything. A
// missing, unreadable or short record file throws EInOutError naming it, and
// then Records is unchanged; only a file that fails while it is read
// (shortened by another program meanwhile) leaves Records empty instead. A glyph file with fewer
// than 500 lines gives empty picture names to the remaining slots; entries beyond the 500th are
// ignored.
void ReadDataFiles(const TDataFiles& Files, TRecords& Records);

// Writes only those of the eight files that do not exist yet; nothing that
// exists is ever replaced. A missing ".Dat" file whose ".Old" copy is whole
// is brought back from that copy; only without a usable copy is it written
// from Records (empty at start-up), and a damaged copy is first renamed
// to "<name>.Old.damaged". A missing ".Old" copy whose ".Dat" file exists
// becomes a copy of that ".Dat" file. Without copies (a fresh install) no
// ".Old" file is written: Setupnote would take them for an earlier
// installation's data. Returns a note for the user on each file brought back
// or set aside. Throws EInOutError.
std::vector<std::string> CreateMissingFiles(const TDataFiles& Files, const TRecords& Records,
                                            bool WithCopies = true);

// Writes all eight files from Records. All eight are complete on disk
// before the first one is replaced; on failure (EInOutError naming the file
// and the reason) the previous files stay whole.
void SaveFiles(const TRecords& Records, const TDataFiles& Files);

// Writes only the reminders file and its copy, as one transaction.
void SaveReminders(const TRecords& Records, const TDataFiles& Files);

// Under the folder's lock, after the read: a reminders file that was not
// taken is renamed to "<name>.damaged" (numbered like the damaged copies),
// so that the saves from now on write a fresh one; the notes say so.
void SetAsideRefusedReminders(const TDataFiles& Files, TRecords& Records);

// The same, with more files of the folder (the address-book sync's) in the
// same transaction, after the eight.
struct TFileImage;
void SaveFiles(const TRecords& Records, const TDataFiles& Files,
               const std::vector<TFileImage>& Beside);

// Files of the folder beside the eight that a save may name: the sync's
// state and its accounts (bare names).
inline constexpr const char* SyncFileNames[] = {"Contacts.Dat", "Tempra_accounts.ini"};

// Under the folder's lock, before anything is read for writing: completes a
// save cut short after its commit and removes leftovers of unfinished ones.
// NameIni is the folder's settings file, saved the same way.
void RecoverDataFiles(const TDataFiles& Files, const std::string& NameIni);
