#pragma once
// The event check: which birthdays and tasks fall due within the look-ahead
// intervals, as rows for the main window's two panes. Pure computation: the
// window code puts the date line into its date strip, draws the rows, or
// ends the program, as CheckCompute's result says.

#include "core/datafiles.h"
#include "core/settings.h"
#include "lib/clock.h"
#include "lib/colorvalue.h"

#include <cstdint>
#include <string>
#include <vector>

// One text of a row as it is drawn.
struct TCell {
    std::string Text;
    TColor Color = clBlack;
    int32_t Size = 9;
    bool operator==(const TCell&) const = default;
};

// One row of a pane: its texts from left to right, as the pane's columns,
// the console agenda, the notification and screen readers all show them.
// The first cell is the name and the second the days left.
struct TRow {
    std::vector<TCell> Cells;
    std::string Glyph;    // a birthday's picture: "None", "Heart", ...
    bool Repeats = false; // a task that repeats
    // The record the row is of, and the day number of the occurrence shown:
    // what "Выполнено" and "Напомнить завтра" act on.
    std::size_t Slot = 0;
    int32_t DueDay = 0;
    const std::string& Name() const { return Cells.front().Text; }
    const std::string& Text(std::size_t Cell) const { return Cells.at(Cell).Text; }
};

// Where the cells of the two kinds of rows stand.
enum TBirthdayCell : std::size_t { BirthdayName, BirthdayRest, BirthdayAge };
enum TTaskCell : std::size_t { TaskName, TaskRest, TaskDate, TaskTime };

// Whether the command line asks for edit mode: "edit", in any case, first.
bool EditModeParam(const std::vector<std::string>& Params);

// The size of the birthday rows' texts: the window measures its font and
// asks for smaller rows where it is unusually wide.
constexpr int32_t BirthdayRowSize = 14;

// "Сегодня !!!" red, "Завтра !" fuchsia, else e.g. "5  дней" blue.
std::string DaysLeftText(int32_t Delta, TColor& Color);

// "Сегодня   5.03.2012, Понедельник".
std::string DateLine(const TToday& Now);

// What one run of the check found. The rows are made for due events only,
// so a start with nothing due makes none.
struct TCheckResult {
    TToday Now{};           // the date checked against; DateLine(Now) is the strip's caption
    bool FlagViewH = false; // a birthday row was made
    bool FlagViewJ = false; // a task row was made
    bool MustEnd = false;   // nothing due and not in edit mode: the program ends
    std::string BirthdayHeading, TaskHeading; // the panes' headings
    // In slot order. A due slot without a name gives a row with an empty
    // Name, which the panes skip, as they skip unused rows.
    std::vector<TRow> BirthdayRows;
    std::vector<TRow> TaskRows;
};

// What a check looks at.
struct TCheckInput {
    const TRecords& Records;
    const TSettings& Settings;
    bool EditMode = false; // stay even when nothing is due
    TToday Now = Today();
    int32_t BirthdaySize = BirthdayRowSize; // the birthday rows' text size
};

// The window code then sets the date strip's caption and either ends the
// program (MustEnd) or draws the rows into the panes.
// A repeating task with Interval 0 counts as yearly.
// The records' reminders, when the folder has them: a record's own lead time
// replaces the interval; a birthday without a year has no age cell; an
// occurrence marked done, or a record snoozed until after today, gives no
// row; with NextPeriod the next month's (monthly tasks) or next year's
// (birthdays, yearly and every-N-years tasks) occurrence counts too, once
// this period's has passed or was done.
TCheckResult CheckCompute(const TCheckInput& In);
