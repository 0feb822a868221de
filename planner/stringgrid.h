#pragma once
// TStringGrid: a text grid whose fixed first row and first column are cells
// like the others. Cells[col][row] covers them all: row 0 is shown in the
// column header and column 0 in the row header, so both stay in view while
// the data cells scroll. Texts are UTF-8 bytes; a cell the user did not edit
// gives back exactly the bytes it was given, even ones that are not valid
// UTF-8. A mouse press anywhere on the grid, the fixed cells included, comes
// out as mouseDown in the grid's coordinates; MouseToCell finds its cell.

#include <QPointer>
#include <QTableWidget>
#include <functional>
#include <string>
#include <vector>

class TGridDelegate;

class TStringGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit TStringGrid(QWidget* Parent = nullptr);

    // Counts include the fixed column and row.
    int ColCount() const { return columnCount() + 1; }
    int RowCount() const { return rowCount() + 1; }
    void SetColCount(int Value);
    void SetRowCount(int Value);
    int ColWidth(int Col) const;
    void SetColWidth(int Col, int Width);
    // Height of every row, the fixed one included.
    void SetDefaultRowHeight(int Height);

    std::string Cell(int Col, int Row) const;
    void SetCell(int Col, int Row, const std::string& Text);

    // Cells[col][row], readable and assignable.
    class TCellRef {
    public:
        TCellRef(TStringGrid* Grid, int Col, int Row) : FGrid(Grid), FCol(Col), FRow(Row) {}
        operator std::string() const { return FGrid->Cell(FCol, FRow); }
        TCellRef& operator=(const std::string& Text) {
            FGrid->SetCell(FCol, FRow, Text);
            return *this;
        }
        bool operator==(const std::string& Text) const { return FGrid->Cell(FCol, FRow) == Text; }

    private:
        TStringGrid* FGrid;
        int FCol;
        int FRow;
    };
    class TColumnRef {
    public:
        TColumnRef(TStringGrid* Grid, int Col) : FGrid(Grid), FCol(Col) {}
        TCellRef operator[](int Row) const { return {FGrid, FCol, Row}; }

    private:
        TStringGrid* FGrid;
        int FCol;
    };
    class TCells {
    public:
        explicit TCells(TStringGrid* Grid) : FGrid(Grid) {}
        TColumnRef operator[](int Col) const { return {FGrid, Col}; }

    private:
        TStringGrid* FGrid;
    };
    TCells Cells{this};

    // Every cell as [col][row]; SetAllCells also sets the row count and
    // fits the fixed cells.
    std::vector<std::vector<std::string>> AllCells() const;
    void SetAllCells(const std::vector<std::vector<std::string>>& Texts);
    // Widens a column whose heading or row numbers its width cannot hold,
    // taking the width from the widest column.
    void FitFixedCells();
    // Every cell empty; an open cell editor is dropped unsaved.
    void Clear();

    // Puts the text of an open cell editor into its cell and closes it.
    void CommitEdit();
    // Closes an open cell editor without taking its text.
    void CancelEdit();
    bool Editing() const;
    // The open cell editor, or nullptr.
    QWidget* Editor() const;

    // The cell at X, Y (grid coordinates); false outside every cell.
    bool MouseToCell(int X, int Y, int& Col, int& Row) const;
    // Where a cell is shown now, in grid coordinates.
    QRect CellRect(int Col, int Row) const;
    // Makes a data cell the current, selected one and scrolls it into view.
    void SelectCell(int Col, int Row);
    int CurrentCol() const { return currentColumn() + 1; }
    int CurrentRow() const { return currentRow() + 1; }

    // Columns whose cells Tab out of a typed cell enters without opening a
    // text editor (their cells open a chooser instead).
    std::function<bool(int Col)> NoEditorOnTab;

signals:
    void mouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    bool edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QTableWidgetItem* ItemAt(int Col, int Row) const;
    void EmitMouseDown(QWidget* From, QMouseEvent* Event);

    std::string FCorner; // cell (0, 0): kept, never shown
    TGridDelegate* FDelegate;
};
