/*
 * Event filters that add reminder context menus to the list dialog's grid and to the main window's
 * panes. TListReminderMenu opens a one-item menu for a named grid row. On choice it saves pending
 * list edits, asks TReminderDialog for the row's lead and no-year flag, and writes them through
 * SaveReminderChange. TMainReminderMenus offers done or snooze on a due pane row, and the
 * next-period option elsewhere through TMoreDialog. After each saved change the list is notified,
 * or the window rechecks and repaints. Both dialogs are built on first use and then reused.
 */
#include "planner/remindermenus.h"

#include "controls/captionstrip.h"
#include "core/fileerror.h"
#include "core/listsave.h"
#include "core/startup.h"
#include "lib/dates.h"
#include "lib/messages.h"
#include "planner/listdialog.h"
#include "planner/mainwindow.h"
#include "planner/reminderwindows.h"
#include "planner/stringgrid.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

const char* const ReminderItemText = "Напоминание…";
const char* const DoneItemText = "Выполнено";
const char* const TomorrowItemText = "Напомнить завтра";
const char* const MoreItemText = "Дополнительно…";

namespace {

// The menu key or Shift+F10.
bool MenuKey(const QKeyEvent* Key) {
    // Dropping the keypad flag lets the other modifiers be compared exactly.
    const Qt::KeyboardModifiers Mods = Key->modifiers() & ~Qt::KeypadModifier;
    return (Key->key() == Qt::Key_Menu && Mods == Qt::NoModifier) ||
           (Key->key() == Qt::Key_F10 && Mods == Qt::ShiftModifier);
}

// One of ours is open already: the platform's own context-menu event for
// the menu key must not open a second one.
bool MenuOpen(const QObject* Owner) {
    for (const QMenu* M : Owner->findChildren<QMenu*>())
        if (M->isVisible())
            return true;
    return false;
}

QMenu* NewMenu(QWidget* Parent, const char* Name) {
    auto* M = new QMenu(Parent);
    M->setObjectName(Name);
    // Each opening builds a new menu, so each one frees itself when it closes.
    M->setAttribute(Qt::WA_DeleteOnClose);
    return M;
}

// What the user is told when a choice could not be saved.
void TellSave(const TListSaveResult& R) {
    using TOutcome = TListSaveResult::TOutcome;
    // Any other outcome shows no message.
    if (R.Outcome == TOutcome::NotSaved)
        ShowMessage(TMsgDlgType::mtError, NotSavedText(TUnsaved::List, R.FileName, R.Reason));
    else if (R.Outcome == TOutcome::NotAllReplaced)
        ShowMessage(TMsgDlgType::mtError, NotAllReplacedText(R.FileName, R.Reason));
}

} // namespace

void InstallListReminderMenu(TListDialog* List) {
    // The filter is parented to List and lives as long as the dialog, so the pointer need not be
    // kept.
    new TListReminderMenu(List);
}

void InstallMainReminderMenus(TMainWindow* Window) {
    // Parented to Window, like the list menu, so nothing else has to own it.
    new TMainReminderMenus(Window);
}

TListReminderMenu::TListReminderMenu(TListDialog* List) : QObject(List), FList(List) {
    // Key presses are handled only on the grid itself. Context-menu events from either the grid or
    // its viewport are handled.
    List->Grid->installEventFilter(this);
    List->Grid->viewport()->installEventFilter(this);
}

TReminderDialog* TListReminderMenu::Dialog() {
    // Made on first use with the list as parent, then reused for every row.
    if (FDialog == nullptr)
        FDialog = new TReminderDialog(FList);
    return FDialog;
}

