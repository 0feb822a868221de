#pragma once
// "Сохранить" of the two list windows.

#include "core/listsave.h"
#include "planner/stringgrid.h"

#include <functional>

// Selects the bad cell that R names and reports message 206.
void ReportBadCell(TStringGrid* Grid, const TGridCheck& R);

// SaveFiles; after a failed write Undo runs, then the failure is reported
// with the file's name and the reason. A write that failed after its commit
// is reported too, but keeps the new records: the files then hold them. True
// when the files hold the new records.
bool SaveListFiles(const std::function<void()>& Undo);

// "Сохранить" of a list: Save checks every row of the grid and only then
// rebuilds the two record arrays; a bad cell is selected and reported as
// message 206. A failed write puts the arrays back as the files hold them and
// names the file; the grid keeps what was typed. True when the files hold
// the grid.
template <class TRecords, class TExtra, class TSave>
bool SaveListGrid(TStringGrid* Grid, TRecords& Records, TExtra& Extra, TSave Save) {
    Grid->CommitEdit();
    const TRecords OldRecords = Records;
    const TExtra OldExtra = Extra;
    const TGridCheck R = Save(Grid->AllCells(), Records, Extra);
    if (!R.Ok) {
        ReportBadCell(Grid, R);
        return false;
    }
    return SaveListFiles([&] {
        Records = OldRecords;
        Extra = OldExtra;
    });
}
