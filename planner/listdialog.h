#pragma once
// The base of the two list windows: their common layout (a grid over the two
// buttons), centred on the desktop with the grid focused at every opening,
// and not closed by Escape. Also the radio buttons of their two choosers.

#include "controls/colors.h"

#include <QDialog>
#include <QRect>
#include <QSize>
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

class TListDialog : public QDialog {
public:
    using QDialog::QDialog;

    TStringGrid* Grid = nullptr;
    TGradientButton* SaveButton = nullptr; // "Сохранить"
    TGradientButton* CloseButton = nullptr; // "Закрыть/Отмена": drops what was not saved

    // Checks every row, rebuilds the records, writes the data files, runs
    // the event check, refills the grid and redraws the pane. A bad cell is
    // selected and shown as message 206, and nothing changes.
    virtual void Save() = 0;
    // A press with any mouse button on the cell Col, Row, the fixed cells
    // included: in the list's chooser column of a named row it opens the
    // chooser and writes its answer into the row.
    virtual void OpenChooserAt(int Col, int Row) = 0;
    // True for the columns whose cells open the chooser.
    virtual bool ChooserCol(int Col) const = 0;

protected:
    // The window, its grid of ListRowCount rows and its two buttons, in tab
    // order, wired to Save, OpenChooserAt and close.
    void Build(const TListLayout& Layout);
    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    // The keys that open a chooser from its cell, as a press does.
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};
