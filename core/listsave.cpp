/*
 * Converts between the records and the two list windows' grids, and saves a grid back. Filling
 * packs the used slots into consecutive rows. Saving validates every named row first, then clears
 * a copy of the records, writes data row r into slot r - 1, moves that list's reminders to follow
 * their rows, and passes the copy to SaveFiles. Records are replaced only when SaveFiles returns
 * or reports a committed save. Each rejected cell sets PendingMessage to 206.
 */
#include "core/listsave.h"

#include "core/safefile.h"
#include "lib/messages.h"
#include "lib/shortstring.h"

#include <algorithm>

const std::array<const char*, HColCount> BirthdayHeaders = {"",      "Имя", "День",
                                                            "Месяц", "Год", "Карт."};
const std::array<const char*, JColCount> TaskHeaders = {
    "", "Наименование", "День", "Месяц", "Год", "Час", "Мин", "Повтор", "Период"};

const char* const RepYesText = "  Да";
const char* const RepNoText = "  Нет";
const char* const MonthlyText = "M";

namespace {

// A column or row outside the ragged table yields one shared static empty string, so callers may
// index freely and keep the reference.
const std::string& Cell(const TGridCells& Cells, int Col, int Row) {
    static const std::string Empty;
    if (Col < 0 || Row < 0 || static_cast<std::size_t>(Col) >= Cells.size())
        return Empty;
    const auto& Column = Cells[static_cast<std::size_t>(Col)];
    return static_cast<std::size_t>(Row) < Column.size() ? Column[static_cast<std::size_t>(Row)]
                                                         : Empty;
}

// The last data row a save looks at.
int LastRow(const TGridCells& Cells) {
    std::size_t Rows = 0;
    for (const auto& Column : Cells)
        Rows = std::max(Rows, Column.size());
    // The tallest column decides the row count, capped at LastSavedRow so rows past the last slot
    // are ignored. An empty table gives -1, so row loops do not run.
    return std::min(static_cast<int>(Rows) - 1, LastSavedRow);
}

TGridCells EmptyGrid(const char* const* Headers, int Cols, int Rows) {
    TGridCells Cells(static_cast<std::size_t>(Cols),
                     std::vector<std::string>(static_cast<std::size_t>(Rows)));
    for (int C = 0; C < Cols; ++C)
        Cells[static_cast<std::size_t>(C)][0] = Headers[C];
    return Cells;
}

TGridCheck Bad(int Col, int Row) {
    // Every rejected cell leaves message 206 pending, whichever check found it.
    PendingMessage = 206;
    return {false, Col, Row};
}

bool Blank(char C) {
    return C == ' ' || C == '\t';
}

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

TGridCheck CheckNumbers(const TGridCells& Cells, int Row, std::initializer_list<int> Cols) {
    // Columns are checked in the order given, and the first bad one is the cell reported.
    for (const int Col : Cols) {
        uint16_t Value = 0;
        if (!NumberCellValue(Cell(Cells, Col, Row), Value))
            return Bad(Col, Row);
    }
    return {};
}

// Called only after validation, so the conversion's result is ignored.
uint16_t Number(const TGridCells& Cells, int Col, int Row) {
    uint16_t Value = 0;
    NumberCellValue(Cell(Cells, Col, Row), Value);
    return Value;
}

bool Repeats(const std::string& Text) {
    // Trims before comparing, so RepYesText with its leading spaces counts as repeating and
    // RepNoText does not.
    return Trim(Text) == "Да";
}

} // namespace

int GridRowCount(std::size_t UsedSlots) {
    // With all SlotCount slots in use, one extra row gives every record a data row; for example,
    // 500 used slots give 501 rows.
    return UsedSlots >= SlotCount ? ListRowCount + 1 : ListRowCount;
}

TGridCells BirthdayGridCells(const TBirthdays& Records, const TAGlyph& Glyphs) {
    const auto Used = std::count_if(Records.begin(), Records.end(),
                                    [](const TBirthday& R) { return !R.Name.empty(); });
    TGridCells Cells =
        EmptyGrid(BirthdayHeaders.data(), HColCount, GridRowCount(static_cast<std::size_t>(Used)));
    std::size_t N = 1;
    for (std::size_t I = 0; I < SlotCount; ++I) {
        const TBirthday& R = Records[I];
        if (R.Name.empty())
            continue;
        // N is the next free row, so used slots follow each other without gaps. With slots 0 to 2
        // used and 3 to 6 empty, slot 7 lands in row 4, and column 0 shows 4.
        Cells[0][N] = std::to_string(N);
        Cells[HColName][N] = R.Name;
        Cells[HColDay][N] = std::to_string(R.Day);
        Cells[HColMonth][N] = std::to_string(R.Month);
        Cells[HColYear][N] = std::to_string(R.Year);
        // The picture is looked up by slot index I, not by row.
        Cells[HColGlyph][N] = Glyphs[I];
        ++N;
    }
    return Cells;
}

