// The reminders' menus and windows, driven as a user does: by the keyboard
// and the mouse, each choice saved at once and the panes redrawn.

#include "core/datafiles.h"
#include "core/listsave.h"
#include "lib/dates.h"
#include "planner/birthdaylist.h"
#include "planner/mainwindow.h"
#include "planner/remindermenus.h"
#include "planner/reminderwindows.h"
#include "planner/stringgrid.h"
#include "planner/tasklist.h"
#include "tests/planner/planner_fixture.h"
#include "tests/support/contrast.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The visible menu named Name among Owner's children, or nullptr.
QMenu* OpenMenu(QWidget* Owner, const char* Name) {
    QCoreApplication::processEvents();
    for (QMenu* M : Owner->findChildren<QMenu*>(Name))
        if (M->isVisible())
            return M;
    return nullptr;
}

QStringList Items(const QMenu* M) {
    QStringList Out;
    for (const QAction* A : M->actions())
        Out << A->text();
    return Out;
}

void Choose(QMenu* M, const QString& Text) {
    for (QAction* A : M->actions())
        if (A->text() == Text) {
            M->close();
            A->trigger();
            return;
        }
    ADD_FAILURE() << "no item " << Text.toStdString();
}

class ReminderWindows : public TPlannerFolderTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TPlannerFolderTest::SetUp());
        // Written before Start, which launches the window against this folder; these two keys are
        // the IntervalH and IntervalJ settings that ShowCheckOf changes in the screen-reader
        // tests.
        WriteAll(Dir / "Tempra_121207.ini", "INTERVALH=30\r\nINTERVALJ=30\r\n");
        // Monday 5 March 2012: Анна in 2 days, Пётр on the 20th, the rent on the 9th.
        Holy[3] = {"Анна", 1980, 3, 7};
        // The indices matter: the tests later read Reminders.Birthdays[8] for Пётр and
        // Birthdays[3] for Анна, so a reminder is filed under the same slot as its record.
        Holy[8] = {"Пётр", 1970, 3, 20};
        Jobs[2] = {"Оплатить квартиру", 0, 2010, 1, 9, 9, 0};
        // Reps[2] pairs with Jobs[2]; the same index ties a repeat rule to its task.
        Reps[2] = {true, 128};
    }
    // Writes Holy, Jobs and Reps to disk at this point, so a test that changes them (as the
    // next-month test does with Jobs[2].Day) must do so before calling Start.
    void Start() {
        WriteData();
        StartWindow({"edit"});
        ASSERT_NE(MainWindow, nullptr);
        MainWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(MainWindow));
    }
    // Reads the files back from Dir instead of the window's memory, so every check made through it
    // proves the choice was really written.
    TRecords OnDisk() {
        TRecords R;
        ReadDataFiles(TDataFiles::In(Dir.string() + "/"), R);
        return R;
    }
    // One string per drawn row, its texts joined with ", ", e.g. "Анна, 2  дня, Уже 32" for Анна
    // born 1980 and due on 7 March.
    QStringList BirthdayTexts() const {
        QStringList Out;
        for (const auto& Row : MainWindow->BirthdayPaneView->Texts().Rows)
            Out << Row.Texts.join(", ");
        return Out;
    }
    // Only the first text of each row, the task name, so the due-day and date columns never affect
    // these checks.
    QStringList TaskNames() const {
        QStringList Out;
        for (const auto& Row : MainWindow->TaskPaneView->Texts().Rows)
            Out << Row.Texts.front();
        return Out;
    }
    // Runs Body with a list open modally.
    void InList(QDialog* List, const std::function<void()>& Open,
                const std::function<void()>& Body) {
        // Body runs inside the list's modal loop, and the list is closed whatever modal appeared,
        // so an unexpected window ends the loop instead of hanging; Ran stays false in that case
        // and the final expectation fails.
        bool Ran = false;
        OnNextModal([&](QWidget* W) {
            if (W == List) {
                Ran = true;
                Body();
            }
            List->close();
        });
        Open();
        // Clears the hook so a later modal in the same test is not handled by this one.
        OnNextModal({});
        EXPECT_TRUE(Ran);
    }
};

