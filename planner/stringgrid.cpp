/*
 * Maps a grid addressed by column and row, with a fixed first row and column, onto QTableWidget:
 * column 0 lives in the vertical header, row 0 in the horizontal header, data cell (c, r) in table
 * item (r-1, c-1), and the corner (0, 0) only in FCorner. Store keeps a text's bytes beside its
 * shown QString, and Bytes returns them only while the shown text still equals their UTF-8
 * decoding. A delegate tracks the open editor for CommitEdit, CancelEdit and Clear. Presses on the
 * viewport, and through the event filter on the headers and the first button child, leave as
 * mouseDown in grid coordinates.
 */
#include "planner/stringgrid.h"

#include "controls/focusframe.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

// Knows the one open cell editor, so that a save can take its text first
// and a refill can drop it.
class TGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Each new editor becomes the tracked one, replacing any earlier editor.
    QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                          const QModelIndex& Index) const override {
        QWidget* E = QStyledItemDelegate::createEditor(Parent, Option, Index);
        FEditor = E;
        return E;
    }
    // Only the tracked editor clears the pointer; destroying another editor leaves it set.
    void destroyEditor(QWidget* Editor, const QModelIndex& Index) const override {
        if (FEditor == Editor)
            FEditor = nullptr;
        QStyledItemDelegate::destroyEditor(Editor, Index);
    }

    QWidget* Current() const { return FEditor; }
    // commitData is emitted before closeEditor, so the text reaches the model before the editor
    // closes; with no editor open, nothing is emitted.
    void Commit() {
        if (QWidget* E = FEditor) {
            emit commitData(E);
            emit closeEditor(E, QAbstractItemDelegate::NoHint);
        }
    }
    void Cancel() {
        if (QWidget* E = FEditor)
            emit closeEditor(E, QAbstractItemDelegate::RevertModelCache);
    }

private:
    // A QPointer, so it reads null if the editor is deleted without going through destroyEditor.
    mutable QPointer<QWidget> FEditor;
};

namespace {

// The bytes a cell was given, beside the text shown: an unedited cell gives
// them back unchanged.
constexpr int BytesRole = Qt::UserRole + 1;

void Store(QTableWidgetItem* Item, const std::string& Text) {
    Item->setText(QString::fromStdString(Text));
    Item->setData(BytesRole, QByteArray::fromStdString(Text));
}

std::string Bytes(const QTableWidgetItem* Item) {
    if (Item == nullptr)
        return {};
    const QVariant Raw = Item->data(BytesRole);
    const QString Shown = Item->text();
    // If the user edited the cell, the shown text no longer matches the kept bytes' decoding, and
    // the edited text is returned as UTF-8. Bytes that are not valid UTF-8 still match their own
    // lossy decoding, so they come back unchanged.
    if (Raw.isValid()) {
        const QByteArray B = Raw.toByteArray();
        if (QString::fromUtf8(B) == Shown)
            return B.toStdString();
    }
    return Shown.toStdString();
}

} // namespace

TStringGrid::TStringGrid(QWidget* Parent)
    : QTableWidget(Parent), FDelegate(new TGridDelegate(this)) {
    setItemDelegate(FDelegate);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setShowGrid(true);
    setWordWrap(false);
    // Tab leaves the grid for the next control.
    setTabKeyNavigation(false);
    // Sections are fixed and unclickable; the filter on each header viewport sends presses to
    // eventFilter.
    for (QHeaderView* H : {horizontalHeader(), verticalHeader()}) {
        H->setSectionsClickable(false);
        H->setHighlightSections(false);
        H->setSectionResizeMode(QHeaderView::Fixed);
        H->setMinimumSectionSize(0);
        H->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        H->viewport()->installEventFilter(this);
    }
    if (auto* Corner = findChild<QAbstractButton*>())
        Corner->installEventFilter(this);
    // The current cell's tint alone is too faint to find.
    ShowFocusFrame(this, viewport(), [this] {
        return currentIndex().isValid() ? visualRect(currentIndex()) : QRect();
    });
    // A count of 1 means no table columns or rows, only the fixed column and row.
    SetColCount(1);
    SetRowCount(1);
    SetDefaultRowHeight(24);
    SetColWidth(0, 64);
}

void TStringGrid::SetColCount(int Value) {
    const int Old = columnCount();
    // A Value of 5 gives 4 table columns; 0 or less gives none. Only newly added columns get a
    // header item, so existing headings survive a resize.
    setColumnCount(std::max(Value, 1) - 1);
    for (int C = Old; C < columnCount(); ++C)
        setHorizontalHeaderItem(C, new QTableWidgetItem);
}