TGridCells TaskGridCells(const TTasks& Records, const TARep& Reps) {
    const auto Used = std::count_if(Records.begin(), Records.end(),
                                    [](const TTask& R) { return !R.Name.empty(); });
    TGridCells Cells =
        EmptyGrid(TaskHeaders.data(), JColCount, GridRowCount(static_cast<std::size_t>(Used)));
    std::size_t N = 1;
    for (std::size_t I = 0; I < SlotCount; ++I) {
        const TTask& R = Records[I];
        if (R.Name.empty())
            continue;
        Cells[0][N] = std::to_string(N);
        Cells[JColName][N] = R.Name;
        Cells[JColDay][N] = std::to_string(R.Day);
        Cells[JColMonth][N] = std::to_string(R.Month);
        Cells[JColYear][N] = std::to_string(R.Year);
        Cells[JColHour][N] = std::to_string(R.Hour);
        Cells[JColMinute][N] = std::to_string(R.Minute);
        Cells[JColRep][N] = Reps[I].Rep ? RepYesText : RepNoText;
        Cells[JColPeriod][N] = PeriodText(Reps[I].Interval);
        ++N;
    }
    return Cells;
}

std::string PeriodText(uint8_t Interval) {
    // Every interval from MonthlyInterval up shows as MonthlyText, so 200 is displayed as "M" and
    // saved back as 128.
    return Interval >= MonthlyInterval ? MonthlyText : std::to_string(Interval);
}

bool NumberCellValue(const std::string& Text, uint16_t& Value) {
    // StrToIntError sees a short string only; past 255 bytes just the
    // leading zeros can still leave a number in range, so they go first.
    if (Text.size() > ShortStringMax) {
        const auto First = Text.find_first_not_of('0');
        // Leading zeros are dropped, and an all-zero text becomes "0". For example, 300 zeros
        // followed by "42" leave "42", which fits.
        const std::string Rest = First == std::string::npos ? "0" : Text.substr(First);
        // Too long even without zeros means far more digits than any 32-bit value, so the cell is
        // rejected here.
        if (Rest.size() > ShortStringMax) {
            PendingMessage = 206;
            return false;
        }
        return StrToIntError(Rest, Value);
    }
    return StrToIntError(Text, Value);
}

std::optional<uint8_t> PeriodValue(const std::string& Text) {
    if (Text == MonthlyText)
        return MonthlyInterval;
    std::size_t P = 0;
    // Leading spaces and tabs are skipped. Trailing ones reach the digit check and reject the
    // cell.
    while (P < Text.size() && Blank(Text[P]))
        ++P;
    bool Negative = false;
    if (P < Text.size() && (Text[P] == '+' || Text[P] == '-')) {
        Negative = Text[P] == '-';
        ++P;
    }
    // An empty text, or a sign or blanks with no digit after them, is rejected.
    if (P == Text.size())
        return std::nullopt;
    int64_t Value = 0;
    for (; P < Text.size(); ++P) {
        if (!IsDigit(Text[P]))
            return std::nullopt;
        Value = Value * 10 + (Text[P] - '0');
        // Stops once past 2147483648, so int64 never overflows and "-2147483648" is still
        // accepted.
        if (Value > int64_t{INT32_MAX} + 1)
            return std::nullopt;
    }
    if (Negative)
        Value = -Value;
    // A positive 2147483648 is refused here, while the negative one passed.
    if (Value > INT32_MAX)
        return std::nullopt;
    // Keeps the low 8 bits of the two's-complement value: "-1" gives 255, "300" gives 44, "256"
    // gives 0.
    return static_cast<uint8_t>(static_cast<uint64_t>(Value) & 0xFF);
}

std::string GlyphValue(const std::string& Text) {
    // Only exact, case-sensitive matches survive; "heart" becomes "None".
    for (const char* Valid : {"None", "Cookie", "Heart", "Heart+"})
        if (Text == Valid)
            return Text;
    return "None";
}

