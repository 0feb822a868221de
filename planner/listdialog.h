#pragma once
// The base of the two list windows: their common layout (a grid over the two
// buttons), centred on the desktop with the grid focused at every opening,
// closed by Escape as by "Закрыть/Отмена". Also the radio buttons of their
// two choosers.

#include "controls/colors.h"
#include "core/listsave.h"

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

class QRadioButton;
class TStringGrid;
class TGradientButton;

// What differs between the two list windows' layouts.
struct TListLayout {
    const char* Name;
    const char* Title; // UTF-8
    QSize Size;
    TColor WindowColor;
    QRect GridGeometry;
    TColor GridColor;
    int ColCount;
    std::vector<int> ColWidths;
    int SaveLeft;  // "Сохранить"
    int CloseLeft; // "Закрыть/Отмена"
};

// A chooser's radio button; it grows to its text when the font is wider
// than the one the window was laid out with, as the platform's do.
QRadioButton* NewChooserRadio(QWidget* Parent, const char* Name, const char* Text, QRect Geometry);

struct TPlannerData;

class TListDialog : public QDialog {
public:
    // The list Kind of Data's records. Saved runs after a save that changed
    // them, before the grid is filled again.
    TListDialog(TListKind Kind, TPlannerData& Data, std::function<void()> Saved, QWidget* Parent);

    TStringGrid* Grid = nullptr;
    TGradientButton* SaveButton = nullptr; // "Сохранить"
    TGradientButton* CloseButton = nullptr; // "Закрыть/Отмена": drops what was not saved

    // Checks every row, rebuilds the records and writes the data files; then
    // Saved and the grid filled again. A bad cell is selected and shown as
    // message 206, and nothing changes. A failed write names the file; the
    // grid keeps what was typed.
    void Save();
    // The grid from the records: the slots in use packed and numbered from
    // row 1.
    void Fill();
    // A press with any mouse button on the cell Col, Row, the fixed cells
    // included: in the list's chooser column of a named row it opens the
    // chooser and writes its answer into the row.
    virtual void OpenChooserAt(int Col, int Row) = 0;
    // True for the columns whose cells open the chooser.
    virtual bool ChooserCol(int Col) const = 0;
    // A cell as a reader is told of it: its row, its column's heading and
    // its text.
    QString CellSpoken(int Col, int Row) const;

    // The slot each grid row was filled from; -1 for a row typed in, or once
    // its name cell was emptied, so that its reminder stays with the record.
    std::vector<int> RowSlots;
    TListKind Kind() const { return FKind; }
    TPlannerData& Data() { return FData; }
    // Runs what a save that changed the records runs (the check, the panes).
    void NotifySaved() {
        if (FSaved)
            FSaved();
    }

protected:
    // A chooser opened on Col, Row has closed: the cell is current again and
    // a reader hears its value.
    void ChooserClosed(int Col, int Row);
    // The window, its grid of ListRowCount rows and its two buttons, in tab
    // order, wired to Save, OpenChooserAt and close.
    void Build(const TListLayout& Layout);
    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    // The keys that open a chooser from its cell, as a press does.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TListKind FKind;
    TPlannerData& FData;
    std::function<void()> FSaved;
};