bool TListReminderMenu::eventFilter(QObject* Watched, QEvent* Event) {
    // Only these two: the others come also while the list is taken down.
    if (Event->type() != QEvent::KeyPress && Event->type() != QEvent::ContextMenu)
        return false;
    TStringGrid* Grid = FList->Grid;
    // While a cell is being edited, the keys stay with the editor.
    if (Event->type() == QEvent::KeyPress && Watched == Grid && !Grid->Editing()) {
        const auto* Key = static_cast<QKeyEvent*>(Event);
        // In a chooser's column the menu key opens the chooser, as before.
        if (MenuKey(Key) &&
            !(Key->key() == Qt::Key_Menu && FList->ChooserCol(Grid->CurrentCol()))) {
            const int Row = Grid->CurrentRow();
            // The menu appears under the bottom-left corner of the current cell, mapped to screen
            // coordinates.
            const QRect R = Grid->CellRect(Grid->CurrentCol(), Row);
            OpenAt(Row, Grid->mapToGlobal(R.bottomLeft()));
            // Consumed so the grid does not also act on the key.
            return true;
        }
    }
    if (Event->type() == QEvent::ContextMenu && !MenuOpen(this)) {
        const auto* C = static_cast<QContextMenuEvent*>(Event);
        int Col = 0, Row = 0;
        // A mouse event picks the cell under the pointer; events caused by keys use the current
        // row.
        if (C->reason() == QContextMenuEvent::Mouse) {
            // The event may come from the viewport, so its position is mapped into grid
            // coordinates before hit-testing.
            const QPoint P = static_cast<QWidget*>(Watched)->mapTo(Grid, C->pos());
            // A click that misses every cell is consumed and opens no menu.
            if (!Grid->MouseToCell(P.x(), P.y(), Col, Row))
                return true;
            // A press in a chooser's column opened the chooser already.
            if (FList->ChooserCol(Col))
                return true;
        } else {
            Row = Grid->CurrentRow();
        }
        OpenAt(Row, C->globalPos());
        return true;
    }
    return QObject::eventFilter(Watched, Event);
}

QMenu* TListReminderMenu::OpenAt(int Row, QPoint Global) {
    // The name column depends on the list kind. Row 0 or a row with a blank name gets no menu and
    // returns nullptr.
    const int NameCol = FList->Kind() == TListKind::Birthdays ? HColName : JColName;
    if (Row < 1 || FList->Grid->Cell(NameCol, Row).empty())
        return nullptr;
    QMenu* M = NewMenu(FList, "ReminderMenu");
    QAction* A = M->addAction(QString::fromUtf8(ReminderItemText));
    A->setObjectName("ReminderAction");
    // Row is captured by value, so the action edits the row the menu opened on even if the current
    // cell moves meanwhile.
    connect(A, &QAction::triggered, this, [this, Row] { EditReminder(Row); });
    M->popup(Global);
    return M;
}

void TListReminderMenu::EditReminder(int Row) {
    TStringGrid* Grid = FList->Grid;
    TPlannerData& D = FList->Data();
    const TListKind Kind = FList->Kind();
    const int NameCol = Kind == TListKind::Birthdays ? HColName : JColName;
    // Commits any open cell editor so that the text it holds is in the grid before the comparison
    // below.
    Grid->CommitEdit();
    // Rows outside RowSlots or without a name are ignored.
    if (Row < 1 || Row >= static_cast<int>(FList->RowSlots.size()) ||
        Grid->Cell(NameCol, Row).empty())
        return;
    // The row must be a record on disk before its reminder can be: a list
    // with edits is saved first, as "Сохранить" saves it.
    if (FList->RowSlots[static_cast<std::size_t>(Row)] < 0 ||
        Grid->AllCells() != ListCells(Kind, D.Records)) {
        FList->Save();
        if (Grid->AllCells() != ListCells(Kind, D.Records))
            return; // a bad cell or a failed write, already told
        // Saving put row Row into slot Row - 1; filling packed the rows.
        const auto It = std::find(FList->RowSlots.begin(), FList->RowSlots.end(), Row - 1);
        if (It == FList->RowSlots.end())
            return;
        // Row becomes the index of the grid row now mapped to the saved slot. For a menu opened on
        // row 3, that is the row whose slot is 2.
        Row = static_cast<int>(It - FList->RowSlots.begin());
    }
    const int Slot = FList->RowSlots[static_cast<std::size_t>(Row)];
    // A row that still has no record slot is left alone.
    if (Slot < 0)
        return;
    const bool Birthday = Kind == TListKind::Birthdays;
    // A copy goes to the dialog, so Cancel leaves the stored reminder untouched.
    TReminder E = (Birthday ? D.Records.Reminders.Birthdays : D.Records.Reminders.Tasks)
                      .at(static_cast<std::size_t>(Slot));
    if (!Dialog()->Ask(Grid->Cell(NameCol, Row), Birthday, E))
        return;
    // Only Lead and NoYear are written into the stored entry; the callback leaves its other fields
    // as they are.
    const TListSaveResult R = SaveReminderChange(D.Records, D.Folder.Files, [&](TReminders& Rem) {
        TReminder& Entry = EntryToChange(Rem, Birthday, static_cast<std::size_t>(Slot));
        Entry.Lead = E.Lead;
        Entry.NoYear = E.NoYear;
    });
    TellSave(R);
    // The list is told only when the save changed something.
    if (R.Changed())
        FList->NotifySaved();
}

