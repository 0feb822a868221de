// What screen readers and keyboard users get beyond the names and roles:
// the panes' rows as a list, the captions as labels of their fields, and a
// focus frame where the style draws none, which leaves the unfocused look
// as it was.

#include "controls/announcer.h"
#include "controls/captionstrip.h"
#include "controls/gradientbutton.h"
#include "core/check.h"
#include "core/settings.h"
#include "planner/birthdaylist.h"
#include "planner/helpwindow.h"
#include "planner/listdialog.h"
#include "planner/mainwindow.h"
#include "planner/optionsdialog.h"
#include "planner/repeatchooser.h"
#include "planner/stringgrid.h"
#include "tests/planner/planner_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QtTest/QTest>
#include <fstream>
#include <gtest/gtest.h>

namespace {

QStringList ItemNames(QAccessibleInterface* Pane) {
    QStringList Names;
    for (int I = 0; I < Pane->childCount(); ++I) {
        QAccessibleInterface* Item = Pane->child(I);
        EXPECT_EQ(Item->role(), QAccessible::ListItem);
        EXPECT_EQ(Item->parent(), Pane);
        EXPECT_EQ(Pane->indexOfChild(Item), I);
        Names.append(Item->text(QAccessible::Name));
    }
    return Names;
}

// The panes' accessibility events, as a reader would get them.
struct TEventLog {
    static inline std::vector<std::pair<QObject*, QAccessible::Event>> Events;
    TEventLog() {
        Events.clear();
        SetPaneAnnouncer([](QAccessibleEvent* E) { Events.emplace_back(E->object(), E->type()); });
    }
    ~TEventLog() { SetPaneAnnouncer(nullptr); }
    int Count(QObject* Object, QAccessible::Event Type) const {
        return static_cast<int>(std::count(Events.begin(), Events.end(), std::pair{Object, Type}));
    }
};

class Readers : public TPlannerFolderTest {
protected:
    void Start(const std::string& Ini = "INTERVALH=30\r\nINTERVALJ=30\r\n") {
        WriteData();
        std::ofstream(Dir / "Tempra_121207.ini", std::ios::binary) << Ini;
        StartWindow({"edit"});
        ASSERT_NE(MainWindow, nullptr);
    }

    // The window shows a check of Records and Settings instead of its own.
    void ShowCheckOf(const TRecords& Records, const TSettings& Settings) {
        MainWindow->ShowCheck(
            CheckCompute({Records, Settings, true, Monday5March2012, PaneBirthdaySize()}));
    }