void TStringGrid::SetRowCount(int Value) {
    const int Old = rowCount();
    setRowCount(std::max(Value, 1) - 1);
    // Without its own item a row header would show the row's number.
    for (int R = Old; R < rowCount(); ++R)
        setVerticalHeaderItem(R, new QTableWidgetItem);
}

// Column 0's width is the vertical header's width; other columns map to table column Col - 1.
int TStringGrid::ColWidth(int Col) const {
    if (Col == 0)
        return verticalHeader()->width();
    return columnWidth(Col - 1);
}

void TStringGrid::SetColWidth(int Col, int Width) {
    if (Col == 0)
        verticalHeader()->setFixedWidth(Width);
    else
        setColumnWidth(Col - 1, Width);
}

void TStringGrid::SetDefaultRowHeight(int Height) {
    verticalHeader()->setDefaultSectionSize(Height);
    // The header row takes the same height as the data rows.
    horizontalHeader()->setFixedHeight(Height);
}

QTableWidgetItem* TStringGrid::ItemAt(int Col, int Row) const {
    // A position outside the grid, or the corner (which has no item), gives nullptr.
    if (Col < 0 || Row < 0 || Col >= ColCount() || Row >= RowCount() || (Col == 0 && Row == 0))
        return nullptr;
    if (Row == 0)
        return horizontalHeaderItem(Col - 1);
    if (Col == 0)
        return verticalHeaderItem(Row - 1);
    return item(Row - 1, Col - 1);
}

std::string TStringGrid::Cell(int Col, int Row) const {
    if (Col == 0 && Row == 0)
        return FCorner;
    return Bytes(ItemAt(Col, Row));
}

void TStringGrid::SetCell(int Col, int Row, const std::string& Text) {
    if (Col < 0 || Row < 0 || Col >= ColCount() || Row >= RowCount())
        return;
    if (Col == 0 && Row == 0) {
        FCorner = Text;
        return;
    }
    // A data cell may have no item yet; an empty text then creates none, and Cell reads the
    // missing item as empty.
    QTableWidgetItem* Item = ItemAt(Col, Row);
    if (Item == nullptr) {
        if (Text.empty())
            return;
        Item = new QTableWidgetItem;
        setItem(Row - 1, Col - 1, Item);
    }
    Store(Item, Text);
}

// Indexed as [col][row], covering the fixed row and column and the corner.
std::vector<std::vector<std::string>> TStringGrid::AllCells() const {
    std::vector<std::vector<std::string>> Texts(
        static_cast<std::size_t>(ColCount()),
        std::vector<std::string>(static_cast<std::size_t>(RowCount())));
    for (int C = 0; C < ColCount(); ++C)
        for (int R = 0; R < RowCount(); ++R)
            Texts[static_cast<std::size_t>(C)][static_cast<std::size_t>(R)] = Cell(C, R);
    return Texts;
}

// The row count comes from the longest column, at least 1: columns of 3 and 5 texts give RowCount
// 5. The column count is unchanged, and texts past it are dropped by SetCell's bounds check.
void TStringGrid::SetAllCells(const std::vector<std::vector<std::string>>& Texts) {
    std::size_t Rows = 1;
    for (const auto& Column : Texts)
        Rows = std::max(Rows, Column.size());
    Clear();
    SetRowCount(static_cast<int>(Rows));
    // Clear has already emptied every cell, so empty texts are skipped.
    for (std::size_t C = 0; C < Texts.size(); ++C)
        for (std::size_t R = 0; R < Texts[C].size(); ++R)
            if (!Texts[C][R].empty())
                SetCell(static_cast<int>(C), static_cast<int>(R), Texts[C][R]);
    FitFixedCells();
}

void TStringGrid::FitFixedCells() {
    // A wider fallback font would cut a heading or a row number ("491" as
    // "49"): that column grows, and the widest column gives the width up, so
    // the grid keeps its size.
    int Widest = 1;
    for (int C = 1; C < ColCount(); ++C)
        if (ColWidth(C) > ColWidth(Widest))
            Widest = C;
    for (int C = 0; C < ColCount(); ++C) {
        const int Need = C == 0 ? verticalHeader()->sizeHint().width()
                                : horizontalHeader()->sectionSizeHint(C - 1);
        if (C == Widest || Need <= ColWidth(C))
            continue;
        // For example, with the widest column at 200 and column 0 at 30 but needing 38, the widest
        // becomes 192 and column 0 becomes 38, keeping the total at 230.
        SetColWidth(Widest, ColWidth(Widest) - (Need - ColWidth(C)));
        SetColWidth(C, Need);
    }
}