TMainReminderMenus::TMainReminderMenus(TMainWindow* Window) : QObject(Window), FWindow(Window) {
    // The window itself is watched for events outside the panes; the pane views and scroll bars
    // give rows.
    for (QObject* O :
         std::initializer_list<QObject*>{Window, Window->BirthdayPaneView, Window->TaskPaneView,
                                         Window->BirthdayScrollBar, Window->TaskScrollBar})
        O->installEventFilter(this);
}

TMoreDialog* TMainReminderMenus::Dialog() {
    // Made on first use with the main window as parent, then reused.
    if (FDialog == nullptr)
        FDialog = new TMoreDialog(FWindow);
    return FDialog;
}

// Index counts only rows that have cells and a non-empty name. With rows A, blank, B, index 1 is
// B.
const TRow* TMainReminderMenus::RowOf(TPaneKind Kind, int Index) const {
    const TCheckResult& C = FWindow->LastCheck();
    const auto& Rows = Kind == TPaneKind::Birthdays ? C.BirthdayRows : C.TaskRows;
    // The pane counts the rows it shows: those with a name.
    int K = 0;
    for (const TRow& Row : Rows) {
        if (Row.Cells.empty() || Row.Name().empty())
            continue;
        if (K++ == Index)
            return &Row;
    }
    return nullptr;
}

int TMainReminderMenus::RowAt(TPaneKind Kind, QPoint Local) const {
    const TPaneView* View =
        Kind == TPaneKind::Birthdays ? FWindow->BirthdayPaneView : FWindow->TaskPaneView;
    // A linear search for the row whose rectangle holds the point; -1 if none does.
    for (int I = 0; I < static_cast<int>(View->Texts().Rows.size()); ++I)
        if (View->RowRect(I).contains(Local))
            return I;
    return -1;
}

int TMainReminderMenus::KeyRow(TPaneKind Kind) const {
    const TPaneView* View =
        Kind == TPaneKind::Birthdays ? FWindow->BirthdayPaneView : FWindow->TaskPaneView;
    // Without a current row in the pane, the top row in view is used.
    return View->CurrentRow() >= 0 ? View->CurrentRow() : TopRow(Kind);
}

int TMainReminderMenus::TopRow(TPaneKind Kind) const {
    const TPaneView* View =
        Kind == TPaneKind::Birthdays ? FWindow->BirthdayPaneView : FWindow->TaskPaneView;
    // The first row with a non-empty rectangle is taken as the top one in view.
    for (int I = 0; I < static_cast<int>(View->Texts().Rows.size()); ++I)
        if (!View->RowRect(I).isEmpty())
            return I;
    return -1;
}

bool TMainReminderMenus::eventFilter(QObject* Watched, QEvent* Event) {
    // Only these two: the others come also while the window is taken down.
    if (Event->type() != QEvent::KeyPress && Event->type() != QEvent::ContextMenu)
        return false;
    // For the window itself Kind comes out as Tasks, but Kind is only used when OnBirthdays or
    // OnTasks holds.
    const bool OnBirthdays =
        Watched == FWindow->BirthdayPaneView || Watched == FWindow->BirthdayScrollBar;
    const bool OnTasks = Watched == FWindow->TaskPaneView || Watched == FWindow->TaskScrollBar;
    const TPaneKind Kind = OnBirthdays ? TPaneKind::Birthdays : TPaneKind::Tasks;
    const bool OnBar = Watched == FWindow->BirthdayScrollBar || Watched == FWindow->TaskScrollBar;
    auto* W = static_cast<QWidget*>(Watched);
    // Keyboard means a menu-key press on any watched widget. Context means a context-menu event
    // while none of this object's menus is found open.
    const bool Keyboard =
        Event->type() == QEvent::KeyPress && MenuKey(static_cast<QKeyEvent*>(Event));
    const bool Context = Event->type() == QEvent::ContextMenu && !MenuOpen(this);
    if (!Keyboard && !Context)
        return QObject::eventFilter(Watched, Event);
    const auto* C = Context ? static_cast<QContextMenuEvent*>(Event) : nullptr;
    const bool ByMouse = C != nullptr && C->reason() == QContextMenuEvent::Mouse;
    // A right click on a scroll bar keeps the bar's own menu.
    if (OnBar && ByMouse)
        return false;
    // A press of any button on a caption strip opens its list, as always;
    // no menu follows it there once the list is closed.
    if (Watched == FWindow && ByMouse) {
        // Watched is the window here, so C->pos() is already in window coordinates.
        const QWidget* Under = FWindow->childAt(C->pos());
        if (Under == FWindow->BirthdayCaption || Under == FWindow->TaskCaption)
            return true;
    }
    // A pure key press has no event position, so the menu opens at the watched widget's
    // bottom-left corner.
    const QPoint Global = C != nullptr ? C->globalPos() : W->mapToGlobal(QPoint(0, W->height()));
    if (OnBirthdays || OnTasks) {
        // By keys, the row the pane's cursor is on (the top one shown when
        // it has none); by the mouse, the row under the pointer.
        const int Index = ByMouse ? RowAt(Kind, C->pos()) : KeyRow(Kind);
        // When no named row matches, as with a click below the last row, the window menu opens
        // instead.
        if (Index >= 0 && RowOf(Kind, Index) != nullptr) {
            OpenRowMenu(Kind, Index, Global);
            return true;
        }
    }
    OpenWindowMenu(Global);
    return true;
}