TEST_F(ReminderWindows, ListRowMenuSetsTheLeadAndTheUnknownYear) {
    Start();
    TBirthdayList* List = MainWindow->BirthdayList();
    InList(
        List, [this] { MainWindow->ShowBirthdayList(); },
        [&] {
            // Shift+F10 on Пётр's row (row 2).
            List->Grid->SelectCell(HColName, 2);
            // Shift+F10 is the keyboard's context-menu key, so this opens the menu without a
            // mouse, for the row selected above.
            QTest::keyClick(List->Grid, Qt::Key_F10, Qt::ShiftModifier);
            QMenu* M = OpenMenu(List, "ReminderMenu");
            ASSERT_NE(M, nullptr);
            EXPECT_EQ(Items(M), QStringList{QStringLiteral("Напоминание…")});
            bool Asked = false;
            OnNextModal([&](QWidget* W) {
                auto* D = dynamic_cast<TReminderDialog*>(W);
                ASSERT_NE(D, nullptr);
                Asked = true;
                EXPECT_EQ(D->windowTitle(), QStringLiteral("Напоминание"));
                EXPECT_EQ(D->LeadEdit->accessibleName(), QStringLiteral("Напоминать за (дней)"));
                EXPECT_EQ(D->NoYearBox->accessibleName(),
                          QStringLiteral("Год рождения неизвестен"));
                EXPECT_TRUE(D->NoYearBox->isVisible());
                EXPECT_EQ(D->LeadEdit->text(), QString()) << "empty: as in the options";
                EXPECT_EQ(D->focusWidget(), D->LeadEdit);
                QTest::keyClicks(D->LeadEdit, "20");
                QTest::keyClick(D->LeadEdit, Qt::Key_Tab);
                EXPECT_EQ(D->focusWidget(), D->NoYearBox);
                QTest::keyClick(D->NoYearBox, Qt::Key_Space);
                // Return accepts the dialog; both the lead and the ticked box are written at once,
                // with no separate save step in the list.
                QTest::keyClick(D->LeadEdit, Qt::Key_Return);
            });
            Choose(M, QStringLiteral("Напоминание…"));
            OnNextModal({});
            EXPECT_TRUE(Asked);
        });
    // Saved at once, and the pane shows Пётр with his own lead, without age.
    const TRecords R = OnDisk();
    EXPECT_EQ(R.Reminders.Birthdays[8].Lead, 20);
    EXPECT_TRUE(R.Reminders.Birthdays[8].NoYear);
    // 20 March is 15 days after 5 March, within Пётр's new lead of 20, and the unknown year drops
    // his "Уже" text; Анна is unchanged at 2012 − 1980 = 32.
    EXPECT_EQ(BirthdayTexts(), (QStringList{QStringLiteral("Анна, 2  дня, Уже 32"),
                                            QStringLiteral("Пётр, 15  дней")}));
    // A save leaves a Reminders.Old file beside the data.
    EXPECT_TRUE(fs::exists(Dir / "Reminders.Old"));
}

TEST_F(ReminderWindows, AListWithEditsIsSavedBeforeItsReminderAndABadLeadIs206) {
    Start();
    TTaskList* List = MainWindow->TaskList();
    InList(
        List, [this] { MainWindow->ShowTaskList(); },
        [&] {
            // A task typed into row 5, not yet saved.
            for (const auto& [Col, Text] :
                 std::vector<std::pair<int, std::string>>{{JColName, "Сдать отчёт"},
                                                          {JColDay, "9"},
                                                          {JColMonth, "3"},
                                                          {JColYear, "2012"},
                                                          {JColHour, "10"},
                                                          {JColMinute, "0"},
                                                          {JColRep, "  Нет"},
                                                          {JColPeriod, "1"}})
                List->Grid->SetCell(Col, 5, Text);
            // Row 5 is an unsaved edit; the reminder must be stored against the task this row
            // becomes, which after saving is Tasks[4].
            List->Grid->SelectCell(JColName, 5);
            QTest::keyClick(List->Grid, Qt::Key_Menu);
            QMenu* M = OpenMenu(List, "ReminderMenu");
            ASSERT_NE(M, nullptr);
            int Opened = 0;
            QString BoxTitle;
            OnNextModal([&](QWidget* W) {
                auto* D = dynamic_cast<TReminderDialog*>(W);
                ASSERT_NE(D, nullptr);
                ++Opened;
                EXPECT_FALSE(D->NoYearBox->isVisible()) << "tasks have no year of birth";
                // The planner's own message box, answered by closing it.
                OnNextModal([&](QWidget* Box) {
                    BoxTitle = Box->windowTitle();
                    Box->close();
                });
                D->LeadEdit->setText("366");
                D->Ok();
                // A lead of 366 is refused: the box shows error 206 and the dialog stays open, so
                // the corrected value is entered in the same window, and Opened stays 1.
                EXPECT_TRUE(D->isVisible()) << "a bad lead keeps the window open";
                D->LeadEdit->setText("2");
                D->Ok();
            });
            Choose(M, QStringLiteral("Напоминание…"));
            OnNextModal({});
            EXPECT_EQ(Opened, 1);
            EXPECT_TRUE(BoxTitle.contains(QStringLiteral("206"))) << BoxTitle.toStdString();
        });
    const TRecords R = OnDisk();
    EXPECT_EQ(R.Tasks[4].Name, "Сдать отчёт");
    EXPECT_EQ(R.Reminders.Tasks[4].Lead, 2);
    // Due in 4 days, but its own lead is 2.
    EXPECT_FALSE(TaskNames().contains(QStringLiteral("Сдать отчёт")));
}

