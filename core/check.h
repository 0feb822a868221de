#pragma once
// The event check: which birthdays and tasks fall due within the look-ahead
// intervals, as rows for the main window's two panes. Pure computation: the
// window code puts the date line into its date strip, draws the rows, or
// ends the program, as CheckCompute's result says.

#include "lib/clock.h"
#include "lib/colorvalue.h"
#include "core/datafiles.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One birthday row; an empty Name marks a row not in use.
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

// One task row; an empty Name marks a row not in use.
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

extern std::array<TBirthdayRow, SlotCount> BirthdayRows;
extern std::array<TTaskRow, SlotCount> TaskRows;
extern bool FlagViewH;         // the last check produced a birthday row
extern bool FlagViewJ;         // ... a task row
extern std::string BirthdayHeading, TaskHeading; // pane headings
extern bool EditMode;              // edit mode: stay even when nothing is due

// Whether the command line asks for edit mode: "edit", in any case, first.
bool EditModeParam(const std::vector<std::string>& Params);

// Row fonts as start-up sets them: birthday rows black / blue / red of size
// FontSizeH, task rows black / blue / purple / purple of size 9.
void InitRows(int32_t FontSizeH);

// "Сегодня !!!" red, "Завтра !" fuchsia, else e.g. "5  дней" blue.
std::string DaysLeftText(int32_t Delta, TColor& Color);

// "Сегодня   5.03.2012, Понедельник".
std::string DateLine(const TToday& Now);

struct TCheckResult {
    TToday Now{};         // the date checked against; DateLine(Now) is the strip's caption
    bool MustEnd = false; // nothing due and not in edit mode: EndPlanner
};

// Rebuilds BirthdayRows, TaskRows, FlagViewH, FlagViewJ, BirthdayHeading and TaskHeading from the records,
// IntervalH, IntervalJ, Edit and Today(). Only FontColorRest of the filled
// rows changes among the font fields. The window code then sets the date
// strip's caption and either calls EndPlanner (MustEnd) or PaintBirthdayPane and PaintTaskPane.
// A repeating task with Interval 0 counts as yearly.
TCheckResult CheckCompute();