    QAccessibleInterface* Pane(TPaneView* View) {
        QAccessibleInterface* A = QAccessible::queryAccessibleInterface(View);
        EXPECT_NE(A, nullptr);
        return A;
    }
};

// Today is Monday 5 March 2012. Each row reads as its texts as drawn, in the
// order drawn, its pictures as words where they stand (a birthday's after
// the name, the repeat mark after the days); a long task name broken over
// two lines is still one text.
TEST_F(Readers, EachDueRowIsAListItemOfItsTextsInTheOrderShown) {
    Holy[0] = {"Иванов Иван", 1982, 3, 10};
    Holy[1] = {"Мартов", 1990, 1, 1}; // not due
    Holy[2] = {"Пётр", 2000, 3, 5};
    Holy[3] = {"Анна", 1970, 3, 6};
    Holy[4] = {"Ирина", 1971, 3, 7};
    Glyphs[0] = "Heart";
    Glyphs[2] = "Cookie";
    Glyphs[3] = "Heart+";
    Glyphs[4] = "heart"; // no picture, so no word
    std::string Long;
    for (int I = 0; I < 12; ++I)
        Long += "слово ";
    Long += "конец";
    Jobs[0] = {"Позвонить", 0, 2012, 3, 6, 9, 30};
    Reps[0] = TRepeat{true, 1};
    Jobs[1] = {Long, 0, 2012, 3, 20, 18, 5};
    Start();
    ASSERT_EQ(Ended, 0);

    QAccessibleInterface* Birthdays = Pane(MainWindow->BirthdayPaneView);
    EXPECT_EQ(Birthdays->role(), QAccessible::List);
    EXPECT_EQ(Birthdays->text(QAccessible::Name), QStringLiteral("До дня рождения осталось ..."));
    EXPECT_EQ(ItemNames(Birthdays), QStringList({
                                        QStringLiteral("Иванов Иван, сердце, 5  дней, Уже 30"),
                                        QStringLiteral("Пётр, печенье, Сегодня !!!, Уже 12"),
                                        QStringLiteral("Анна, сердце и печенье, Завтра !, Уже 42"),
                                        QStringLiteral("Ирина, 2  дня, Уже 41"),
                                    }));

    QAccessibleInterface* Tasks = Pane(MainWindow->TaskPaneView);
    EXPECT_EQ(Tasks->role(), QAccessible::List);
    EXPECT_EQ(Tasks->text(QAccessible::Name), QStringLiteral("До свершения дела осталось ..."));
    EXPECT_EQ(ItemNames(Tasks),
              QStringList({QStringLiteral("Позвонить, Завтра !, повтор, 06.03.2012, 09:30"),
                           QString::fromStdString(Long) +
                               QStringLiteral(", 15  дней, 20.03.2012, 18:05")}));
    EXPECT_EQ(Tasks->child(2), nullptr);
    // The long name did take two lines.
    const auto& Rows = MainWindow->TaskPaneView->Texts().Rows;
    EXPECT_EQ(Rows[1].Bottom - Rows[1].Top, 2 * (Rows[0].Bottom - Rows[0].Top));
}

TEST_F(Readers, APaneWithNothingDueIsAnEmptyListNamedByItsHeading) {
    Start();
    QAccessibleInterface* Birthdays = Pane(MainWindow->BirthdayPaneView);
    EXPECT_EQ(Birthdays->text(QAccessible::Name), QStringLiteral("Пока ничего ..."));
    EXPECT_EQ(Birthdays->childCount(), 0);
    EXPECT_EQ(Pane(MainWindow->TaskPaneView)->text(QAccessible::Name),
              QStringLiteral("Дел никаких нет!"));
}

// The picture ends at 400 lines: a row that starts below it is never seen,
// so it is not read either. Every item lies where its row is drawn and
// moves with the scroll bar.
TEST_F(Readers, ItemsAreTheRowsThePictureHoldsAndStandWhereTheyAreDrawn) {
    for (int K = 0; K < 30; ++K)
        Holy[K] = {"Имя " + std::to_string(K), 1980, 3, static_cast<uint16_t>(5 + K % 20)};
    Start();
    TPaneView* View = MainWindow->BirthdayPaneView;
    QAccessibleInterface* Birthdays = Pane(View);
    const TPaneTexts& Texts = View->Texts();
    ASSERT_GT(Texts.Rows.size(), 10u);
    EXPECT_LT(Texts.Rows.size(), 30u);
    EXPECT_EQ(static_cast<int>(Texts.Rows.size()), Birthdays->childCount());
    const int PictureHeight = PanePictureHeight(TPaneKind::Birthdays);
    EXPECT_LT(Texts.Rows.back().Top, PictureHeight);
    const int RowHeight = Texts.Rows[0].Bottom - Texts.Rows[0].Top;
    EXPECT_GE(Texts.Rows.back().Top + 2 * RowHeight, PictureHeight);
    EXPECT_EQ(Texts.Rows[1].Top, Texts.Rows[0].Bottom);

    const QPoint Origin = View->mapToGlobal(QPoint(0, 0));
    QAccessibleInterface* First = Birthdays->child(0);
    EXPECT_EQ(First->rect(), QRect(Origin + QPoint(0, Texts.Rows[0].Top), QSize(537, RowHeight)));
    EXPECT_EQ(Birthdays->childAt(Origin.x() + 5, Origin.y() + Texts.Rows[1].Top + 1),
              Birthdays->child(1));
    MainWindow->BirthdayScrollBar->setValue(Texts.Rows[1].Top);
    EXPECT_TRUE(First->rect().isEmpty());
    EXPECT_TRUE(First->state().offscreen);
    EXPECT_FALSE(Birthdays->child(1)->state().offscreen);
    EXPECT_EQ(Birthdays->child(1)->rect().topLeft(), Origin);
}

// A reader hears when the rows or the heading change, and nothing when a
// check draws the same rows again. An item it kept reads the new row, and
// one past the new end is gone.
TEST_F(Readers, PanesAnnounceChangedRowsAndHeadings) {
    Holy[0] = {"Иван", 1980, 3, 6};
    Holy[1] = {"Пётр", 1980, 3, 7};
    Start();
    TEventLog Log;
    TPaneView* View = MainWindow->BirthdayPaneView;
    QAccessibleInterface* Birthdays = Pane(View);
    ASSERT_EQ(Birthdays->childCount(), 2);
    QAccessibleInterface* Second = Birthdays->child(1);
    const QAccessible::Id SecondId = QAccessible::uniqueId(Second);

    MainWindow->Check();
    EXPECT_EQ(Log.Count(View, QAccessible::ObjectReorder), 0);
    EXPECT_EQ(Log.Count(View, QAccessible::NameChanged), 0);

    TRecords Records = MainWindow->Data().Records;
    TSettings Settings = MainWindow->Data().Settings;
    Records.Birthdays[0] = TBirthday{};
    ShowCheckOf(Records, Settings);
    EXPECT_EQ(Log.Count(View, QAccessible::ObjectReorder), 1);
    EXPECT_EQ(Log.Count(View, QAccessible::NameChanged), 0);
    EXPECT_EQ(ItemNames(Birthdays), QStringList({QStringLiteral("Пётр, 2  дня, Уже 32")}));
    EXPECT_EQ(QAccessible::accessibleInterface(SecondId), nullptr);

    Settings.IntervalH = 0;
    ShowCheckOf(Records, Settings);
    EXPECT_EQ(Log.Count(View, QAccessible::ObjectReorder), 2);
    EXPECT_EQ(Log.Count(View, QAccessible::NameChanged), 1);
    EXPECT_EQ(Birthdays->text(QAccessible::Name), QStringLiteral("Пока ничего ..."));
    EXPECT_EQ(Log.Count(MainWindow->TaskPaneView, QAccessible::ObjectReorder), 0);
}

// Each caption strip is the label of the field beside it, in both
// directions; the repetition chooser's "Годы" labels its box.
TEST_F(Readers, CaptionsAreTheLabelsOfTheirFields) {
    Start();
    TOptionsDialog* OptionsDialog = MainWindow->OptionsDialog();
    const std::pair<TCaptionStrip*, QWidget*> Pairs[] = {
        {OptionsDialog->BirthdayDaysCaption, OptionsDialog->BirthdayDaysEdit},
        {OptionsDialog->TaskDaysCaption, OptionsDialog->TaskDaysEdit},
        {OptionsDialog->FlashBirthdayCaption, OptionsDialog->FlashBirthdayBox},
        {OptionsDialog->FlashTaskCaption, OptionsDialog->FlashTaskBox},
        {OptionsDialog->ShowBirthdayWindowCaption, OptionsDialog->ShowBirthdayWindowBox},
        {OptionsDialog->ShowTaskWindowCaption, OptionsDialog->ShowTaskWindowBox},
        {MainWindow->BirthdayCaption, MainWindow->BirthdayScrollBar},
        {MainWindow->TaskCaption, MainWindow->TaskScrollBar},
    };
    for (const auto& [Strip, Field] : Pairs) {
        SCOPED_TRACE(Field->objectName().toStdString());
        QAccessibleInterface* S = QAccessible::queryAccessibleInterface(Strip);
        QAccessibleInterface* F = QAccessible::queryAccessibleInterface(Field);
        const auto Labels = F->relations(QAccessible::Label);
        ASSERT_EQ(Labels.size(), 1);
        EXPECT_EQ(Labels[0].first, S);
        const auto Labelled = S->relations(QAccessible::Labelled);
        ASSERT_EQ(Labelled.size(), 1);
        EXPECT_EQ(Labelled[0].first, F);
        EXPECT_EQ(F->text(QAccessible::Name), S->text(QAccessible::Name));
    }
    // Each pane bar controls its pane's list.
    for (const auto& [Bar, View] :
         {std::pair{MainWindow->BirthdayScrollBar, MainWindow->BirthdayPaneView},
          std::pair{MainWindow->TaskScrollBar, MainWindow->TaskPaneView}}) {
        const auto Controlled =
            QAccessible::queryAccessibleInterface(Bar)->relations(QAccessible::Controlled);
        ASSERT_EQ(Controlled.size(), 1);
        EXPECT_EQ(Controlled[0].first, QAccessible::queryAccessibleInterface(View));
    }
    TRepeatChooser Chooser;
    QAccessibleInterface* Box = QAccessible::queryAccessibleInterface(Chooser.YearsBox);
    const auto Labels = Box->relations(QAccessible::Label);
    ASSERT_EQ(Labels.size(), 1);
    EXPECT_EQ(Labels[0].first->object(), Chooser.YearsLabel);
}

// --- focus frames ------------------------------------------------------------

QImage Look(QWidget* W) {
    return W->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect DiffBounds(const QImage& A, const QImage& B) {
    QRect Bounds;
    for (int X = 0; X < A.width(); ++X)
        for (int Y = 0; Y < A.height(); ++Y)
            if (A.pixel(X, Y) != B.pixel(X, Y))
                Bounds |= QRect(X, Y, 1, 1);
    return Bounds;
}

// A window counts as active to Qt while a hidden dialog it owns still has
// the focus; the keyboard reaches it only once it is the active window.
bool Activate(QWidget* Window) {
    Window->show();
    Window->activateWindow();
    return QTest::qWaitForWindowActive(Window) &&
           QTest::qWaitFor([Window] { return QApplication::activeWindow() == Window; });
}

// Focus on Target, then on Away: the focused look differs from the
// unfocused one, and leaving gives back the unfocused look pixel for pixel.
void ExpectFrameOnlyWhileFocused(QWidget* Target, QWidget* Away, QWidget* Shown) {
    SCOPED_TRACE(Target->objectName().toStdString());
    Away->setFocus();
    ASSERT_FALSE(Target->hasFocus());
    const QImage Before = Look(Shown);
    Target->setFocus();
    ASSERT_TRUE(Target->hasFocus());
    const QImage Focused = Look(Shown);
    EXPECT_NE(Focused, Before);
    // The frame is dark and light at once, so it shows on any background.
    bool Black = false, White = false;
    for (int X = 0; X < Focused.width(); ++X)
        for (int Y = 0; Y < Focused.height(); ++Y)
            if (Focused.pixel(X, Y) != Before.pixel(X, Y)) {
                Black = Black || QColor(Focused.pixel(X, Y)) == Qt::black;
                White = White || QColor(Focused.pixel(X, Y)) == Qt::white;
            }
    EXPECT_TRUE(Black && White);
    Away->setFocus();
    EXPECT_EQ(Look(Shown), Before);
}

TEST_F(Readers, OptionsBoxesAndPaneBarsShowTheirFocus) {
    Holy[0] = {"Иван", 1980, 3, 6};
    Start();
    TOptionsDialog* OptionsDialog = MainWindow->OptionsDialog();
    ASSERT_TRUE(Activate(OptionsDialog));
    for (QCheckBox* Box : {OptionsDialog->FlashBirthdayBox, OptionsDialog->FlashTaskBox,
                           OptionsDialog->ShowBirthdayWindowBox, OptionsDialog->ShowTaskWindowBox})
        for (const bool Checked : {false, true}) {
            Box->setChecked(Checked);
            ExpectFrameOnlyWhileFocused(Box, OptionsDialog->TaskDaysEdit, Box);
        }
    OptionsDialog->hide();

    ASSERT_TRUE(Activate(MainWindow));
    ExpectFrameOnlyWhileFocused(MainWindow->BirthdayScrollBar, MainWindow->ExitButton,
                                MainWindow->BirthdayScrollBar);
    ExpectFrameOnlyWhileFocused(MainWindow->TaskScrollBar, MainWindow->ExitButton,
                                MainWindow->TaskScrollBar);
}

// The grid's frame goes round the current cell and follows it.
TEST_F(Readers, TheGridFramesItsCurrentCellWhileFocused) {
    Holy[0] = {"Иван", 1980, 3, 6};
    Start();
    TBirthdayList* BirthdayList = MainWindow->BirthdayList();
    BirthdayList->Fill();
    ASSERT_TRUE(Activate(BirthdayList));
    TStringGrid* Grid = BirthdayList->Grid;
    Grid->setCurrentCell(2, 1);
    QWidget* Away = BirthdayList->findChild<QAbstractButton*>();
    ASSERT_NE(Away, nullptr);
    ExpectFrameOnlyWhileFocused(Grid, Away, Grid->viewport());

    // Moved on, it frames the new cell, and only that cell.
    Grid->setFocus();
    Grid->setCurrentCell(4, 1);
    const QImage Focused = Look(Grid->viewport());
    Away->setFocus();
    const QRect Changed = DiffBounds(Focused, Look(Grid->viewport()));
    EXPECT_FALSE(Changed.isEmpty());
    EXPECT_TRUE(Grid->visualRect(Grid->currentIndex()).contains(Changed));
    BirthdayList->hide();
}

TEST_F(Readers, TheHelpTextShowsItsFocus) {
    Start();
    THelpWindow* HelpWindow = MainWindow->HelpWindow();
    HelpWindow->ShowTopic(0, HelpModeSecondPicture);
    ASSERT_TRUE(Activate(HelpWindow));
    ExpectFrameOnlyWhileFocused(HelpWindow->TopicText, HelpWindow->TopicList,
                                HelpWindow->TopicText);
    HelpWindow->hide();
}

// The help says what it is, though its caption is a file name; its text
// has a caret the keys move (read-only: typing changes nothing); Escape
// closes it as "Закрыть" does.
TEST_F(Readers, TheHelpIsNamedReadByCaretAndClosedByEscape) {
    Start();
    THelpWindow* HelpWindow = MainWindow->HelpWindow();
    HelpWindow->ShowTopic(0, HelpModeSecondPicture);
    ASSERT_TRUE(Activate(HelpWindow));
    EXPECT_EQ(HelpWindow->windowTitle(), QStringLiteral("Tempra_121207"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(HelpWindow)->text(QAccessible::Name),
              QStringLiteral("Справка"));
    QPlainTextEdit* Text = HelpWindow->TopicText;
    Text->setPlainText(QStringLiteral("первая строка\nвторая строка"));
    Text->setFocus();
    Text->moveCursor(QTextCursor::Start);
    QTest::keyClick(Text, Qt::Key_Down);
    EXPECT_EQ(Text->textCursor().blockNumber(), 1);
    QTest::keyClick(Text, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Text->textCursor().positionInBlock(), 7);
    QTest::keyClicks(Text, "x");
    EXPECT_EQ(Text->toPlainText(), QStringLiteral("первая строка\nвторая строка"));
    QTest::keyClick(Text, Qt::Key_Escape);
    EXPECT_FALSE(HelpWindow->isVisible());
}

// What a reader is told on its own, as a notification of the main window:
// on arrival the date and both counts, then after each check the counts of
// the panes whose rows changed, and nothing when none did.
TEST_F(Readers, TheWindowTellsTheDueCountsOnArrivalAndOnChange) {
    Holy[0] = {"Иван", 1980, 3, 6};
    Holy[1] = {"Пётр", 1980, 3, 7};
    Jobs[0] = {"Позвонить", 0, 2012, 3, 6, 9, 30};
    Start();
    const auto Told = [this] {
        const auto* A = MainWindow->findChild<QWidget*>(QStringLiteral("Announcer"));
        return A != nullptr && A->isVisible() ? A->accessibleName() : QString();
    };
    MainWindow->show();
    ASSERT_TRUE(Activate(MainWindow));
    const QString Arrival =
        QStringLiteral("Сегодня 5.03.2012, Понедельник. Дни рождения: 2 записи. Дела: 1 запись");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Told() == Arrival; }, 5000)) << Told().toStdString();
    // The announcer draws nothing.
    EXPECT_TRUE(MainWindow->findChild<QWidget*>(QStringLiteral("Announcer"))->size().isEmpty());

