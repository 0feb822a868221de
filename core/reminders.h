#pragma once
// "Reminders.Dat": what a record adds to the four data files (its own lead
// time, a birthday without a year, a done or snoozed occurrence) and the
// identity that follows the record through list edits. A small text file
// of one line a record, beside the data files and saved with them; a folder
// without it behaves exactly as before.
//
// The file, lines ended by LF:
//   TEMPRA-REMINDERS 1
//   NEXTPERIOD                      (only when that option is on)
//   B <slot> <id> <print> <lead> <noyear> <done> <snooze>
//   T <slot> ...                    (B: a birthday, T: a task)
//   END
// slot 0..499; id 16 hex digits, unique, not all zero; print 16 hex digits, the record's
// fingerprint at the save that wrote the line; lead -1 (as the options say)
// or 0..365; noyear 0 or 1 (tasks 0); done and snooze -1 or a day number.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TBirthday;
struct TTask;

constexpr int32_t LeadMax = 365;
constexpr int32_t NoDay = -1;
// Day numbers far beyond any date the planner can hold.
constexpr int32_t DayNumberMax = 1'000'000;
// Far above 1,000 lines of ours (about 80 KiB).
constexpr std::size_t ReminderFileLimit = 256u << 10;

// One record's entry. A default one says nothing and is not written.
struct TReminder {
    uint64_t Id = 0;             // 0 until the record first needs an entry
    int32_t Lead = -1;           // own look-ahead in days; -1: the options' interval
    bool NoYear = false;         // a birthday whose year is not known
    int32_t DoneDay = NoDay;     // the due day of the occurrence marked done
    int32_t SnoozeUntil = NoDay; // hidden while today's day number is below this
    bool Says() const { return Lead >= 0 || NoYear || DoneDay != NoDay || SnoozeUntil != NoDay; }
    bool operator==(const TReminder&) const = default;
};

// The entries of the 500 slots of one list. A folder without reminders
// keeps none in memory: the log-on check then touches no page for them.
class TReminderSlots {
public:
    static constexpr std::size_t Count = 500;
    // Reading never allocates; a slot without entry reads as a default one.
    const TReminder& operator[](std::size_t I) const;
    // Writing makes the 500 entries on first use.
    TReminder& operator[](std::size_t I);
    const TReminder& at(std::size_t I) const;
    TReminder& at(std::size_t I);
    bool Any() const { return !FSlots.empty(); }
    // Equal when every slot reads the same.
    bool operator==(const TReminderSlots& Other) const;

private:
    std::vector<TReminder> FSlots; // empty, or Count entries
};

struct TReminders {
    TReminderSlots Birthdays, Tasks;
    bool NextPeriod = false; // "Учитывать события следующего месяца и года"
    bool Present = false; // a file stands under the name (taken or not)
    bool Refused = false; // it stands there but was not taken
    // What the user is told: why the file was not taken, entries dropped.
    std::vector<std::string> Notes;
    // An entry or the option says something.
    bool Says() const;
    // Something to write: what Says, or a file that was there.
    bool Needed() const;
    bool operator==(const TReminders&) const = default;
};

// A fresh random identity, never 0; written as 16 hex digits.
uint64_t NewReminderId();

// The entry of a birthday's or a task's slot, given an identity when it has
// none yet: what a window changes.
TReminder& EntryToChange(TReminders& R, bool Birthday, std::size_t Slot);

// A lead time as typed: empty (as in the options, -1) or 0..365 in decimal
// digits; nothing else.
bool LeadFromText(const std::string& Text, int32_t& Lead);

// The record's fingerprint: a corrected record gets a new one at its save.
uint64_t BirthdayPrint(const TBirthday& R);
uint64_t TaskPrint(const TTask& R);

// The note on a file not taken.
std::string RefusedNote(const std::string& FileName, const std::string& Why);

// The file's bytes for the records they go with.
std::string RemindersImage(const TReminders& R, const std::array<TBirthday, 500>& Birthdays,
                           const std::array<TTask, 500>& Tasks);

// Reads a file's bytes against the records now in the slots. Throws nothing:
// a malformed file gives no entries, Refused, and a note saying why; an
// entry whose record has changed under it (a program that does not know the
// file moved or rewrote the record) goes with the one record of its
// fingerprint that has no entry, or is dropped; an entry for an empty slot
// is dropped and noted. Each note names the file by FileName.
TReminders ParseReminders(const std::string& Bytes, const std::array<TBirthday, 500>& Birthdays,
                          const std::array<TTask, 500>& Tasks, const std::string& FileName);

// The same, fed piece by piece as the file is read, so that the file is
// never held whole: the records must be read in full before the first Take.
class TReminderReader {
public:
    TReminderReader(const std::array<TBirthday, 500>& Birthdays,
                    const std::array<TTask, 500>& Tasks);
    void Take(const char* Data, std::size_t Size);
    TReminders Finish(const std::string& FileName);

private:
    void TakeLine(std::string_view Line);
    void Refuse(std::string Why);

    const std::array<TBirthday, 500>& FBirthdays;
    const std::array<TTask, 500>& FTasks;
    TReminders FOut;
    std::string FLine; // a line not yet ended
    std::size_t FBytes = 0, FLineNo = 0;
    bool FEnded = false;
    std::string FWhy; // set: refused
    std::array<bool, 500> FSeenB{}, FSeenT{};
    std::vector<uint64_t> FIds;
    struct TMoved {
        bool Birthday;
        std::size_t Slot;
        uint64_t Print;
        TReminder R;
    };
    std::vector<TMoved> FMoved; // entries whose record changed under them
};

// The entries of a list rebuilt from its grid: row r of the grid was filled
// from slot RowSlots[r] (-1: a new row or one whose name was cleared) and is
// saved into slot r - 1. Rows without a name leave their slot without entry.
TReminderSlots ReminderSlotsAfterSave(const TReminderSlots& Before,
                                      const std::vector<int>& RowSlots,
                                      const std::vector<bool>& RowNamed);

// The rows filling makes of the slots in use: RowSlots[r] for every row.
std::vector<int> PackedRowSlots(const std::vector<bool>& SlotUsed, std::size_t RowCount);
