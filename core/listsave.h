#pragma once
// The two list windows' grids as plain texts: filling them from the records
// and turning them back into records. A save checks every row before it
// touches a record, so a bad cell never leaves half-rebuilt records behind.
//
// Entry points for table tests and fuzzing: ValidateBirthdayGrid and
// ValidateTaskGrid take any cell texts (ragged or short tables included).

#include "core/datafiles.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Cells[col][row], row 0 the headers and column 0 the running numbers, as
// the window's grid holds them. A missing cell reads as empty.
using TGridCells = std::vector<std::vector<std::string>>;

using TAGlyph = TBirthdayPictures;
using TARep = TTaskRepeats;

// Birthday grid: number, name, day, month, year, picture.
constexpr int HColCount = 6;
constexpr int HColName = 1;
constexpr int HColDay = 2;
constexpr int HColMonth = 3;
constexpr int HColYear = 4;
constexpr int HColGlyph = 5;

// Task grid: number, description, day, month, year, hour, minute,
// repetition, period.
constexpr int JColCount = 9;
constexpr int JColName = 1;
constexpr int JColDay = 2;
constexpr int JColMonth = 3;
constexpr int JColYear = 4;
constexpr int JColHour = 5;
constexpr int JColMinute = 6;
constexpr int JColRep = 7;
constexpr int JColPeriod = 8;

// Rows of a grid: the header row and 499 data rows; one more data row when
// all 500 slots are in use, so that a list read from full files loses no
// record when it is saved.
constexpr int ListRowCount = 500;
int GridRowCount(std::size_t UsedSlots);

// Data row r holds slot r - 1; rows past the last slot are never saved.
constexpr int LastSavedRow = static_cast<int>(SlotCount);

extern const std::array<const char*, HColCount> BirthdayHeaders; // "", "Имя", ...
extern const std::array<const char*, JColCount> TaskHeaders; // "", "Наименование", ...

// "  Да" / "  Нет", with their two leading spaces.
extern const char* const RepYesText;
extern const char* const RepNoText;
// Period 128 and above: every month.
extern const char* const MonthlyText; // "M"
constexpr uint8_t MonthlyInterval = 128;

// The grids as filling makes them: headers, then the slots in use packed
// into rows 1, 2, ... in slot order, numbered in column 0.
TGridCells BirthdayGridCells(const TBirthdays& Records, const TAGlyph& Glyphs);
TGridCells TaskGridCells(const TTasks& Records, const TARep& Reps);

std::string PeriodText(uint8_t Interval);

// A number cell: decimal digits only, no sign, no blanks, at most
// 2147483647; the value's low 16 bits. Otherwise false, with PendingMessage 206.
bool NumberCellValue(const std::string& Text, uint16_t& Value);

// A period cell: exactly "M" (128), or a signed decimal integer in 32 bits
// with blanks before it and none after it (its low 8 bits).
std::optional<uint8_t> PeriodValue(const std::string& Text);

// A picture cell as saved: one of "None", "Cookie", "Heart", "Heart+",
// anything else "None".
std::string GlyphValue(const std::string& Text);

// Cuts a UTF-8 text to at most Max bytes without splitting a character.
std::string CutUtf8(const std::string& Text, std::size_t Max);

// The first bad cell of a save, rows in order, within a row in the order the
// save takes them; Ok when there is none.
struct TGridCheck {
    bool Ok = true;
    int Col = 0;
    int Row = 0;
    bool operator==(const TGridCheck&) const = default;
};

// Every row with a name must have a number in its day, month and year cells.
// A bad cell leaves message 206 pending in PendingMessage.
TGridCheck ValidateBirthdayGrid(const TGridCells& Cells);

// Every row with a description must have a period ("M" or an integer; for a
// repeating task not one whose low 8 bits are 0) and numbers in its day,
// month, year, hour and minute cells. A bad cell leaves message 206 pending.
TGridCheck ValidateTaskGrid(const TGridCells& Cells);

// Validates, and only when every row is good rebuilds the records: all slots
// cleared (pictures of empty slots kept), then data row r into slot r - 1.
// On a bad cell the records are untouched.
TGridCheck SaveBirthdayGrid(const TGridCells& Cells, TBirthdays& Records, TAGlyph& Glyphs);
TGridCheck SaveTaskGrid(const TGridCells& Cells, TTasks& Records, TARep& Reps);

// The two lists.
enum class TListKind { Birthdays, Tasks };

// The grid of a list as filling makes it.
TGridCells ListCells(TListKind Kind, const TRecords& Records);

// What "Сохранить" of a list came to.
struct TListSaveResult {
    enum class TOutcome {
        Saved,          // the files hold the grid
        BadCell,        // Bad names the cell, message 206 is pending; nothing changed
        NotSaved,       // the write failed: the files and Records are as before
        NotAllReplaced, // failed after its commit: the files hold the grid
    };
    TOutcome Outcome = TOutcome::Saved;
    TGridCheck Bad;
    std::string FileName, Reason; // a failed write: the file and the system's reason
    // True when the files, and so Records, hold the grid.
    bool Changed() const {
        return Outcome == TOutcome::Saved || Outcome == TOutcome::NotAllReplaced;
    }
};

// The list save: checks every row, rebuilds that list's records from the
// grid and writes the eight files. Records take the new records exactly when
// the files hold them.
// RowSlots[r] is the slot grid row r was filled from, -1 for a row typed in
// or whose name was cleared since (see TListDialog): each reminder follows
// its record's row and a row that became someone else gets none. Without
// it the rows are taken as filling made them.
TListSaveResult SaveList(TListKind Kind, const TGridCells& Cells, TRecords& Records,
                         const TDataFiles& Files, const std::vector<int>* RowSlots = nullptr);

// A change of the reminders (a window's choice), saved at once with the
// records in one transaction. Records take it exactly when the files do.
TListSaveResult SaveReminderChange(TRecords& Records, const TDataFiles& Files,
                                   const std::function<void(TReminders&)>& Change);

// The slot each row of a freshly filled grid of RowCount rows holds.
std::vector<int> FilledRowSlots(TListKind Kind, const TRecords& Records, std::size_t RowCount);