TEST_F(ReminderWindows, DoneAndTomorrowOnADueRow) {
    Start();
    EXPECT_EQ(BirthdayTexts().size(), 2);
    // A right click on Анна's row.
    const QRect Row = MainWindow->BirthdayPaneView->RowRect(0);
    // A mouse context event sent straight to the pane, at the centre of row 0, which is Анна's
    // row.
    QContextMenuEvent Click(QContextMenuEvent::Mouse, Row.center(),
                            MainWindow->BirthdayPaneView->mapToGlobal(Row.center()));
    QApplication::sendEvent(MainWindow->BirthdayPaneView, &Click);
    QMenu* M = OpenMenu(MainWindow, "RowMenu");
    ASSERT_NE(M, nullptr);
    EXPECT_EQ(Items(M),
              (QStringList{QStringLiteral("Выполнено"), QStringLiteral("Напомнить завтра")}));
    Choose(M, QStringLiteral("Выполнено"));
    // Анна is gone from the pane once done; Пётр now reads 2012 − 1970 = 42.
    EXPECT_EQ(BirthdayTexts(), QStringList{QStringLiteral("Пётр, 15  дней, Уже 42")});
    // DoneDay records the birthday it was done for, 7 March, not today, which is why she stays
    // hidden on the 6th below.
    EXPECT_EQ(OnDisk().Reminders.Birthdays[3].DoneDay, DaysFrom2000(2012, 3, 7));

    // The menu key on the task pane's bar: the row at the top of its view.
    MainWindow->TaskScrollBar->setFocus();
    // The scroll bar has no rows of its own, so the menu key there acts on the topmost visible
    // task row, here the only one, the rent.
    QTest::keyClick(MainWindow->TaskScrollBar, Qt::Key_Menu);
    M = OpenMenu(MainWindow, "RowMenu");
    ASSERT_NE(M, nullptr);
    Choose(M, QStringLiteral("Напомнить завтра"));
    EXPECT_TRUE(TaskNames().isEmpty());
    // Snoozing sets SnoozeUntil to tomorrow, 6 March, and the row leaves the pane at once.
    EXPECT_EQ(OnDisk().Reminders.Tasks[2].SnoozeUntil, DaysFrom2000(2012, 3, 6));

    // The next day the task is back; Анна's done birthday is not.
    SetTodayProvider([] { return TToday{2012, 3, 6, 3}; });
    MainWindow->Check();
    EXPECT_EQ(TaskNames(), QStringList{QStringLiteral("Оплатить квартиру")});
    // Пётр's count drops from 15 to 14 days, while Анна stays out because her DoneDay covers this
    // birthday.
    EXPECT_EQ(BirthdayTexts(), QStringList{QStringLiteral("Пётр, 14  дней, Уже 42")});
    EXPECT_EQ(Ended, 0);
}

