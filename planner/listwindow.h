#pragma once
// What the two list windows and their two choosers share.

#include "listsave.h"
#include "mainu.h"
#include "safefile.h"
#include "stringgrid.h"
#include "vxmessagedlgu.h"

#include "DelFile.h"
#include "DelStr.h"

#include <QRect>
#include <string>

class QRadioButton;
class QWidget;

// A chooser's radio button; it grows to its text when the font is wider
// than the one the window was laid out with, as the platform's do.
QRadioButton* NewChooserRadio(QWidget* Parent, const char* Name, const char* Text, QRect Geometry);

// "Сохранить" of a list: Save checks every row of the grid and only then
// rebuilds the two record arrays; a bad cell is selected and reported as
// message 206. A failed write puts the arrays back as the files hold them and
// names the file; the grid keeps what was typed. A write that failed after
// its commit keeps the new arrays, as the files then hold them. True when the files hold
// the grid.
template <class TRecords, class TExtra, class TSave>
bool SaveListGrid(TStringGrid* Grid, TRecords& Records, TExtra& Extra, TSave Save) {
    Grid->CommitEdit();
    const TRecords OldRecords = Records;
    const TExtra OldExtra = Extra;
    const TGridCheck R = Save(Grid->AllCells(), Records, Extra);
    if (!R.Ok) {
        // The message names no cell; the selection shows which one.
        Grid->SelectCell(R.Col, R.Row);
        MessErrNew();
        return false;
    }
    try {
        SaveFiles();
    } catch (const ECommittedSaveError& E) {
        // The new records stand on disk for every reader; memory keeps them.
        ShowError("Список сохранён, но не все файлы заменены.\nФайл " + FileNameText(E.FileName) +
                  ":\n" + E.Reason + "\n\nСохранение будет завершено при следующем запуске.");
        return true;
    } catch (const EInOutError& E) {
        Records = OldRecords;
        Extra = OldExtra;
        ShowError("Список не сохранён.\nФайл " + FileNameText(E.FileName) + ":\n" + E.Reason);
        return false;
    }
    return true;
}