std::string CutUtf8(const std::string& Text, std::size_t Max) {
    if (Text.size() <= Max)
        return Text;
    // Back to the first byte of the character that would be split; a longer
    // run of continuation bytes is no UTF-8 character and is cut where it is.
    std::size_t End = Max;
    // Steps back at most three bytes while Text[End] is a continuation byte. For example, "abc"
    // followed by two two-byte letters with Max 4: Text[4] is a continuation byte, End becomes 3,
    // and the result is "abc".
    while (End > 0 && Max - End < 3 && (static_cast<unsigned char>(Text[End]) & 0xC0) == 0x80)
        --End;
    // If no lead byte was found within that reach, the cut stays at Max.
    if ((static_cast<unsigned char>(Text[End]) & 0xC0) == 0x80)
        End = Max;
    return Text.substr(0, End);
}

TGridCheck ValidateBirthdayGrid(const TGridCells& Cells) {
    // Rows with an empty name are skipped, so their other cells may hold anything.
    for (int Row = 1; Row <= LastRow(Cells); ++Row) {
        if (Cell(Cells, HColName, Row).empty())
            continue;
        if (const TGridCheck R = CheckNumbers(Cells, Row, {HColDay, HColMonth, HColYear}); !R.Ok)
            return R;
    }
    return {};
}

TGridCheck ValidateTaskGrid(const TGridCells& Cells) {
    for (int Row = 1; Row <= LastRow(Cells); ++Row) {
        if (Cell(Cells, JColName, Row).empty())
            continue;
        // The period is checked before the numbers, so when both are bad the period cell is
        // reported. A zero after the low-byte cut also counts, for example "256" on a repeating
        // row.
        const auto Period = PeriodValue(Cell(Cells, JColPeriod, Row));
        // A repeating task every 0 years would never be due as typed.
        if (!Period || (*Period == 0 && Repeats(Cell(Cells, JColRep, Row))))
            return Bad(JColPeriod, Row);
        if (const TGridCheck R =
                CheckNumbers(Cells, Row, {JColDay, JColMonth, JColYear, JColHour, JColMinute});
            !R.Ok)
            return R;
    }
    return {};
}

TGridCheck SaveBirthdayGrid(const TGridCells& Cells, TBirthdays& Records, TAGlyph& Glyphs) {
    // Validation returns before any record is cleared.
    if (const TGridCheck R = ValidateBirthdayGrid(Cells); !R.Ok)
        return R;
    // Glyphs are not touched, so pictures of slots that stay empty keep their old values.
    for (TBirthday& R : Records) {
        R.Name.clear();
        R.Year = R.Month = R.Day = 0;
    }
    for (int Row = 1; Row <= LastRow(Cells); ++Row) {
        const std::string& Name = Cell(Cells, HColName, Row);
        if (Name.empty())
            continue;
        // Row r always lands in slot r - 1, whichever slot it was filled from, so records from
        // gapped slots are saved back compacted.
        const auto I = static_cast<std::size_t>(Row - 1);
        Glyphs[I] = GlyphValue(Cell(Cells, HColGlyph, Row));
        TBirthday& R = Records[I];
        R.Name = CutUtf8(Name, HolyDayNameMax);
        R.Day = Number(Cells, HColDay, Row);
        R.Month = Number(Cells, HColMonth, Row);
        R.Year = Number(Cells, HColYear, Row);
    }
    return {};
}

TGridCheck SaveTaskGrid(const TGridCells& Cells, TTasks& Records, TARep& Reps) {
    if (const TGridCheck R = ValidateTaskGrid(Cells); !R.Ok)
        return R;
    for (std::size_t I = 0; I < SlotCount; ++I) {
        TTask& R = Records[I];
        R.Name.clear();
        R.Year = R.Month = R.Day = 0;
        R.Hour = R.Minute = 0;
        // Repeat settings are reset along with the tasks.
        Reps[I] = TRepeat{};
    }
    for (int Row = 1; Row <= LastRow(Cells); ++Row) {
        const std::string& Name = Cell(Cells, JColName, Row);
        if (Name.empty())
            continue;
        const auto I = static_cast<std::size_t>(Row - 1);
        Reps[I].Rep = Repeats(Cell(Cells, JColRep, Row));
        // The dereference holds because ValidateTaskGrid accepted this row's period.
        Reps[I].Interval = *PeriodValue(Cell(Cells, JColPeriod, Row));
        TTask& R = Records[I];
        R.Name = CutUtf8(Name, JobNameMax);
        R.Day = Number(Cells, JColDay, Row);
        R.Month = Number(Cells, JColMonth, Row);
        R.Year = Number(Cells, JColYear, Row);
        // Hour and minute keep only the low 8 bits of the 16-bit cell value.
        R.Hour = static_cast<uint8_t>(Number(Cells, JColHour, Row) & 0xFF);
        R.Minute = static_cast<uint8_t>(Number(Cells, JColMinute, Row) & 0xFF);
    }
    return {};
}