QMenu* TMainReminderMenus::OpenRowMenu(TPaneKind Kind, int Index, QPoint Global) {
    if (RowOf(Kind, Index) == nullptr)
        return nullptr;
    QMenu* M = NewMenu(FWindow, "RowMenu");
    QAction* Done = M->addAction(QString::fromUtf8(DoneItemText));
    Done->setObjectName("DoneAction");
    QAction* Tomorrow = M->addAction(QString::fromUtf8(TomorrowItemText));
    Tomorrow->setObjectName("TomorrowAction");
    connect(Done, &QAction::triggered, this, [this, Kind, Index] { MarkDone(Kind, Index); });
    connect(Tomorrow, &QAction::triggered, this, [this, Kind, Index] { Snooze(Kind, Index); });
    M->popup(Global);
    return M;
}

QMenu* TMainReminderMenus::OpenWindowMenu(QPoint Global) {
    QMenu* M = NewMenu(FWindow, "WindowMenu");
    QAction* More = M->addAction(QString::fromUtf8(MoreItemText));
    More->setObjectName("MoreAction");
    connect(More, &QAction::triggered, this, &TMainReminderMenus::OpenMore);
    M->popup(Global);
    return M;
}

void TMainReminderMenus::Change(TPaneKind Kind, int Index, bool Done) {
    const TRow* Row = RowOf(Kind, Index);
    if (Row == nullptr)
        return;
    const bool Birthday = Kind == TPaneKind::Birthdays;
    // Slot, due day and today are copied out of the check result before saving, so the callback
    // does not read through Row.
    const std::size_t Slot = Row->Slot;
    const int32_t DueDay = Row->DueDay;
    const TToday Now = FWindow->LastCheck().Now;
    // Today as a day number; Snooze stores this number plus one.
    const int32_t Today = DaysFrom2000(Now.Year, Now.Month, Now.Day);
    TPlannerData& D = FWindow->MutableData();
    const TListSaveResult R = SaveReminderChange(D.Records, D.Folder.Files, [&](TReminders& Rem) {
        TReminder& E = EntryToChange(Rem, Birthday, Slot);
        // Done stores the row's due day, not today's number.
        if (Done)
            E.DoneDay = DueDay;
        else
            E.SnoozeUntil = Today + 1;
    });
    TellSave(R);
    if (R.Changed()) {
        // Rechecking before repainting lets the panes draw from the new result.
        FWindow->Check();
        FWindow->RepaintPanes();
    }
}

void TMainReminderMenus::MarkDone(TPaneKind Kind, int Index) {
    Change(Kind, Index, true);
}

void TMainReminderMenus::Snooze(TPaneKind Kind, int Index) {
    Change(Kind, Index, false);
}

void TMainReminderMenus::OpenMore() {
    TPlannerData& D = FWindow->MutableData();
    bool NextPeriod = D.Records.Reminders.NextPeriod;
    // Nothing is saved when the dialog is cancelled or the box is left as it was.
    if (!Dialog()->Ask(NextPeriod) || NextPeriod == D.Records.Reminders.NextPeriod)
        return;
    const TListSaveResult R = SaveReminderChange(
        D.Records, D.Folder.Files, [&](TReminders& Rem) { Rem.NextPeriod = NextPeriod; });
    TellSave(R);
    if (R.Changed()) {
        FWindow->Check();
        FWindow->RepaintPanes();
    }
}
