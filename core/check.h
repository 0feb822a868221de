#pragma once
// The event check: which birthdays and tasks fall due within the look-ahead
// intervals, as rows for the main window's two panes. Pure computation: the
// window code puts the date line into its date strip, draws the rows, or
// ends the program, as CheckCompute's result says.

#include "lib/clock.h"
#include "lib/colorvalue.h"
#include "core/datafiles.h"

#include <cstdint>
#include <string>
#include <vector>

// One birthday row of the birthday pane.
struct TBirthdayRow {
    std::string Name;
    std::string Rest; // days-left text
    std::string Age;
    std::string Glyph;
    TColor FontColorName = clBlack;
    int32_t FontSizeName = 14;
    TColor FontColorRest = clBlue;
    int32_t FontSizeRest = 14;
    TColor FontColorAge = clRed;
    int32_t FontSizeAge = 14;
};

// One task row of the task pane.
struct TTaskRow {
    std::string Name;
    std::string Rest;
    std::string Date; // "08.03.2012": the stored date, also for repeating tasks
    std::string Time; // "09:30"
    TRepeat Rep;
    TColor FontColorName = clBlack;
    int32_t FontSizeName = 9;
    TColor FontColorRest = clBlue;
    int32_t FontSizeRest = 9;
    TColor FontColorDate = clPurple;
    int32_t FontSizeDate = 9;
    TColor FontColorTime = clPurple;
    int32_t FontSizeTime = 9;
};

extern bool EditMode; // edit mode: stay even when nothing is due

// Whether the command line asks for edit mode: "edit", in any case, first.
bool EditModeParam(const std::vector<std::string>& Params);

// Row fonts as start-up sets them: birthday rows black / blue / red of size
// FontSizeH, task rows black / blue / purple / purple of size 9. Every row a
// later check makes takes them.
void InitRows(int32_t FontSizeH);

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
    bool MustEnd = false;   // nothing due and not in edit mode: EndPlanner
    std::string BirthdayHeading, TaskHeading; // the panes' headings
    // In slot order. A due slot without a name gives a row with an empty
    // Name, which the panes skip, as they skip unused rows.
    std::vector<TBirthdayRow> BirthdayRows;
    std::vector<TTaskRow> TaskRows;
};

// Runs the check on the records, IntervalH, IntervalJ, EditMode and Today().
// The window code then sets the date strip's caption and either calls
// EndPlanner (MustEnd) or draws the rows into the panes.
// A repeating task with Interval 0 counts as yearly.
TCheckResult CheckCompute();