void TStringGrid::Clear() {
    // The editor is cancelled first so its text is not written back into the cleared grid;
    // clearContents keeps the header items, which Store then empties.
    CancelEdit();
    clearContents();
    FCorner.clear();
    for (int C = 0; C < columnCount(); ++C)
        Store(horizontalHeaderItem(C), {});
    for (int R = 0; R < rowCount(); ++R)
        Store(verticalHeaderItem(R), {});
}

void TStringGrid::CommitEdit() {
    FDelegate->Commit();
}

void TStringGrid::CancelEdit() {
    FDelegate->Cancel();
}

bool TStringGrid::Editing() const {
    return FDelegate->Current() != nullptr;
}

QWidget* TStringGrid::Editor() const {
    return FDelegate->Current();
}

bool TStringGrid::MouseToCell(int X, int Y, int& Col, int& Row) const {
    const QPoint P(X, Y);
    const QWidget* VP = viewport();
    const QHeaderView* HH = horizontalHeader();
    const QHeaderView* VH = verticalHeader();
    if (VP->geometry().contains(P)) {
        // columnAt and rowAt take viewport coordinates, hence the offset.
        const int C = columnAt(X - VP->x());
        const int R = rowAt(Y - VP->y());
        if (C < 0 || R < 0)
            return false;
        Col = C + 1;
        Row = R + 1;
        return true;
    }
    if (HH->isVisible() && HH->geometry().contains(P)) {
        const int C = HH->logicalIndexAt(X - HH->x());
        if (C < 0)
            return false;
        Col = C + 1;
        Row = 0;
        return true;
    }
    if (VH->isVisible() && VH->geometry().contains(P)) {
        const int R = VH->logicalIndexAt(Y - VH->y());
        if (R < 0)
            return false;
        Col = 0;
        Row = R + 1;
        return true;
    }
    // The corner is the rectangle at the vertical header's x and width and the horizontal header's
    // y and height.
    if (QRect(VH->x(), HH->y(), VH->width(), HH->height()).contains(P)) {
        Col = 0;
        Row = 0;
        return true;
    }
    return false;
}

QRect TStringGrid::CellRect(int Col, int Row) const {
    const QHeaderView* HH = horizontalHeader();
    const QHeaderView* VH = verticalHeader();
    // sectionViewportPosition follows scrolling, so a cell scrolled out of view gets a rectangle
    // outside the viewport.
    const int Left = Col == 0 ? VH->x() : viewport()->x() + HH->sectionViewportPosition(Col - 1);
    const int Top = Row == 0 ? HH->y() : viewport()->y() + VH->sectionViewportPosition(Row - 1);
    const int Width = Col == 0 ? VH->width() : HH->sectionSize(Col - 1);
    const int Height = Row == 0 ? HH->height() : VH->sectionSize(Row - 1);
    return QRect(Left, Top, Width, Height);
}

void TStringGrid::SelectCell(int Col, int Row) {
    // Fixed cells and out-of-range cells are ignored.
    if (Col < 1 || Row < 1 || Col >= ColCount() || Row >= RowCount())
        return;
    setCurrentCell(Row - 1, Col - 1);
    scrollTo(model()->index(Row - 1, Col - 1));
}

void TStringGrid::EmitMouseDown(QWidget* From, QMouseEvent* Event) {
    // The position is relative to From and is mapped into the grid's coordinates.
    const QPoint P = From->mapTo(this, Event->position().toPoint());
    emit mouseDown(Event->button(), Event->modifiers(), P.x(), P.y());
}

bool TStringGrid::edit(const QModelIndex& Index, EditTrigger Trigger, QEvent* Event) {
    // Tab out of an editor moves on and opens the next cell's editor with
    // every trigger and no event; typing, F2 and a double click still edit.
    if (Trigger == AllEditTriggers && Event == nullptr && NoEditorOnTab &&
        NoEditorOnTab(Index.column() + 1))
        return false;
    return QTableWidget::edit(Index, Trigger, Event);
}

void TStringGrid::mousePressEvent(QMouseEvent* Event) {
    // The grid takes the press first (current cell, selection), as the
    // platform's grid did before its handler ran.
    QTableWidget::mousePressEvent(Event);
    // The event's position is in viewport coordinates, which is why the viewport is passed as
    // From.
    EmitMouseDown(viewport(), Event);
}

bool TStringGrid::eventFilter(QObject* Watched, QEvent* Event) {
    // The fixed cells do nothing of their own on a press.
    if (Event->type() == QEvent::MouseButtonPress) {
        // Returning true keeps the header or button from acting on the press once mouseDown has
        // been emitted; double clicks are swallowed as well.
        EmitMouseDown(static_cast<QWidget*>(Watched), static_cast<QMouseEvent*>(Event));
        return true;
    }
    if (Event->type() == QEvent::MouseButtonDblClick)
        return true;
    return QTableWidget::eventFilter(Watched, Event);
}
