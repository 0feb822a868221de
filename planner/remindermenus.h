#pragma once
// The context menus of the reminders. In both lists, on a row: "Напоминание…"
// (the record's own lead time, and for a birthday an unknown year). In the
// main window, on a due row: "Выполнено" and "Напомнить завтра"; elsewhere:
// "Дополнительно…". Each opens by a right click, the menu key or Shift+F10
// (on a pane's scroll bar: for the row at the top of its view), and each
// choice is saved at once with the records, then the panes are redrawn.

#include "core/check.h"
#include "planner/panes.h"

#include <QObject>
#include <QPoint>

class QMenu;
class TListDialog;
class TMainWindow;
class TMoreDialog;
class TReminderDialog;

void InstallListReminderMenu(TListDialog* List);
void InstallMainReminderMenus(TMainWindow* Window);

// The texts, as users and tests find them.
extern const char* const ReminderItemText; // "Напоминание…"
extern const char* const DoneItemText;     // "Выполнено"
extern const char* const TomorrowItemText; // "Напомнить завтра"
extern const char* const MoreItemText;     // "Дополнительно…"

class TListReminderMenu : public QObject {
public:
    explicit TListReminderMenu(TListDialog* List);
    // The menu of grid row Row, shown at Global; none for a row without a name.
    QMenu* OpenAt(int Row, QPoint Global);
    // "Напоминание…" for grid row Row: unsaved edits are saved first, then
    // the window opens and its answer is saved at once.
    void EditReminder(int Row);
    TReminderDialog* Dialog();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TListDialog* FList;
    TReminderDialog* FDialog = nullptr;
};

class TMainReminderMenus : public QObject {
public:
    explicit TMainReminderMenus(TMainWindow* Window);
    // The due row Index (as the pane reads its rows) of a pane, or nullptr.
    const TRow* RowOf(TPaneKind Kind, int Index) const;
    QMenu* OpenRowMenu(TPaneKind Kind, int Index, QPoint Global);
    QMenu* OpenWindowMenu(QPoint Global);
    void MarkDone(TPaneKind Kind, int Index);
    void Snooze(TPaneKind Kind, int Index);
    void OpenMore();
    TMoreDialog* Dialog();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The row under a point of a pane, or at the top of its view; -1: none.
    int RowAt(TPaneKind Kind, QPoint Local) const;
    // The row a menu opened by keys acts on.
    int KeyRow(TPaneKind Kind) const;
    int TopRow(TPaneKind Kind) const;
    void Change(TPaneKind Kind, int Index, bool Done);

    TMainWindow* FWindow;
    TMoreDialog* FDialog = nullptr;
};