TGridCells ListCells(TListKind Kind, const TRecords& Records) {
    return Kind == TListKind::Birthdays
               ? BirthdayGridCells(Records.Birthdays, Records.BirthdayPictures)
               : TaskGridCells(Records.Tasks, Records.TaskRepeats);
}

std::vector<int> FilledRowSlots(TListKind Kind, const TRecords& Records, std::size_t RowCount) {
    // One flag per slot, set where the chosen list holds a name; PackedRowSlots turns these into
    // the row-to-slot map for RowCount rows.
    std::vector<bool> Used(SlotCount);
    for (std::size_t I = 0; I < SlotCount; ++I)
        Used[I] = Kind == TListKind::Birthdays ? !Records.Birthdays[I].Name.empty()
                                               : !Records.Tasks[I].Name.empty();
    return PackedRowSlots(Used, RowCount);
}

namespace {

// Writes New; Records become New once the files hold them.
TListSaveResult WriteAndTake(TRecords& Records, TRecords New, const TDataFiles& Files) {
    using TOutcome = TListSaveResult::TOutcome;
    TListSaveResult Result;
    try {
        // On ECommittedSaveError the files already hold New, so the result becomes NotAllReplaced
        // and control falls through to take New.
        SaveFiles(New, Files);
    } catch (const ECommittedSaveError& E) {
        // The new records stand on disk for every reader; memory keeps them.
        Result = {TOutcome::NotAllReplaced, {}, E.FileName, E.Reason};
    } catch (const EInOutError& E) {
        // Any other I/O failure returns before Records changes, so memory still matches the
        // unchanged files.
        return {TOutcome::NotSaved, {}, E.FileName, E.Reason};
    }
    Records = std::move(New);
    return Result;
}

} // namespace

TListSaveResult SaveList(TListKind Kind, const TGridCells& Cells, TRecords& Records,
                         const TDataFiles& Files, const std::vector<int>* RowSlots) {
    using TOutcome = TListSaveResult::TOutcome;
    TListSaveResult Result;
    // All work is done on a copy, so a bad cell or a failed write leaves Records as they were.
    TRecords New = Records;
    Result.Bad = Kind == TListKind::Birthdays
                     ? SaveBirthdayGrid(Cells, New.Birthdays, New.BirthdayPictures)
                     : SaveTaskGrid(Cells, New.Tasks, New.TaskRepeats);
    if (!Result.Bad.Ok) {
        Result.Outcome = TOutcome::BadCell;
        return Result;
    }
    // Each record's reminder goes where its row is saved.
    const int NameCol = Kind == TListKind::Birthdays ? HColName : JColName;
    // Named[r] tells whether grid row r has a name. Index 0, the header row, stays false.
    std::vector<bool> Named(static_cast<std::size_t>(LastRow(Cells)) + 1);
    for (int Row = 1; Row <= LastRow(Cells); ++Row)
        Named[static_cast<std::size_t>(Row)] = !Cell(Cells, NameCol, Row).empty();
    // Without RowSlots, the map is computed from the records as they were before this save,
    // matching how ListCells packed them.
    const std::vector<int> Filled =
        RowSlots ? *RowSlots : FilledRowSlots(Kind, Records, Named.size());
    TReminderSlots& Slots =
        Kind == TListKind::Birthdays ? New.Reminders.Birthdays : New.Reminders.Tasks;
    // Only the saved list's reminders are remapped from the rows' old slots to the rows that keep
    // a name.
    Slots = ReminderSlotsAfterSave(Slots, Filled, Named);
    return WriteAndTake(Records, std::move(New), Files);
}

TListSaveResult SaveReminderChange(TRecords& Records, const TDataFiles& Files,
                                   const std::function<void(TReminders&)>& Change) {
    TRecords New = Records;
    Change(New.Reminders);
    return WriteAndTake(Records, std::move(New), Files);
}