    TRecords Records = MainWindow->Data().Records;
    TSettings Settings = MainWindow->Data().Settings;
    Records.Birthdays[0] = TBirthday{};
    ShowCheckOf(Records, Settings);
    EXPECT_EQ(Told(), QStringLiteral("Дни рождения: 1 запись"));
    Settings.IntervalH = 0;
    Settings.IntervalJ = 0;
    ShowCheckOf(Records, Settings);
    EXPECT_EQ(Told(), QStringLiteral("Дни рождения: 0 записей. Дела: 0 записей"));
    MainWindow->findChild<QWidget*>(QStringLiteral("Announcer"))->hide();
    ShowCheckOf(Records, Settings);
    EXPECT_EQ(Told(), QString());
}

TEST(SpokenTexts, CountsAndRussianLetters) {
    const std::pair<int, const char*> Counts[] = {
        {0, "0 записей"},     {1, "1 запись"},    {2, "2 записи"},     {4, "4 записи"},
        {5, "5 записей"},     {11, "11 записей"}, {12, "12 записей"},  {14, "14 записей"},
        {21, "21 запись"},    {22, "22 записи"},  {101, "101 запись"}, {111, "111 записей"},
        {499, "499 записей"},
    };
    for (const auto& [N, Text] : Counts)
        EXPECT_EQ(RecordCount(N), QString::fromUtf8(Text)) << N;
    // Latin look-alikes inside or between Russian words become Cyrillic;
    // Latin words, file names and numbers stay.
    const std::pair<const char*, const char*> Spoken[] = {
        {"Ошибка цифpового символа.", "Ошибка цифрового символа."},
        {"Повторять c интервалом", "Повторять с интервалом"},
        {"Зaпиcь", "Запись"},
        {"Error [206]", "Error [206]"},
        {"Heart+Cookie", "Heart+Cookie"},
        {"Файл HolyDay.Dat не найден", "Файл HolyDay.Dat не найден"},
        {"Edit_Tempra.exe, ярлыки", "Edit_Tempra.exe, ярлыки"},
        {"a c e", "a c e"},
        {"", ""},
    };
    for (const auto& [In, Out] : Spoken)
        EXPECT_EQ(SpokenRussian(QString::fromUtf8(In)), QString::fromUtf8(Out)) << In;
}