// By keys on a pane, the menu acts on the row the pane's cursor is on.
TEST_F(ReminderWindows, TheMenuKeyOnAPaneActsOnItsCurrentRow) {
    Start();
    TPaneView* Pane = MainWindow->BirthdayPaneView;
    Pane->setFocus();
    // End puts the pane's cursor on its last row, Пётр, so the menu below acts on him and not on
    // the top row.
    QTest::keyClick(Pane, Qt::Key_End);
    ASSERT_EQ(Pane->CurrentRow(), 1);
    QTest::keyClick(Pane, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* M = OpenMenu(MainWindow, "RowMenu");
    ASSERT_NE(M, nullptr);
    Choose(M, QStringLiteral("Напомнить завтра"));
    EXPECT_EQ(BirthdayTexts(), QStringList{QStringLiteral("Анна, 2  дня, Уже 32")});
    EXPECT_EQ(OnDisk().Reminders.Birthdays[8].SnoozeUntil, DaysFrom2000(2012, 3, 6));
    // Only the row under the cursor is snoozed; Анна keeps NoDay.
    EXPECT_EQ(OnDisk().Reminders.Birthdays[3].SnoozeUntil, NoDay);
}

TEST_F(ReminderWindows, MoreOpensFromTheWindowMenuAndLooksIntoNextMonth) {
    // On 5 March the rent of the 2nd is past; next month's is 28 days ahead.
    Jobs[2].Day = 2;
    Start();
    // The rent, due on the 2nd, is past on 5 March, so the task pane starts empty.
    EXPECT_TRUE(TaskNames().isEmpty());
    MainWindow->ExitButton->setFocus();
    // The window menu holds a single item here, while a pane row gives the row menu instead.
    QTest::keyClick(MainWindow->ExitButton, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* M = OpenMenu(MainWindow, "WindowMenu");
    ASSERT_NE(M, nullptr);
    EXPECT_EQ(Items(M), QStringList{QStringLiteral("Дополнительно…")});
    bool Asked = false;
    OnNextModal([&](QWidget* W) {
        auto* D = dynamic_cast<TMoreDialog*>(W);
        ASSERT_NE(D, nullptr);
        Asked = true;
        EXPECT_EQ(D->windowTitle(), QStringLiteral("Дополнительно"));
        EXPECT_EQ(D->NextPeriodBox->accessibleName(),
                  QStringLiteral("Учитывать события следующего месяца и года"));
        EXPECT_FALSE(D->NextPeriodBox->isChecked()) << "off by default";
        EXPECT_EQ(D->focusWidget(), D->NextPeriodBox);
        QTest::keyClick(D->NextPeriodBox, Qt::Key_Space);
        D->OkButton->Click();
    });
    Choose(M, QStringLiteral("Дополнительно…"));
    OnNextModal({});
    EXPECT_TRUE(Asked);
    // Ticking the box and pressing OK saves NextPeriod at once; the pane then reaches April 2, 28
    // days on (26 left in March plus 2).
    EXPECT_TRUE(OnDisk().Reminders.NextPeriod);
    EXPECT_EQ(TaskNames(), QStringList{QStringLiteral("Оплатить квартиру")});
}

// A right click on a row's name opens the menu; on the picture column the
// press has opened the chooser, and no menu follows.
TEST_F(ReminderWindows, RightClickInAListOpensTheRowMenuButNotInTheChooserColumn) {
    Start();
    TBirthdayList* List = MainWindow->BirthdayList();
    InList(
        List, [this] { MainWindow->ShowBirthdayList(); },
        [&] {
            QWidget* View = List->Grid->viewport();
            const auto Menu = [&](int Col) {
                // Cell rectangles are in the grid's coordinates, but the event goes to the
                // viewport, so the centre of row 1's cell is mapped into the viewport first.
                const QPoint At = View->mapFrom(List->Grid, List->Grid->CellRect(Col, 1).center());
                QContextMenuEvent Click(QContextMenuEvent::Mouse, At, View->mapToGlobal(At));
                QApplication::sendEvent(View, &Click);
                return OpenMenu(List, "ReminderMenu");
            };
            QMenu* M = Menu(HColName);
            ASSERT_NE(M, nullptr);
            M->close();
            QCoreApplication::processEvents();
            // On the picture column the right press has opened the chooser, so no reminder menu
            // may appear after it.
            EXPECT_EQ(Menu(HColGlyph), nullptr);
        });
}

// A right click on a caption strip opens its list only, no menu after it.
TEST_F(ReminderWindows, ACaptionStripOpensItsListAndNoMenu) {
    Start();
    const QPoint At = MainWindow->BirthdayCaption->rect().center();
    QContextMenuEvent Click(QContextMenuEvent::Mouse, At,
                            MainWindow->BirthdayCaption->mapToGlobal(At));
    QApplication::sendEvent(MainWindow->BirthdayCaption, &Click);
    // The strip handles the event by opening its list, and the window menu must not open as well.
    EXPECT_EQ(OpenMenu(MainWindow, "WindowMenu"), nullptr);
    // Beside the panes the window's own menu opens.
    const QPoint Beside(8, 160);
    QContextMenuEvent Other(QContextMenuEvent::Mouse, Beside, MainWindow->mapToGlobal(Beside));
    QApplication::sendEvent(MainWindow, &Other);
    QMenu* M = OpenMenu(MainWindow, "WindowMenu");
    ASSERT_NE(M, nullptr);
    M->close();
}

TEST_F(ReminderWindows, WithoutAnyChoiceNothingNewIsWritten) {
    Start();
    MainWindow->ExitButton->setFocus();
    QTest::keyClick(MainWindow->ExitButton, Qt::Key_Menu);
    QMenu* M = OpenMenu(MainWindow, "WindowMenu");
    ASSERT_NE(M, nullptr);
    // The cast assumes that the modal opened by the item is the More dialog; cancelling it must
    // leave the data untouched.
    OnNextModal([](QWidget* W) { static_cast<TMoreDialog*>(W)->CancelButton->Click(); });
    Choose(M, QStringLiteral("Дополнительно…"));
    OnNextModal({});
    // Only a confirmed choice writes reminders, so no Reminders.Dat exists after a cancel.
    EXPECT_FALSE(fs::exists(Dir / "Reminders.Dat"));
}

// A corrected name keeps the reminder; a row cleared and typed over with
// someone else does not inherit it.
TEST_F(ReminderWindows, AClearedRowDoesNotInheritItsReminder) {
    Start();
    TRecords& R = MainWindow->MutableData().Records;
    // Seeds leads 5 and 6 for Анна (slot 3) and Пётр (slot 8) through the same save path the
    // dialogs use, before the list is opened.
    ASSERT_EQ(SaveReminderChange(R, TDataFiles::In(Dir.string() + "/"),
                                 [](TReminders& Rem) {
                                     EntryToChange(Rem, true, 3).Lead = 5;
                                     EntryToChange(Rem, true, 8).Lead = 6;
                                 })
                  .Outcome,
              TListSaveResult::TOutcome::Saved);
    TBirthdayList* List = MainWindow->BirthdayList();
    InList(
        List, [this] { MainWindow->ShowBirthdayList(); },
        [&] {
            List->Grid->SetCell(HColName, 1, "Анна Сергеевна");
            List->Grid->SetCell(HColName, 2, "");
            // Clearing the name first marks the row as emptied; typing a new name afterwards makes
            // it a different person, while row 1 is only renamed.
            List->Grid->SetCell(HColName, 2, "Ольга");
            List->Save();
        });
    const TRecords Disk = OnDisk();
    // Saving the list repacks its rows from the top, so grid row 1 becomes Birthdays[0] and row 2
    // becomes Birthdays[1], with their reminders moved along.
    EXPECT_EQ(Disk.Birthdays[0].Name, "Анна Сергеевна");
    EXPECT_EQ(Disk.Reminders.Birthdays[0].Lead, 5);
    EXPECT_EQ(Disk.Birthdays[1].Name, "Ольга");
    // Says() is false: Ольга inherits no reminder from Пётр's old row.
    EXPECT_FALSE(Disk.Reminders.Birthdays[1].Says());
}

class ReminderWindowsTheme : public ReminderWindows,
                             public ::testing::WithParamInterface<QPalette (*)()> {};

TEST_P(ReminderWindowsTheme, EveryTextKeepsItsContrast) {
    const QPalette Light = QApplication::palette();
    // The parameter is a function returning the palette to test; the application's palette is
    // saved above and restored at the end, so later tests draw with the usual colours.
    QApplication::setPalette(GetParam()());
    Start();
    // Both dialogs are parented to MainWindow and are deleted with it.
    auto* Reminder = new TReminderDialog(MainWindow);
    auto* More = new TMoreDialog(MainWindow);
    for (QWidget* W : std::initializer_list<QWidget*>{Reminder, More})
        EXPECT_EQ(Unreadable(W), std::vector<std::string>());
    QApplication::setPalette(Light);
}

INSTANTIATE_TEST_SUITE_P(Themes, ReminderWindowsTheme,
                         ::testing::Values(DarkPalette, LightTextsOnly));

} // namespace
