/*
 * Sets up the task list dialog and ties its repetition and period columns to a repetition chooser:
 * RowRepeat reads a row's two cells into a choice, the chooser (made on first use) edits it, and
 * OpenChooserAt writes the answer back into both cells before calling ChooserClosed.
 */
#include "planner/tasklist.h"

#include "core/listsave.h"
#include "lib/shortstring.h"
#include "planner/repeatchooser.h"
#include "planner/stringgrid.h"

TTaskList::TTaskList(TPlannerData& Data, std::function<void()> Saved, QWidget* Parent)
    : TListDialog(TListKind::Tasks, Data, std::move(Saved), Parent) {
    Build({"TaskList",
           "Список дел",
           QSize(1088, 305),
           RGBToColor(232, 232, 217),
           QRect(1, 0, 1085, 260),
           RGBToColor(228, 224, 175),
           JColCount,
           {22, 697, 40, 64, 52, 39, 37, 64, 47},
           977,
           865});
}

TRepeatChooser* TTaskList::RepeatChooser() {
    if (FRepeatChooser == nullptr)
        FRepeatChooser = new TRepeatChooser(this);
    return FRepeatChooser;
}

// Example: a repetition cell " Да " with period "3" gives EveryNYears with "3"; a repetition cell
// other than "Да" with the monthly text gives Once with an empty period, since the monthly text is
// not a count of years.
TRepeatChoice TTaskList::RowRepeat(int Row) const {
    const std::string Period = Grid->Cell(JColPeriod, Row);
    const bool Monthly = Period == MonthlyText;
    // Whatever the save takes as repeating ("Да" with any blanks around
    // it), not only the chooser's own "  Да".
    if (Trim(Grid->Cell(JColRep, Row)) != "Да")
        return {TRepeatKind::Once, Monthly ? std::string() : Period};
    if (Monthly)
        return {TRepeatKind::Monthly, {}};
    return {TRepeatKind::EveryNYears, Period};
}

bool TTaskList::ChooserCol(int Col) const {
    return Col == JColRep || Col == JColPeriod;
}

void TTaskList::OpenChooserAt(int Col, int Row) {
    if (Col != JColRep && Col != JColPeriod)
        return;
    const std::string Name = Grid->Cells[JColName][Row];
    // A row with no name is not a task yet: nothing opens and ChooserClosed is not called.
    if (Name.empty())
        return;
    const auto Choice = RepeatChooser()->ChooseRepeat(Name, RowRepeat(Row));
    // A cancelled chooser leaves both cells as they were but still reports the close.
    if (!Choice) {
        ChooserClosed(Col, Row);
        return;
    }
    switch (Choice->Kind) {
    case TRepeatKind::Once:
        // A period stays; the record keeps it with the repetition off. An
        // empty one would not save, and one-time needs no particular value.
        Grid->Cells[JColRep][Row] = RepNoText;
        if (Grid->Cell(JColPeriod, Row).find_first_not_of(' ') == std::string::npos)
            Grid->Cells[JColPeriod][Row] = "1";
        break;
    case TRepeatKind::EveryNYears:
        Grid->Cells[JColRep][Row] = RepYesText;
        Grid->Cells[JColPeriod][Row] = Choice->Years;
        break;
    case TRepeatKind::Monthly:
        Grid->Cells[JColRep][Row] = RepYesText;
        Grid->Cells[JColPeriod][Row] = MonthlyText;
        break;
    }
    ChooserClosed(Col, Row);
}