// Each pane is a list the keyboard walks: Tab reaches it, Up and Down move
// a row, PageUp and PageDown a view, Home and End to the ends; the row read
// is scrolled into the view and framed while the pane has the focus, and
// the window looks as before once the focus has gone.
TEST_F(Readers, ThePanesAreListsTheKeyboardWalks) {
    for (int I = 0; I < 12; ++I)
        Holy[I] = {"Человек " + std::to_string(I + 1), 1980, 3, static_cast<uint16_t>(6 + I)};
    Start();
    ASSERT_TRUE(Activate(MainWindow));
    MainWindow->ExitButton->setFocus();
    const QImage Before = Look(MainWindow);
    TPaneView* View = MainWindow->BirthdayPaneView;
    EXPECT_EQ(View->CurrentRow(), -1);
    QTest::keyClick(MainWindow->ExitButton, Qt::Key_Tab);
    ASSERT_TRUE(View->hasFocus());
    QCoreApplication::processEvents();
    EXPECT_EQ(View->CurrentRow(), 0);
    QAccessibleInterface* Row0 = Pane(View)->child(0);
    EXPECT_TRUE(Row0->state().focused);
    EXPECT_TRUE(Row0->state().selected);
    EXPECT_EQ(Pane(View)->focusChild(), Row0);

    const auto InView = [View](int Row) {
        const TPaneRow& R = View->Texts().Rows[Row];
        return View->RowRect(Row).height() == R.Bottom - R.Top;
    };
    const int Last = static_cast<int>(View->Texts().Rows.size()) - 1;
    struct {
        Qt::Key Key;
        int Row;
    } const Walk[] = {{Qt::Key_Down, 1},   {Qt::Key_Down, 2},      {Qt::Key_Up, 1},
                      {Qt::Key_End, Last}, {Qt::Key_Down, Last},   {Qt::Key_Home, 0},
                      {Qt::Key_Up, 0},     {Qt::Key_PageDown, -1}, {Qt::Key_PageUp, 0}};
    int PageRow = 0;
    for (const auto& Step : Walk) {
        QTest::keyClick(View, Step.Key);
        if (Step.Row == -1) {
            // A page is more than a row and less than the list here.
            PageRow = View->CurrentRow();
            EXPECT_GT(PageRow, 1);
            EXPECT_LT(PageRow, Last);
        } else {
            EXPECT_EQ(View->CurrentRow(), Step.Row) << Step.Key;
        }
        EXPECT_TRUE(InView(View->CurrentRow())) << Step.Key;
        EXPECT_TRUE(Pane(View)->child(View->CurrentRow())->state().focused);
    }
    EXPECT_EQ(MainWindow->BirthdayScrollBar->value(), 0);
    // The frame shows on the row while focused, and goes with the focus.
    ExpectFrameOnlyWhileFocused(View, MainWindow->ExitButton, View);
    MainWindow->ExitButton->setFocus();
    EXPECT_FALSE(Pane(View)->child(0)->state().focused);
    EXPECT_EQ(Look(MainWindow), Before);
    // Tab goes on to the pane's bar, then to the task pane.
    View->setFocus();
    QTest::keyClick(View, Qt::Key_Tab);
    EXPECT_TRUE(MainWindow->BirthdayScrollBar->hasFocus());
    QTest::keyClick(MainWindow->BirthdayScrollBar, Qt::Key_Tab);
    EXPECT_TRUE(MainWindow->TaskPaneView->hasFocus());
}

} // namespace
