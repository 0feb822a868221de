// The birthday list, the task list and their choosers, driven in one
// offscreen process as a user would: the main window opens a list, cells are
// typed or pressed, the choosers are answered by clicking, the list is saved.
// The program's end is replaced by a hook that counts.

#include "controls/buttonstyles.h"
#include "controls/captionstrip.h"
#include "controls/gradientbutton.h"
#include "core/check.h"
#include "core/datafiles.h"
#include "core/listsave.h"
#include "core/settings.h"
#include "lib/clock.h"
#include "lib/messages.h"
#include "planner/birthdaylist.h"
#include "planner/mainwindow.h"
#include "planner/messagebox.h"
#include "planner/picturechooser.h"
#include "planner/repeatchooser.h"
#include "planner/stringgrid.h"
#include "planner/tasklist.h"
#include "tests/planner/planner_fixture.h"
#include "tests/support/datafolder.h"
#include "tests/support/ink.h"
#include "tests/support/testfiles.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// What a modal window opened by an action showed, if it opened.
struct TModal {
    // Stays false when no modal of the expected type appeared during the action; Title, Pos and
    // Owner are meaningful only once it is true.
    bool Opened = false;
    QString Title;
    QPoint Pos;
    // The modal's parent widget, which the chooser tests compare with the list that opened it.
    QWidget* Owner = nullptr;
};

// Arranges for the next modal window to be answered by Answer when it is a
// TWindow (another one is closed). Call Settle after the action: a window
// that did not open leaves the probe unopened.
template <class TWindow> std::shared_ptr<TModal> OnModal(std::function<void(TWindow*)> Answer) {
    // Shared, because the callback registered below keeps its own copy and fills it only when a
    // modal shows, which happens after OnModal has returned.
    auto Probe = std::make_shared<TModal>();
    OnNextModal([Probe, Answer](QWidget* W) {
        // dynamic_cast yields null for a window of any other type; that window is closed so the
        // action's modal loop ends and the test cannot hang, and ADD_FAILURE records the surprise
        // without stopping the test.
        auto* Window = dynamic_cast<TWindow*>(W);
        if (Window == nullptr) {
            ADD_FAILURE() << "unexpected modal window " << W->objectName().toStdString();
            W->close();
            return;
        }
        // Title, position and parent are read before Answer runs, since Answer usually closes the
        // window.
        Probe->Opened = true;
        Probe->Title = W->windowTitle();
        Probe->Pos = W->pos();
        Probe->Owner = W->parentWidget();
        Answer(Window);
    });
    return Probe;
}

using TPictureAnswer = std::function<void(TPictureChooser*)>;
using TRepeatAnswer = std::function<void(TRepeatChooser*)>;

// Used as an answer that dismisses a message box or a chooser through close() rather than a
// button.
void CloseBox(QWidget* W) {
    W->close();
}

// Lets the action's pending events finish, then clears the hook. An unused callback would
// otherwise answer a later, unrelated modal, and the probe of that step would stay unopened.
void Settle() {
    QCoreApplication::processEvents();
    OnNextModal({});
}

// The widget under a cell's centre and the point in it.
std::pair<QWidget*, QPoint> CellTarget(TStringGrid* G, int Col, int Row) {
    // The point is the cell's centre in grid coordinates. childAt finds the deepest child there (a
    // header or the viewport), so the press goes to the widget a real press would hit, with the
    // point mapped into that widget's coordinates. The grid itself is used where no child covers
    // the point.
    const QPoint P = G->CellRect(Col, Row).center();
    QWidget* W = G->childAt(P);
    if (W == nullptr)
        W = G;
    return {W, W->mapFrom(G, P)};
}

// The button is left by default; some tests pass the right button to show that any button behaves
// the same.
void PressCell(TStringGrid* G, int Col, int Row, Qt::MouseButton Button = Qt::LeftButton) {
    const auto [W, P] = CellTarget(G, Col, Row);
    QTest::mouseClick(W, Button, Qt::NoModifier, P);
}

// Key clicks of any text, Cyrillic letters included.
void Keys(QWidget* W, const QString& Text) {
    // The key code is the upper-case character's UTF-16 unit. For Latin letters that equals the
    // Qt::Key value, e.g. 'a' is sent as 0x41, Qt::Key_A. Other letters get a code with no named
    // key, and the text argument carries the character the editor actually inserts.
    for (const QChar C : Text)
        QTest::sendKeyEvent(QTest::Click, W, static_cast<Qt::Key>(C.toUpper().unicode()),
                            QString(C), Qt::NoModifier);
}

// Types Text into a cell as a user does: the first key opens the cell's
// editor, Return (unless Keep) takes the text.
void TypeCell(TStringGrid* G, int Col, int Row, const QString& Text, bool Keep = false) {
    // Selecting first makes the cell current. The first key goes to the grid, which opens the
    // editor as a user's first keystroke does, and the rest goes to that editor, which must now
    // exist.
    G->SelectCell(Col, Row);
    Keys(G, Text.left(1));
    QWidget* E = G->Editor();
    // ASSERT returns from this helper only, so the calling test goes on after the failure is
    // recorded.
    ASSERT_NE(E, nullptr);
    Keys(E, Text.mid(1));
    // With Keep the editor stays open, so tests can see what a save, a press elsewhere, Tab or
    // Escape does with text still being typed.
    if (!Keep) {
        // The editor takes Return on the next turn of the event loop.
        QTest::keyClick(E, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_FALSE(G->Editing());
    }
}

// Presses the centre of the widget's own rect, so a button or radio of any size gets the press
// inside it.
void Click(QWidget* W) {
    QTest::mouseClick(W, Qt::LeftButton, Qt::NoModifier, W->rect().center());
}

// Each test fills the fixture's record arrays (Holy, Glyphs, Jobs, Reps) first, then calls Start,
// which writes them to the folder and builds the main window from them. Ended and Shown are read
// afterwards to see whether the program ended and which messages were reported.
class Lists : public TPlannerFolderTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TPlannerFolderTest::SetUp());
        // Reset so each test starts with no pending message; the error tests check it is still 0
        // after a failed save.
        PendingMessage = 0;
        // Written in SetUp, before any Start, so the settings file is already in the folder when
        // the window is built from it; the lines are CRLF-separated.
        WriteAll(Dir / "Tempra_121207.ini", "INTERVALH=30\r\nINTERVALJ=30\r\n");
    }

    // The planner as the program builds it, from the data written, with
    // its two lists.
    void Start(const std::vector<std::string>& Params = {"edit"}) {
        // The data must be on disk before StartWindow reads it. Params defaults to "edit", which
        // most tests use; one test passes none to reach the path that ends the program.
        WriteData();
        StartWindow(Params);
        // Ended counts calls of the program-end hook, so a nonzero value means the start itself
        // ended the program and the lists below would be unusable.
        ASSERT_EQ(Ended, 0);
        ASSERT_NE(MainWindow, nullptr);
        MainWindow->show();
        // The main window's own list dialogs, kept between openings: every InList reopens these
        // same objects.
        BirthdayList = MainWindow->BirthdayList();
        TaskList = MainWindow->TaskList();
    }

    // The records the planner holds.
    const TRecords& Records() const { return MainWindow->Data().Records; }

    // Runs Body while a list is open modally, then closes the list.
    void InList(QDialog* List, const std::function<void()>& Open,
                const std::function<void()>& Body) {
        // The callback runs while the list is shown modally, so Body sees it open. Ran stays false
        // if some other window came up first; that window is closed together with the list, so
        // Open returns either way.
        bool Ran = false;
        OnNextModal([&](QWidget* W) {
            if (W == List) {
                Ran = true;
                Body();
            }
            // W ends whichever modal showed, and closing List as well ends the list's loop when W
            // was another window or Body left it open.
            W->close();
            List->close();
        });
        Open();
        // Cleared in case Open showed no modal at all, so the unused callback cannot answer a
        // later window.
        OnNextModal({});
        EXPECT_TRUE(Ran) << "the list did not open";
        // Holds as well when Body closed the list itself, with its close button or Escape.
        EXPECT_FALSE(List->isVisible());
    }
    // Opens through the main window's show methods; the opening test drives its buttons and
    // caption strips instead.
    void InBirthdays(const std::function<void()>& Body) {
        InList(
            BirthdayList, [this] { MainWindow->ShowBirthdayList(); }, Body);
    }
    void InTasks(const std::function<void()>& Body) {
        InList(
            TaskList, [this] { MainWindow->ShowTaskList(); }, Body);
    }

    // Clicks "Сохранить" of a list; the caption of a message dialog it
    // opened (closed at once), or empty.
    QString Save(TGradientButton* Button) {
        // Any modal other than a message box fails the test and is closed. An empty result means
        // no message dialog appeared; an error reported through Shown does not count, as the
        // failed-write test shows.
        auto Probe = OnModal<TPlannerMessageBox>(CloseBox);
        Click(Button);
        Settle();
        return Probe->Opened ? Probe->Title : QString();
    }

    // Presses a cell of a list as a user does; a chooser it opens is
    // answered by Answer.
    std::shared_ptr<TModal> PressForPicture(int Col, int Row, const TPictureAnswer& Answer,
                                            Qt::MouseButton Button = Qt::LeftButton) {
        // The probe is registered before the press, because the chooser opens modally in response
        // to it.
        auto Probe = OnModal<TPictureChooser>(Answer);
        PressCell(BirthdayList->Grid, Col, Row, Button);
        Settle();
        return Probe;
    }
    std::shared_ptr<TModal> PressForRepeat(int Col, int Row, const TRepeatAnswer& Answer) {
        auto Probe = OnModal<TRepeatChooser>(Answer);
        PressCell(TaskList->Grid, Col, Row);
        Settle();
        return Probe;
    }

    TBirthdayList* BirthdayList = nullptr; // the main window's
    TTaskList* TaskList = nullptr;
};

// --- the windows as laid out ---------------------------------------------------

struct TPlace {
    // Name is the objectName that findChild looks up; Geometry is in the parent's coordinates, as
    // QWidget::geometry reports it.
    const char* Name;
    QRect Geometry;
};

// Every rectangle must match exactly. ASSERT stops at the first missing widget, so geometry() is
// never called on null.
void ExpectPlaces(QWidget* Window, std::initializer_list<TPlace> Places) {
    for (const auto& P : Places) {
        auto* W = Window->findChild<QWidget*>(P.Name);
        ASSERT_NE(W, nullptr) << P.Name;
        EXPECT_EQ(W->geometry(), P.Geometry) << P.Name;
    }
}

// Radio buttons and labels grow to their text in a wide font, without
// reaching the next control.
void ExpectAutoSized(QWidget* Window, std::initializer_list<TPlace> Places, int Right) {
    // Places must be listed left to right. Position and height must match exactly, while width
    // only has floors, the designed width and the size hint, so a wider font may grow it. Each
    // right edge (right() is x + width - 1) must not pass the next widget's x: HeartRadio at x 16
    // may be up to 81 wide, ending at 96, where CookieRadio starts.
    const QWidget* Before = nullptr;
    for (const auto& P : Places) {
        auto* W = Window->findChild<QWidget*>(P.Name);
        ASSERT_NE(W, nullptr) << P.Name;
        EXPECT_EQ(W->pos(), P.Geometry.topLeft()) << P.Name;
        EXPECT_EQ(W->height(), P.Geometry.height()) << P.Name;
        EXPECT_GE(W->width(), P.Geometry.width()) << P.Name;
        EXPECT_GE(W->width(), W->sizeHint().width()) << P.Name;
        if (Before != nullptr) {
            EXPECT_LE(Before->geometry().right(), W->x()) << P.Name;
        }
        Before = W;
    }
    // Before is non-null here only because every call passes at least one place. Right bounds the
    // last widget, e.g. the chooser's width of 350.
    EXPECT_LE(Before->geometry().right(), Right);
}

// The widths as designed; a heading that a wider font cannot fit widens its
// column at the widest column's cost, so the grid keeps its width.
void ExpectGrid(TStringGrid* G, const std::vector<int>& Widths,
                const std::vector<std::string>& Headers, QColor Colour) {
    // The grid normally has 500 rows: the heading row 0 and 499 data rows. A full file of records
    // adds one, as the full-files test shows.
    EXPECT_EQ(G->ColCount(), static_cast<int>(Widths.size()));
    EXPECT_EQ(G->RowCount(), 500);
    // The search starts at index 1, skipping the number column, and max_element returns the first
    // of equal maxima. Both lists' widest column is therefore column 1: 307 for the birthdays, 697
    // for the tasks.
    const auto Widest = std::max_element(Widths.begin() + 1, Widths.end()) - Widths.begin();
    int Total = 0;
    for (int C = 0; C < G->ColCount(); ++C) {
        // Every other column may only grow; the widest one pays for that growth, so it alone may
        // shrink.
        if (C != Widest) {
            EXPECT_GE(G->ColWidth(C), Widths[static_cast<std::size_t>(C)]) << C;
        }
        // Sums each column's difference from its designed width; zero keeps the grid's total
        // width. E.g. if column 2 grows from 64 to 70, column 1 must shrink from 307 to 301.
        Total += G->ColWidth(C) - Widths[static_cast<std::size_t>(C)];
        // The headings are the cells of row 0, so Cell reads them like data.
        EXPECT_EQ(G->Cell(C, 0), Headers[static_cast<std::size_t>(C)]) << C;
    }
    EXPECT_EQ(Total, 0);
    EXPECT_EQ(G->palette().color(QPalette::Base), Colour);
    EXPECT_TRUE(G->showGrid());
    EXPECT_EQ(G->selectionMode(), QAbstractItemView::ContiguousSelection);
    EXPECT_EQ(G->verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
}

// A fresh button given the same style function supplies the expected leave, enter and press
// parameters, so the style's own values are not repeated here.
void ExpectStyle(TGradientButton* B, const std::string& Text, void (*Style)(TGradientButton*)) {
    TGradientButton Styled;
    Style(&Styled);
    EXPECT_EQ(B->Text(), Text);
    EXPECT_EQ(B->ParamLeave(), Styled.ParamLeave()) << Text;
    EXPECT_EQ(B->ParamEnter(), Styled.ParamEnter()) << Text;
    EXPECT_EQ(B->ParamPress(), Styled.ParamPress()) << Text;
}

TEST_F(Lists, TheWindowsHaveTheirLayout) {
    Start();
    // Filled directly, without opening the lists modally, so their layout can be checked while
    // they are hidden.
    BirthdayList->Fill();
    TaskList->Fill();

    // One entry per list: title, size, colours, grid rectangle, designed column widths and
    // headings, and the left x of the two buttons. Both buttons share y 272 and size 104x24.
    struct {
        TListDialog* List;
        const char* Title;
        QSize Size;
        QColor Colour;
        QRect Grid;
        std::vector<int> Widths;
        std::vector<std::string> Headers;
        QColor GridColour;
        int SaveLeft, CloseLeft;
    } const Windows[] = {
        {BirthdayList,
         "Список дней рождения",
         {610, 306},
         {218, 230, 231},
         {0, 0, 609, 258},
         {24, 307, 64, 64, 64, 64},
         {"", "Имя", "День", "Месяц", "Год", "Карт."},
         {219, 239, 209},
         500,
         388},
        {TaskList,
         "Список дел",
         {1088, 305},
         {232, 232, 217},
         {1, 0, 1085, 260},
         {22, 697, 40, 64, 52, 39, 37, 64, 47},
         {"", "Наименование", "День", "Месяц", "Год", "Час", "Мин", "Повтор", "Период"},
         {228, 224, 175},
         977,
         865},
    };
    for (const auto& W : Windows) {
        SCOPED_TRACE(W.Title);
        EXPECT_EQ(W.List->windowTitle(), QString::fromUtf8(W.Title));
        EXPECT_EQ(W.List->size(), W.Size);
        // Equal minimum and maximum sizes make the window fixed in size.
        EXPECT_EQ(W.List->minimumSize(), W.List->maximumSize());
        EXPECT_EQ(W.List->palette().color(QPalette::Window), W.Colour);
        EXPECT_FALSE(W.List->windowFlags() & Qt::WindowMinimizeButtonHint);
        ExpectPlaces(W.List, {{"Grid", W.Grid},
                              {"SaveButton", {W.SaveLeft, 272, 104, 24}},
                              {"CloseButton", {W.CloseLeft, 272, 104, 24}}});
        ExpectGrid(W.List->Grid, W.Widths, W.Headers, W.GridColour);
        ExpectStyle(W.List->SaveButton, "Сохранить", ApplyFramedGreyStyle);
        ExpectStyle(W.List->CloseButton, "Закрыть/Отмена", ApplyFramedGreyStyle);
    }

    TPictureChooser* Pictures = BirthdayList->PictureChooser();
    EXPECT_EQ(Pictures->size(), QSize(350, 92));
    ExpectAutoSized(Pictures,
                    {{"HeartRadio", {16, 16, 45, 17}},
                     {"CookieRadio", {96, 16, 50, 17}},
                     {"HeartAndCookieRadio", {174, 16, 85, 17}},
                     {"NoneRadio", {288, 16, 43, 17}}},
                    350);
    ExpectPlaces(Pictures,
                 {{"OkButton", {100, 56, 104, 24}}, {"CancelButton", {220, 56, 104, 24}}});
    EXPECT_EQ(Pictures->HeartAndCookieRadio->text(), QStringLiteral("Heart+Cookie"));
    // A fresh picture chooser has no radio checked, whereas the repeat chooser below starts on
    // one-time.
    for (QRadioButton* R : {Pictures->HeartRadio, Pictures->CookieRadio, Pictures->NoneRadio,
                            Pictures->HeartAndCookieRadio})
        EXPECT_FALSE(R->isChecked()) << R->text().toStdString();
    ExpectStyle(Pictures->OkButton, "Ok", ApplyFlatGreyStyle);
    ExpectStyle(Pictures->CancelButton, "Cancel", ApplyFlatGreyStyle);

    TRepeatChooser* Repeats = TaskList->RepeatChooser();
    EXPECT_EQ(Repeats->size(), QSize(529, 122));
    ExpectAutoSized(Repeats,
                    {{"OnceRadio", {40, 16, 121, 17}},
                     {"EveryNYearsRadio", {208, 16, 144, 17}},
                     {"MonthlyRadio", {392, 16, 79, 17}}},
                    529);
    // The label alone, which must end no further right than MonthlyRadio's x of 392.
    ExpectAutoSized(Repeats, {{"YearsLabel", {272, 40, 28, 14}}}, 392);
    ExpectPlaces(Repeats, {{"YearsBox", {208, 40, 56, 21}},
                           {"OkButton", {296, 84, 104, 24}},
                           {"CancelButton", {416, 84, 104, 24}}});
    EXPECT_EQ(Repeats->EveryNYearsRadio->text(), QStringLiteral("Повторять c интервалом"));
    EXPECT_EQ(Repeats->MonthlyRadio->text(), QStringLiteral("Ежемесячно"));
    EXPECT_EQ(Repeats->YearsLabel->text(), QStringLiteral("Годы"));
    EXPECT_TRUE(Repeats->OnceRadio->isChecked());
    // Ten periods, the last being 10. The box is editable, so other numbers can be typed, and it
    // stays disabled until every-N-years is chosen.
    ASSERT_EQ(Repeats->YearsBox->count(), 10);
    EXPECT_EQ(Repeats->YearsBox->itemText(9), QStringLiteral("10"));
    EXPECT_EQ(Repeats->YearsBox->currentText(), QStringLiteral("1"));
    EXPECT_TRUE(Repeats->YearsBox->isEditable());
    EXPECT_FALSE(Repeats->YearsBox->isEnabled());
    // The years box follows the radios through this timer, which is why the chooser tests wait
    // with qWaitFor instead of checking at once.
    EXPECT_EQ(Repeats->YearsBoxTimer->interval(), 10);
    ExpectStyle(Repeats->OkButton, "Ok", ApplyFlatGreyStyle);
}

// --- the grid stand-in -------------------------------------------------------

TEST_F(Lists, FixedCellsAreCellsAndStayInViewWhileScrolling) {
    Start();
    InBirthdays([&] {
        TStringGrid* G = BirthdayList->Grid;
        // Cells is indexed [column][row], like Cell(Col, Row); the heading row and the number
        // column are ordinary cells that can be written.
        G->Cells[0][0] = "corner";
        G->Cells[0][7] = "seven";
        G->Cells[3][0] = "head";
        G->Cells[2][499] = "last";
        EXPECT_EQ(G->Cell(0, 0), "corner");
        EXPECT_EQ(G->Cells[0][7], std::string("seven"));
        EXPECT_EQ(G->Cell(3, 0), "head");
        EXPECT_EQ(G->Cell(2, 499), "last");
        EXPECT_EQ(G->Cell(6, 1), ""); // outside
        // Bytes that are no UTF-8 come back unchanged when not edited.
        G->Cells[1][9] = std::string("a\xD0");
        EXPECT_EQ(G->Cell(1, 9), std::string("a\xD0"));

        // Selecting the last row scrolls the view. The hit tests below show that the heading row
        // and the number column stay in place regardless.
        G->SelectCell(2, 499);
        EXPECT_GT(G->verticalScrollBar()->value(), 0);
        int Col = -1, Row = -1;
        // The header row and the number column are still where they were.
        const QRect Head = G->CellRect(3, 0);
        // MouseToCell takes grid coordinates and returns false where no cell is hit; ASSERT keeps
        // Col and Row from being read unset.
        ASSERT_TRUE(G->MouseToCell(Head.center().x(), Head.center().y(), Col, Row));
        EXPECT_EQ(std::make_pair(Col, Row), std::make_pair(3, 0));
        EXPECT_EQ(Head.top(), G->horizontalHeader()->y());
        const QRect Last = G->CellRect(0, 499);
        ASSERT_TRUE(G->MouseToCell(Last.center().x(), Last.center().y(), Col, Row));
        EXPECT_EQ(std::make_pair(Col, Row), std::make_pair(0, 499));
        const QRect Data = G->CellRect(2, 499);
        ASSERT_TRUE(G->MouseToCell(Data.center().x(), Data.center().y(), Col, Row));
        EXPECT_EQ(std::make_pair(Col, Row), std::make_pair(2, 499));
        // A point just inside the corner where the two headers meet maps to cell (0, 0).
        ASSERT_TRUE(
            G->MouseToCell(G->verticalHeader()->x() + 2, G->horizontalHeader()->y() + 2, Col, Row));
        EXPECT_EQ(std::make_pair(Col, Row), std::make_pair(0, 0));

        // A press anywhere comes out with its point; the grid maps it back.
        std::vector<std::pair<int, int>> Pressed;
        // mouseDown reports presses in grid coordinates, on the headers too, and MouseToCell turns
        // them back into cells. The right press on a heading shows that any button is reported.
        QObject::connect(G, &TStringGrid::mouseDown, G,
                         [&](Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
                             int C = -1, R = -1;
                             G->MouseToCell(X, Y, C, R);
                             Pressed.emplace_back(C, R);
                         });
        PressCell(G, 3, 0, Qt::RightButton);
        PressCell(G, 0, 499);
        PressCell(G, 1, 498);
        EXPECT_EQ(Pressed, (std::vector<std::pair<int, int>>{{3, 0}, {0, 499}, {1, 498}}));
    });
}

// --- opening and filling ---------------------------------------------------------

TEST_F(Lists, TheMainWindowOpensEachListFilledPackedAndNumbered) {
    // Only birthday slots 4 and 9 and task slots 2 and 300 are filled, so each list must pack them
    // into rows 1 and 2 in slot order. A name of three spaces counts as filled, a period of 200
    // shows as M, and a task with no repetition shows "  Нет" with period 1.
    Holy[4] = {"Анна", 1975, 12, 1};
    Holy[9] = {"   ", 2000, 3, 6};
    Glyphs[9] = "Heart";
    Jobs[2] = {"Отчёт", 0, 2012, 3, 5, 9, 30};
    Reps[2] = {true, 200};
    Jobs[300] = {"Звонок", 0, 2011, 1, 2, 0, 5};
    Start();
    // The button and a press with any button on the caption strip; then the
    // rows from row 1, and an empty one after them.
    struct {
        TListDialog* List;
        std::vector<std::function<void()>> Openers;
        std::vector<std::vector<std::string>> Rows;
    } const Windows[] = {
        {BirthdayList,
         {[this] { Click(MainWindow->BirthdayListButton); },
          [this] {
              // The caption strip opens its list on a right press as well as a left one.
              QTest::mouseClick(MainWindow->BirthdayCaption, Qt::RightButton, Qt::NoModifier,
                                {5, 5});
          }},
         {{"1", "Анна", "1", "12", "1975", "None"}, {"2", "   ", "6", "3", "2000", "Heart"}}},
        {TaskList,
         {[this] { Click(MainWindow->TaskListButton); },
          [this] {
              QTest::mouseClick(MainWindow->TaskCaption, Qt::LeftButton, Qt::NoModifier, {5, 5});
          }},
         {{"1", "Отчёт", "5", "3", "2012", "9", "30", "  Да", "M"},
          {"2", "Звонок", "2", "1", "2011", "0", "5", "  Нет", "1"}}},
    };
    for (const auto& L : Windows) {
        SCOPED_TRACE(L.List->objectName().toStdString());
        for (const auto& Open : L.Openers) {
            InList(L.List, Open, [&] {
                const TStringGrid* G = L.List->Grid;
                const int Rows = static_cast<int>(L.Rows.size());
                // Runs one row past the data to show the next row is empty, e.g. row 3 when two
                // rows are expected.
                for (int R = 1; R <= Rows + 1; ++R)
                    for (int C = 0; C < G->ColCount(); ++C)
                        EXPECT_EQ(G->Cell(C, R),
                                  R <= Rows ? L.Rows[R - 1][static_cast<std::size_t>(C)] : "")
                            << C << "," << R;
            });
        }
    }
}

// --- saving ------------------------------------------------------------------------

TEST_F(Lists, ATypedBirthdayLandsInItsRowsSlotAndShowsPackedAfterTheSave) {
    // Ten birthdays in slots 0, 3, ..., 27. The new one is typed into row 40, far below the ten
    // packed rows 1 to 10.
    for (int I = 0; I < 10; ++I)
        Holy[static_cast<std::size_t>(I * 3)] = {"P" + std::to_string(I), 1990, 12, 1};
    Start();
    InBirthdays([&] {
        TStringGrid* G = BirthdayList->Grid;
        TypeCell(G, 1, 40, QStringLiteral("Вася"));
        TypeCell(G, 2, 40, QStringLiteral("06"));
        TypeCell(G, 3, 40, QStringLiteral("3"));
        TypeCell(G, 4, 40, QStringLiteral("1980"));
        // The picture is set directly in the cell, without the chooser.
        G->Cells[5][40] = "Heart";
        EXPECT_TRUE(Save(BirthdayList->SaveButton).isEmpty());
        EXPECT_TRUE(BirthdayList->isVisible()); // the list stays open
        // Packed and numbered at once.
        EXPECT_EQ(G->Cell(1, 11), "Вася");
        // Ten packed rows came first, so the new entry becomes row 11 and is numbered 11. The day
        // typed as 06 shows as 6.
        EXPECT_EQ(G->Cell(0, 11), "11");
        EXPECT_EQ(G->Cell(2, 11), "6");
        EXPECT_EQ(G->Cell(1, 40), "");
    });
    // Slot 39 = row 40 - 1; the earlier slots were not moved by the save.
    EXPECT_EQ(Records().Birthdays[39], (TBirthday{"Вася", 1980, 3, 6}));
    EXPECT_EQ(Records().BirthdayPictures[39], "Heart");
    EXPECT_EQ(Records().Birthdays[9].Name, "P9");
    EXPECT_EQ(Records().Birthdays[27].Name, "");
    // The file keeps its fixed size however few slots are filled; the new record is read back from
    // offset 39 times the record size.
    const std::string File = ReadAll(Dir / "HolyDay.Dat");
    ASSERT_EQ(File.size(), 67000u);
    EXPECT_EQ(DecodeHolyDay(File.data() + 39 * HolyDayRecordSize), Records().Birthdays[39]);
    // After a save the .Old copy matches the new file byte for byte.
    EXPECT_EQ(ReadAll(Dir / "HolyDay.Old"), File);
    // Reads 7 bytes at offset 39 * 6 = 234 of the picture file, where the saved picture and its
    // CRLF line end are expected.
    EXPECT_EQ(ReadAll(Dir / "HolyDayGlyph.Dat").substr(39 * 6, 7), "Heart\r\n");
    // The save ran the check and redrew the pane: Вася's birthday is tomorrow.
    const TCheckResult& Last = MainWindow->LastCheck();
    ASSERT_FALSE(Last.BirthdayRows.empty());
    EXPECT_EQ(Last.BirthdayRows[0].Name(), "Вася");
    EXPECT_EQ(Last.BirthdayRows[0].Text(BirthdayRest), "Завтра !");
    EXPECT_EQ(Last.BirthdayHeading, "До дня рождения осталось ...");
    EXPECT_EQ(Ended, 0);
}

// A save checks once and shows the new rows in each pane once: it must move
// each pane's generation exactly as far as one showing of the same rows does.
TEST_F(Lists, ABirthdaySaveDrawsEachPaneOnceAndKeepsTheTaskFlagBytes) {
    Holy[0] = {"Вера", 1970, 4, 4};
    Jobs[0] = {"Отчёт", 0, 2011, 3, 6, 9, 0};
    Reps[0] = {true, 3, 0x02};
    Jobs[1] = {"Налог", 0, 2011, 3, 7, 9, 0};
    Reps[1] = {true, MonthlyInterval, 0xFF};
    Start();
    // Read before any save, so the comparison at the end shows a birthday save leaves the task
    // repetition file exactly as written, flag bytes included.
    const std::string RepFile = ReadAll(Dir / "JobRep.Dat");
    ASSERT_EQ(RepFile.substr(0, 4), std::string("\x02\x03\xFF\x80", 4));
    TPaneView* const Panes[] = {MainWindow->BirthdayPaneView, MainWindow->TaskPaneView};
    // This Keys is a lambda that hides the file's Keys helper; it returns both panes' generation
    // counters in pane order.
    const auto Keys = [&Panes] {
        return std::vector<int>{Panes[0]->Generation(), Panes[1]->Generation()};
    };
    std::vector<int> Before, After;
    InBirthdays([&] {
        TStringGrid* G = BirthdayList->Grid;
        G->Cells[1][2] = "Вася";
        G->Cells[2][2] = "6";
        G->Cells[3][2] = "3";
        G->Cells[4][2] = "1980";
        // Taken inside the list, right before and right after the save, so only the save's drawing
        // is measured.
        Before = Keys();
        EXPECT_TRUE(Save(BirthdayList->SaveButton).isEmpty());
        After = Keys();
    });
    const TCheckResult& Last = MainWindow->LastCheck();
    ASSERT_EQ(Last.BirthdayRows.size(), 1u);
    EXPECT_EQ(Last.BirthdayRows[0].Name(), "Вася");
    ASSERT_EQ(MainWindow->BirthdayPaneView->Texts().Rows.size(), 1u);
    // One more drawing of each pane, of the rows it shows now.
    const std::vector<int> Saved = Keys();
    Panes[0]->ShowRows(Last.BirthdayHeading, Last.BirthdayRows);
    Panes[1]->ShowRows(Last.TaskHeading, Last.TaskRows);
    const std::vector<int> Once = Keys();
    EXPECT_EQ(Saved, After);
    for (std::size_t P = 0; P < 2; ++P) {
        SCOPED_TRACE(Panes[P]->objectName().toStdString());
        EXPECT_GT(Once[P], Saved[P]);
        EXPECT_EQ(After[P] - Before[P], Once[P] - Saved[P]);
    }

    EXPECT_EQ(ReadAll(Dir / "JobRep.Dat"), RepFile);
    EXPECT_EQ(Records().TaskRepeats[0], (TRepeat{true, 3}));
    // Stored is checked apart from the flag and period: both tasks keep the bytes they were
    // written with, 0x02 and 0xFF.
    EXPECT_EQ(Records().TaskRepeats[0].Stored, 0x02);
    EXPECT_EQ(Records().TaskRepeats[1].Stored, 0xFF);
}

TEST_F(Lists, SaveTakesTheTextOfAnOpenCellEditor) {
    Start();
    InTasks([&] {
        TStringGrid* G = TaskList->Grid;
        TypeCell(G, 1, 1, QStringLiteral("Позвонить маме"));
        // Columns 2 to 6 are day, month, year, hour and minute by their headings; 1 in each, with
        // "  Нет" and period 1, completes the row.
        for (int C = 2; C <= 6; ++C)
            G->Cells[C][1] = "1";
        G->Cells[7][1] = "  Нет";
        G->Cells[8][1] = "1";
        // The minute cell's editor is left open holding 45 over the 1 written above, so the saved
        // minute of 45 shows that Save committed the open editor.
        TypeCell(G, 6, 1, QStringLiteral("45"), /*Keep=*/true);
        ASSERT_TRUE(G->Editing());
        EXPECT_TRUE(Save(TaskList->SaveButton).isEmpty());
    });
    EXPECT_EQ(Records().Tasks[0].Name, "Позвонить маме");
    EXPECT_EQ(Records().Tasks[0].Minute, 45);
}

TEST_F(Lists, ABadCellIsSelectedShownAs206AndChangesNothing) {
    Holy[0] = {"Вера", 1970, 4, 4};
    Glyphs[0] = "Cookie";
    Jobs[0] = {"Отчёт", 0, 2011, 3, 6, 9, 0};
    Reps[0] = {true, 2};
    Start();
    const TBirthdays HolyBefore = Records().Birthdays;
    const TTasks JobBefore = Records().Tasks;
    const TARep RepBefore = Records().TaskRepeats;
    const auto FilesBefore = FolderSnapshot(Dir);
    // Each case puts one bad value into an otherwise complete row 3: a leading space or plus sign,
    // an empty field, trailing letters, 2147483648 (one past the largest 32-bit int), a period
    // with a leading space, in lower case, 0 or 256, or an empty task day.
    struct {
        bool Birthday;
        int Col;
        const char* Text;
    } const Cases[] = {
        {true, 2, " 5"},         {true, 2, "+5"},   {true, 3, ""},   {true, 4, "12a"},
        {true, 4, "2147483648"}, {false, 8, " M"},  {false, 8, "m"}, {false, 5, " 9"},
        {false, 8, "0"},         {false, 8, "256"}, {false, 2, ""},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Birthday ? "birthday" : "task") + " column " +
                     std::to_string(Case.Col) + " \"" + Case.Text + "\"");
        QDialog* List = Case.Birthday ? static_cast<QDialog*>(BirthdayList) : TaskList;
        const auto Open = Case.Birthday
                              ? std::function<void()>([this] { MainWindow->ShowBirthdayList(); })
                              : std::function<void()>([this] { MainWindow->ShowTaskList(); });
        InList(List, Open, [&] {
            TStringGrid* G = Case.Birthday ? BirthdayList->Grid : TaskList->Grid;
            // A good change before the bad row, and the bad row itself.
            G->Cells[1][1] = "Изменено";
            G->Cells[1][3] = "Новый";
            // Every other column of row 3 gets 1; a task row also needs "  Да" in its repetition
            // column.
            for (int C = 2; C < G->ColCount(); ++C)
                G->Cells[C][3] = "1";
            if (!Case.Birthday)
                G->Cells[7][3] = "  Да";
            G->Cells[Case.Col][3] = Case.Text;
            // The current cell is moved elsewhere first, so the checks below prove the failed save
            // moved it to the bad cell.
            G->SelectCell(1, 1);
            const QString Caption =
                Save(Case.Birthday ? BirthdayList->SaveButton : TaskList->SaveButton);
            // The error is shown in a message dialog whose caption contains 206; no message is
            // left pending.
            EXPECT_TRUE(Caption.contains("206")) << Caption.toStdString();
            EXPECT_EQ(PendingMessage, 0);
            EXPECT_TRUE(List->isVisible());
            // The bad cell is selected; what was typed stays.
            EXPECT_EQ(G->CurrentCol(), Case.Col);
            EXPECT_EQ(G->CurrentRow(), 3);
            EXPECT_EQ(G->Cell(Case.Col, 3), Case.Text);
            EXPECT_EQ(G->Cell(1, 1), "Изменено");
        });
        // A failed save leaves the records and every file in the folder untouched; the good change
        // in row 1 remains only in the grid.
        EXPECT_EQ(Records().Birthdays, HolyBefore);
        EXPECT_EQ(Records().Tasks, JobBefore);
        EXPECT_EQ(Records().TaskRepeats, RepBefore);
        EXPECT_EQ(FolderSnapshot(Dir), FilesBefore);
    }
    // Error 206 is reported only through the dialog; nothing is added to Shown.
    EXPECT_TRUE(Shown.empty());
}

TEST_F(Lists, NamesOfSpacesAndZeroLedNumbersAreKept) {
    Start();
    InBirthdays([&] {
        TStringGrid* G = BirthdayList->Grid;
        TypeCell(G, 1, 1, QStringLiteral("   "));
        TypeCell(G, 2, 1, QStringLiteral("05"));
        TypeCell(G, 3, 1, QStringLiteral("007"));
        TypeCell(G, 4, 1, QStringLiteral("0"));
        EXPECT_TRUE(Save(BirthdayList->SaveButton).isEmpty());
    });
    // The name of three spaces is kept as typed, "05" and "007" read as 5 and 7, and a year of 0
    // is taken. The order is name, year, month, day, as in the Holy entries above.
    EXPECT_EQ(Records().Birthdays[0], (TBirthday{"   ", 0, 7, 5}));
}

TEST_F(Lists, APeriodOf200ShowsMAfterTheSave) {
    Start();
    InTasks([&] {
        TStringGrid* G = TaskList->Grid;
        const char* Row[] = {"", "Налог", "1", "4", "2012", "10", "0", "  Да", "200"};
        for (int C = 1; C < 9; ++C)
            G->Cells[C][1] = Row[C];
        G->Cells[1][2] = "Отпуск";
        for (int C = 2; C < 9; ++C)
            G->Cells[C][2] = "3";
        G->Cells[7][2] = "Да ";
        EXPECT_TRUE(Save(TaskList->SaveButton).isEmpty());
        // The period of 200 comes back as M after the save. Row 2's "Да " with a trailing space is
        // taken as repeating and rewritten as "  Да", and its period of 3 is kept.
        EXPECT_EQ(G->Cell(8, 1), "M");
        EXPECT_EQ(G->Cell(7, 2), "  Да");
        EXPECT_EQ(G->Cell(8, 2), "3");
    });
    EXPECT_EQ(Records().TaskRepeats[0], (TRepeat{true, 200}));
    EXPECT_EQ(Records().TaskRepeats[1], (TRepeat{true, 3}));
}

TEST_F(Lists, ClosingAListDropsWhatWasNotSaved) {
    Holy[0] = {"Вера", 1970, 4, 4};
    Jobs[0] = {"Отчёт", 0, 2011, 3, 6, 9, 0};
    Start();
    const auto FilesBefore = FolderSnapshot(Dir);
    // "Закрыть/Отмена", then the close box, with an editor still open.
    InBirthdays([&] {
        BirthdayList->Grid->Cells[1][1] = "Другая";
        // Closing with the button drops the edit; the list goes away at once, with no question
        // asked.
        Click(BirthdayList->CloseButton);
        EXPECT_FALSE(BirthdayList->isVisible());
    });
    // The task list is closed by InList's close() while a name editor is still open, as a user
    // closing the window would.
    InTasks([&] { TypeCell(TaskList->Grid, 1, 1, QStringLiteral("Черновик"), true); });
    // Reopened, each list shows the records again, with no trace of the unsaved text and no editor
    // left open.
    InBirthdays([&] { EXPECT_EQ(BirthdayList->Grid->Cell(1, 1), "Вера"); });
    InTasks([&] {
        EXPECT_FALSE(TaskList->Grid->Editing());
        EXPECT_EQ(TaskList->Grid->Cell(1, 1), "Отчёт");
    });
    EXPECT_EQ(Records().Birthdays[0].Name, "Вера");
    EXPECT_EQ(Records().Tasks[0].Name, "Отчёт");
    EXPECT_EQ(FolderSnapshot(Dir), FilesBefore);
}

// Escape in a cell being typed drops that text only; Escape again is
// "Закрыть/Отмена", which drops what was not saved and asks nothing.
TEST_F(Lists, EscapeUndoesTheCellBeingTypedThenClosesTheList) {
    Holy[0] = {"Вера", 1970, 4, 4};
    Jobs[0] = {"Отчёт", 0, 2011, 3, 6, 9, 0};
    Start();
    const std::string Before = ReadAll(Dir / "HolyDay.Dat");
    InBirthdays([&] {
        TStringGrid* G = BirthdayList->Grid;
        TypeCell(G, 1, 1, QStringLiteral("Другая"), /*Keep=*/true);
        // The first Escape goes to the editor: it drops the typed text and restores the cell, and
        // the list stays open.
        QTest::keyClick(G->Editor(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_FALSE(G->Editing());
        EXPECT_EQ(G->Cell(1, 1), "Вера");
        EXPECT_TRUE(BirthdayList->isVisible());
        G->Cells[1][2] = "Не сохранена";
        // The second Escape goes to the grid with no editor open and closes the list without
        // saving row 2.
        QTest::keyClick(G, Qt::Key_Escape);
        EXPECT_FALSE(BirthdayList->isVisible());
    });
    EXPECT_EQ(ReadAll(Dir / "HolyDay.Dat"), Before);
    InTasks([&] {
        QTest::keyClick(TaskList->Grid, Qt::Key_Escape);
        EXPECT_FALSE(TaskList->isVisible());
    });
}

TEST_F(Lists, FullFilesKeepTheir500thRecordThroughOpenAndSave) {
    // Every slot of both files is filled, so the grid needs one more row than its usual 500.
    for (std::size_t I = 0; I < SlotCount; ++I) {
        Holy[I] = {"H" + std::to_string(I), 1990, 12, 1};
        Jobs[I] = {"J" + std::to_string(I), 0, 2011, 1, 1, 8, 0};
    }
    Start();
    const std::string HolyFile = ReadAll(Dir / "HolyDay.Dat");
    const std::string JobFile = ReadAll(Dir / "Job.Dat");
    InBirthdays([&] {
        // 501 rows: the heading row and 500 data rows, the last holding slot 499's record.
        EXPECT_EQ(BirthdayList->Grid->RowCount(), 501);
        EXPECT_EQ(BirthdayList->Grid->Cell(1, 500), "H499");
        EXPECT_TRUE(Save(BirthdayList->SaveButton).isEmpty());
    });
    InTasks([&] {
        EXPECT_EQ(TaskList->Grid->Cell(0, 500), "500");
        EXPECT_TRUE(Save(TaskList->SaveButton).isEmpty());
        // One deleted: the grid is back to 499 data rows.
        TaskList->Grid->Cells[1][5] = "";
        EXPECT_TRUE(Save(TaskList->SaveButton).isEmpty());
        EXPECT_EQ(TaskList->Grid->RowCount(), 500);
        EXPECT_EQ(TaskList->Grid->Cell(1, 499), "J499");
    });
    EXPECT_EQ(ReadAll(Dir / "HolyDay.Dat"), HolyFile);
    EXPECT_EQ(ReadAll(Dir / "HolyDay.Old"), HolyFile);
    EXPECT_EQ(Records().Tasks[499].Name, "J499");
    // Slot 4 (row 5) is now empty while later records keep their slots, e.g. the last still in
    // slot 499.
    EXPECT_EQ(Records().Tasks[4].Name, "");
}

TEST_F(Lists, AFailedWriteIsShownWithTheFileAndKeepsRecordsAndFiles) {
    Holy[0] = {"Вера", 1970, 4, 4};
    Start();
    // Makes the task repetition file read-only; a birthday save writes that file too, so it fails.
    fs::permissions(Dir / "JobRep.Dat", fs::perms::owner_read | fs::perms::group_read);
    const auto FilesBefore = FolderSnapshot(Dir);
    const TBirthdays Before = Records().Birthdays;
    InBirthdays([&] {
        BirthdayList->Grid->Cells[1][1] = "Новое имя";
        // The failure is reported through Shown, not as a dialog caught by Save, so the caption is
        // empty; the list stays open with the edit.
        EXPECT_TRUE(Save(BirthdayList->SaveButton).isEmpty());
        EXPECT_TRUE(BirthdayList->isVisible());
        EXPECT_EQ(BirthdayList->Grid->Cell(1, 1), "Новое имя");
    });
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Kind, TMsgDlgType::mtError);
    EXPECT_NE(Shown[0].Text.find((Dir / "JobRep.Dat").string()), std::string::npos)
        << Shown[0].Text;
    EXPECT_EQ(Records().Birthdays, Before);
    // The folder is unchanged, so the failed save left no file partly written.
    EXPECT_EQ(FolderSnapshot(Dir), FilesBefore);
    EXPECT_EQ(Ended, 0);
}

TEST_F(Lists, DeletingTheOnlyDueTaskOutsideEditModeEndsAfterTheFilesAreWritten) {
    Jobs[0] = {"Сегодня", 0, 2012, 3, 5, 12, 0};
    // Started without "edit": deleting the only task due, then saving, ends the program through
    // the counted hook exactly once.
    Start({});
    InTasks([&] {
        TaskList->Grid->Cells[1][1] = "";
        Save(TaskList->SaveButton);
    });
    EXPECT_EQ(Ended, 1);
    // The task file was still written before the end, filled with zero bytes at its full fixed
    // size.
    EXPECT_EQ(ReadAll(Dir / "Job.Dat"), std::string(132000, '\0'));
}

// --- the choosers ------------------------------------------------------------------

// How an answer to a chooser ends.
enum class TEnd { Ok, Cancel, CloseBox };

// Ok and Cancel are clicked as a user would. CloseBox calls close(), which the chooser tests
// expect to leave the cell as Cancel does.
template <class TChooser> void End(TChooser* C, TEnd How) {
    switch (How) {
    case TEnd::Ok:
        Click(C->OkButton);
        break;
    case TEnd::Cancel:
        Click(C->CancelButton);
        break;
    case TEnd::CloseBox:
        C->close();
        break;
    }
}

TEST_F(Lists, ThePictureColumnOpensTheChooserCaptionedWithTheName) {
    Holy[0] = {"Иван", 1980, 3, 6};
    Start();
    // Made at the first press, owned by the list so that it stays above it.
    EXPECT_EQ(BirthdayList->findChild<TPictureChooser*>(), nullptr);
    InBirthdays([&] {
        TStringGrid* G = BirthdayList->Grid;
        auto P = PressForPicture(5, 1, [](TPictureChooser* C) { End(C, TEnd::Cancel); });
        EXPECT_TRUE(P->Opened);
        // After the press the chooser is parented to the list and captioned with the row's name.
        EXPECT_EQ(P->Owner, BirthdayList);
        EXPECT_EQ(P->Title, QStringLiteral("Иван"));
        EXPECT_EQ(P->Pos, QPoint(508, 337));
        // Cancel leaves the cell's default None.
        EXPECT_EQ(G->Cell(5, 1), "None");

        // Each picture; Cancel and the close box, even right after an
        // answer, leave the cell as it was.
        struct {
            QRadioButton* TPictureChooser::*Radio;
            TEnd How;
            const char* Before;
            const char* After;
        } const Cases[] = {
            {&TPictureChooser::HeartAndCookieRadio, TEnd::Ok, "None", "Heart+"},
            {&TPictureChooser::CookieRadio, TEnd::Ok, "None", "Cookie"},
            {&TPictureChooser::NoneRadio, TEnd::Ok, "Heart", "None"},
            {&TPictureChooser::HeartRadio, TEnd::Ok, "None", "Heart"},
            {&TPictureChooser::NoneRadio, TEnd::CloseBox, "Cookie", "Cookie"},
            {&TPictureChooser::HeartRadio, TEnd::Ok, "None", "Heart"},
            {&TPictureChooser::CookieRadio, TEnd::Cancel, "Heart+", "Heart+"},
        };
        for (const auto& Case : Cases) {
            SCOPED_TRACE(std::string(Case.Before) + " -> " + Case.After);
            G->Cells[5][1] = Case.Before;
            EXPECT_TRUE(PressForPicture(5, 1, [&](TPictureChooser* C) {
                            Click(C->*Case.Radio);
                            End(C, Case.How);
                        })->Opened);
            EXPECT_EQ(G->Cell(5, 1), Case.After);
        }
        // Any mouse button; the last choice is still selected.
        P = PressForPicture(
            5, 1,
            [](TPictureChooser* C) {
                EXPECT_TRUE(C->CookieRadio->isChecked());
                End(C, TEnd::Ok);
            },
            Qt::RightButton);
        EXPECT_TRUE(P->Opened);
        EXPECT_EQ(G->Cell(5, 1), "Cookie");

        // Other columns, and rows without a name, never open it.
        G->Cells[2][4] = "3";
        G->Cells[5][4] = "None";
        for (const auto& [Col, Row] : std::vector<std::pair<int, int>>{
                 {1, 1}, {2, 1}, {4, 1}, {0, 1}, {5, 4}, {5, 2}, {4, 0}, {0, 0}})
            EXPECT_FALSE(PressForPicture(Col, Row, CloseBox)->Opened) << Col << "," << Row;
        EXPECT_EQ(Records().BirthdayPictures[0], "None"); // records change only by a save

        // A name still being typed is taken by the press elsewhere.
        TypeCell(G, 1, 2, QStringLiteral("Оля"), /*Keep=*/true);
        P = PressForPicture(5, 2, [](TPictureChooser* C) {
            Click(C->CookieRadio);
            End(C, TEnd::Ok);
        });
        EXPECT_EQ(P->Title, QStringLiteral("Оля"));
        EXPECT_EQ(G->Cell(5, 2), "Cookie");
    });
}

// Ok with no radio checked leaves the chooser visible; a choice followed by a second Ok closes it
// and writes the cell.
TEST_F(Lists, OkWithoutAChoiceKeepsTheChooserOpen) {
    Holy[0] = {"Иван", 1980, 3, 6};
    Start();
    InBirthdays([&] {
        bool StayedOpen = false;
        PressForPicture(5, 1, [&](TPictureChooser* C) {
            Click(C->OkButton);
            StayedOpen = C->isVisible();
            Click(C->CookieRadio);
            Click(C->OkButton);
        });
        EXPECT_TRUE(StayedOpen);
        EXPECT_EQ(BirthdayList->Grid->Cell(5, 1), "Cookie");
    });
}

// On the heading row the chooser is captioned with the name heading, and its answer lands in the
// heading cell only. The records stay unchanged, and reopening the list fills the heading again.
TEST_F(Lists, APressOnTheHeaderOfThePictureColumnOpensTheChooserCaptionedName) {
    Start();
    InBirthdays([&] {
        auto P = PressForPicture(5, 0, [](TPictureChooser* C) {
            Click(C->CookieRadio);
            Click(C->OkButton);
        });
        EXPECT_TRUE(P->Opened);
        EXPECT_EQ(P->Title, QStringLiteral("Имя"));
        EXPECT_EQ(BirthdayList->Grid->Cell(5, 0), "Cookie");
    });
    EXPECT_EQ(Records().BirthdayPictures[0], "None");
    InBirthdays([&] { EXPECT_EQ(BirthdayList->Grid->Cell(5, 0), "Карт."); });
}

TEST_F(Lists, TheRepetitionChooserWritesItsAnswerIntoTheRow) {
    Jobs[0] = {"Отчёт", 0, 2011, 3, 6, 9, 0};
    // Repetition off, period 7: the row shows "  Нет" and 7.
    Reps[0] = {false, 7};
    Start();
    EXPECT_EQ(TaskList->findChild<TRepeatChooser*>(), nullptr);
    InTasks([&] {
        TStringGrid* G = TaskList->Grid;
        // The years box opens up only while every N years is selected.
        bool EnabledBefore = true, EnabledAfter = false, DisabledAgain = false;
        auto P = PressForRepeat(7, 1, [&](TRepeatChooser* C) {
            EnabledBefore = C->YearsBox->isEnabled();
            Click(C->EveryNYearsRadio);
            // The box follows the radio through the chooser's timer, so the test waits up to a
            // second each way.
            EnabledAfter = QTest::qWaitFor([C] { return C->YearsBox->isEnabled(); }, 1000);
            Click(C->OnceRadio);
            DisabledAgain = QTest::qWaitFor([C] { return !C->YearsBox->isEnabled(); }, 1000);
            End(C, TEnd::Cancel);
        });
        EXPECT_TRUE(P->Opened);
        EXPECT_EQ(P->Owner, TaskList);
        EXPECT_EQ(P->Title, QStringLiteral("Отчёт"));
        EXPECT_EQ(P->Pos, QPoint(439, 397));
        EXPECT_FALSE(EnabledBefore);
        EXPECT_TRUE(EnabledAfter);
        EXPECT_TRUE(DisabledAgain);
        EXPECT_EQ(G->Cell(7, 1), "  Нет");
        EXPECT_EQ(G->Cell(8, 1), "7");

        // In turn, each from the row's own cells. The chooser opens on the
        // row's repetition, so a quick Ok changes nothing; one-time fills an
        // empty period with 1 (an empty one would not save); Cancel and the
        // close box, even after another choice, change no cell.
        struct {
            const char* RepBefore;
            const char* PeriodBefore;
            QRadioButton* TRepeatChooser::*Opens;
            const char* YearsShown;
            int Col;
            QRadioButton* TRepeatChooser::*Radio; // nullptr: as opened
            const char* Years;                    // nullptr: as opened
            TEnd How;
            const char* Rep;
            const char* Period;
        } const Cases[] = {
            {"  Да", "5", &TRepeatChooser::EveryNYearsRadio, "5", 7, nullptr, nullptr, TEnd::Ok,
             "  Да", "5"},
            {"  Да", "M", &TRepeatChooser::MonthlyRadio, "1", 8, nullptr, nullptr, TEnd::Ok, "  Да",
             "M"},
            {"  Нет", "", &TRepeatChooser::OnceRadio, "1", 7, nullptr, nullptr, TEnd::Ok, "  Нет",
             "1"},
            {"  Нет", "3", &TRepeatChooser::OnceRadio, "3", 8, nullptr, nullptr, TEnd::Ok, "  Нет",
             "3"},
            {"  Нет", "M", &TRepeatChooser::OnceRadio, "1", 7, nullptr, nullptr, TEnd::Ok, "  Нет",
             "M"},
            {"  Да", "5", &TRepeatChooser::EveryNYearsRadio, "5", 7, &TRepeatChooser::MonthlyRadio,
             nullptr, TEnd::Ok, "  Да", "M"},
            {"  Да", "5", &TRepeatChooser::EveryNYearsRadio, "5", 8, nullptr, "4", TEnd::Ok, "  Да",
             "4"},
            {"  Нет", "", &TRepeatChooser::OnceRadio, "1", 8, &TRepeatChooser::EveryNYearsRadio,
             "2", TEnd::Ok, "  Да", "2"},
            {"  Да", "5", &TRepeatChooser::EveryNYearsRadio, "5", 7, &TRepeatChooser::OnceRadio,
             nullptr, TEnd::Ok, "  Нет", "5"},
            {"  Да", "5", &TRepeatChooser::EveryNYearsRadio, "5", 7, nullptr, "9", TEnd::Cancel,
             "  Да", "5"},
            {"  Нет", "", &TRepeatChooser::OnceRadio, "1", 8, &TRepeatChooser::MonthlyRadio,
             nullptr, TEnd::CloseBox, "  Нет", ""},
        };
        // Each case rewrites row 1's two cells, then records which radio the chooser opened on and
        // what the years box showed before acting. E.g. "  Нет" with an empty period opens on
        // one-time showing 1, and Ok writes period 1.
        for (const auto& Case : Cases) {
            SCOPED_TRACE(std::string(Case.RepBefore) + "|" + Case.PeriodBefore + " -> " + Case.Rep +
                         "|" + Case.Period);
            G->Cells[7][1] = Case.RepBefore;
            G->Cells[8][1] = Case.PeriodBefore;
            bool OpenedOnRow = false;
            QString YearsShown;
            EXPECT_TRUE(PressForRepeat(Case.Col, 1, [&](TRepeatChooser* C) {
                            OpenedOnRow = (C->*Case.Opens)->isChecked();
                            YearsShown = C->YearsBox->currentText();
                            if (Case.Radio != nullptr)
                                Click(C->*Case.Radio);
                            if (Case.Years != nullptr)
                                C->YearsBox->setEditText(Case.Years);
                            End(C, Case.How);
                        })->Opened);
            EXPECT_TRUE(OpenedOnRow);
            EXPECT_EQ(YearsShown, QString::fromUtf8(Case.YearsShown));
            EXPECT_EQ(G->Cell(7, 1), Case.Rep);
            EXPECT_EQ(G->Cell(8, 1), Case.Period);
        }
        // Leaves row 1 as one-time with period 5 for the save below; choosing one-time keeps the
        // period already in the cell.
        G->Cells[7][1] = "  Да";
        G->Cells[8][1] = "5";
        PressForRepeat(7, 1, [](TRepeatChooser* C) {
            Click(C->OnceRadio);
            End(C, TEnd::Ok);
        });

        // Columns 0 to 6 and rows without a description never open it.
        for (const auto& [Col, Row] :
             std::vector<std::pair<int, int>>{{1, 1}, {6, 1}, {0, 1}, {7, 2}, {8, 3}})
            EXPECT_FALSE(PressForRepeat(Col, Row, CloseBox)->Opened) << Col << "," << Row;

        EXPECT_TRUE(Save(TaskList->SaveButton).isEmpty());
    });
    EXPECT_EQ(Records().TaskRepeats[0], (TRepeat{false, 5}));
}

TEST_F(Lists, ANewTaskMadeOneTimeInTheChooserSaves) {
    Start();
    InTasks([&] {
        TStringGrid* G = TaskList->Grid;
        const char* Row[] = {"", "Налог", "1", "4", "2012", "10", "0", "", ""};
        for (int C = 1; C < 9; ++C)
            G->Cells[C][1] = Row[C];
        // The row is complete apart from repetition and period. One-time with Ok fills the empty
        // period with 1, so the save succeeds.
        EXPECT_TRUE(PressForRepeat(8, 1, [](TRepeatChooser* C) {
                        Click(C->OnceRadio);
                        End(C, TEnd::Ok);
                    })->Opened);
        EXPECT_EQ(G->Cell(8, 1), "1");
        EXPECT_TRUE(Save(TaskList->SaveButton).isEmpty());
    });
    EXPECT_EQ(Records().TaskRepeats[0], (TRepeat{false, 1}));
}

// The keys a user reaches for on a cell that opens a picker; elsewhere they
// keep the grid's own meaning (Space types a name), and F2 edits any cell
// in place, the chooser cells too.
TEST_F(Lists, TheChoosersOpenFromTheKeyboardAsAPressDoes) {
    Holy[0] = {"Иван", 1980, 3, 6};
    Jobs[0] = {"Отчёт", 0, 2011, 3, 6, 9, 0};
    Start();
    struct TKey {
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
    };
    // The keys that open the chooser on its cell: Return, keypad Enter, Space, the menu key and
    // Alt+Down.
    const TKey Opening[] = {{Qt::Key_Return, {}},
                            {Qt::Key_Enter, Qt::KeypadModifier},
                            {Qt::Key_Space, {}},
                            {Qt::Key_Menu, {}},
                            {Qt::Key_Down, Qt::AltModifier}};
    // Plain Down and Ctrl+Return open nothing on a chooser cell.
    const TKey Other[] = {{Qt::Key_Down, {}}, {Qt::Key_Return, Qt::ControlModifier}};

    InBirthdays([&] {
        TStringGrid* G = BirthdayList->Grid;
        // Registers the probe, makes the cell current and focuses the grid so the key reaches it,
        // then settles and reports whether the chooser opened.
        const auto Press = [&](int Col, int Row, TKey K, const TPictureAnswer& Answer) {
            auto Probe = OnModal<TPictureChooser>(Answer);
            G->SelectCell(Col, Row);
            G->setFocus();
            QTest::keyClick(G, K.Key, K.Mods);
            Settle();
            return Probe->Opened;
        };
        for (const TKey K : Opening) {
            SCOPED_TRACE(K.Key);
            G->Cells[5][1] = "None";
            EXPECT_TRUE(Press(5, 1, K, [](TPictureChooser* C) {
                Click(C->CookieRadio);
                End(C, TEnd::Ok);
            }));
            EXPECT_EQ(G->Cell(5, 1), "Cookie");
            EXPECT_FALSE(G->Editing());
            // A row without a name opens nothing, as a press does not.
            EXPECT_FALSE(Press(5, 2, K, CloseBox));
        }
        for (const TKey K : Other)
            EXPECT_FALSE(Press(5, 1, K, CloseBox)) << K.Key;
        // F2 starts an in-place editor on both the name and picture columns, opening no chooser;
        // CancelEdit drops it so the next key reaches the grid.
        for (const int Col : {1, 5}) {
            EXPECT_FALSE(Press(Col, 1, {Qt::Key_F2, {}}, CloseBox)) << Col;
            EXPECT_TRUE(G->Editing()) << Col;
            G->CancelEdit();
        }
    });
    InTasks([&] {
        TStringGrid* G = TaskList->Grid;
        // Both the repetition and the period column open the repeat chooser with every opening
        // key; Monthly with Ok writes M into the period.
        for (const int Col : {7, 8})
            for (const TKey K : Opening) {
                SCOPED_TRACE(K.Key);
                auto Probe = OnModal<TRepeatChooser>([](TRepeatChooser* C) {
                    Click(C->MonthlyRadio);
                    End(C, TEnd::Ok);
                });
                // The period is reset to 5 before each key, so each M checked is that key's
                // answer.
                G->Cells[8][1] = "5";
                G->SelectCell(Col, 1);
                G->setFocus();
                QTest::keyClick(G, K.Key, K.Mods);
                Settle();
                EXPECT_TRUE(Probe->Opened) << Col;
                EXPECT_EQ(G->Cell(8, 1), "M");
            }
    });
}

TEST_F(Lists, EveryNYearsWithATypedFourSavesThatPeriod) {
    Jobs[0] = {"Отчёт", 0, 2011, 3, 6, 9, 0};
    Start();
    InTasks([&] {
        PressForRepeat(7, 1, [](TRepeatChooser* C) {
            Click(C->EveryNYearsRadio);
            EXPECT_TRUE(QTest::qWaitFor([C] { return C->YearsBox->isEnabled(); }, 1000));
            // Selecting all first lets the typed 4 replace the shown value rather than join it.
            C->YearsBox->lineEdit()->selectAll();
            Keys(C->YearsBox->lineEdit(), "4");
            End(C, TEnd::Ok);
        });
        EXPECT_EQ(TaskList->Grid->Cell(7, 1), "  Да");
        EXPECT_EQ(TaskList->Grid->Cell(8, 1), "4");
        EXPECT_TRUE(Save(TaskList->SaveButton).isEmpty());
    });
    EXPECT_EQ(Records().TaskRepeats[0], (TRepeat{true, 4}));
    // The saved repetition file then begins with the two bytes checked here.
    EXPECT_EQ(ReadAll(Dir / "JobRep.Dat").substr(0, 2), std::string("\x01\x04", 2));
}

// Without Tahoma the text falls back to DejaVu Sans, which is wider: the task
// list's headings and a three-digit row number are still drawn whole.
TEST_F(Lists, FallbackFontCutsNoHeadingOrRowNumber) {
    for (std::size_t I = 0; I < 491; ++I)
        Jobs[I] = {"Дело " + std::to_string(I + 1), 0, 2012, 3, 6, 9, 0};
    Start();
    // Skipped when the header font resolves to any other family.
    if (QFontInfo(TaskList->Grid->horizontalHeader()->font()).family() != "DejaVu Sans")
        GTEST_SKIP() << "a Tahoma is installed; the fallback font is not in use";
    // 491 tasks, so row 491 exists and carries a three-digit number.
    TaskList->Fill();
    TStringGrid* G = TaskList->Grid;
    TaskList->show();
    QHeaderView* Top = G->horizontalHeader();
    const QImage Headings = Top->grab().toImage();
    for (int C = 1; C < G->ColCount(); ++C) {
        const QString Text = QString::fromStdString(G->Cell(C, 0));
        // Grid column C is header section C - 1, since grid column 0 is the vertical header. The
        // rectangle drops one pixel on each side, so neighbouring section borders are not counted
        // as ink.
        const QRect Cell(Top->sectionViewportPosition(C - 1) + 1, 0, Top->sectionSize(C - 1) - 2,
                         Top->height());
        // The section must show at least 97% of the ink the text draws on its own; integer
        // arithmetic, so for 1000 ink pixels the floor is 970.
        EXPECT_GE(Ink(Headings, Cell), TextInk(Text, Top->font()) * 97 / 100) << Text.toStdString();
    }
    QHeaderView* Side = G->verticalHeader();
    // Model row 490 is grid row 491, as row 0 is the horizontal header; scrolling to it gets its
    // number painted.
    G->scrollTo(G->model()->index(490, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(G->Cell(0, 491), "491");
    const QImage Numbers = Side->grab().toImage();
    const QRect Cell(1, Side->sectionViewportPosition(490), Side->width() - 2,
                     Side->sectionSize(490));
    EXPECT_GE(Ink(Numbers, Cell), TextInk("491", Side->font()) * 97 / 100);
    TaskList->hide();
}

// --- keys and readers ----------------------------------------------------------

// What a list last told a screen reader, waited for: it speaks a moment
// after the list is active again.
QString Told(QWidget* List, const QString& Expected) {
    QString Said;
    QTest::qWaitFor(
        [&] {
            const auto* A = List->findChild<QWidget*>(QStringLiteral("Announcer"));
            // A missing or hidden announcer counts as saying nothing.
            Said = A != nullptr && A->isVisible() ? A->accessibleName() : QString();
            return Said == Expected;
        },
        5000);
    // The last text seen is returned, so a mismatch after 5 seconds prints what was actually said.
    return Said;
}

// After message 206 the keyboard is on the cell at fault, and a reader is
// told which cell it is: row, column heading and text as typed.
TEST_F(Lists, AfterMessage206TheCellAtFaultIsCurrentAndNamed) {
    Holy[0] = {"Вера", 1970, 4, 4};
    Jobs[0] = {"Отчёт", 0, 2011, 3, 6, 9, 0};
    Start();
    struct {
        bool Birthday;
        int Col;
        const char* Text;
        // The text spoken is the row, the column heading and the text as typed; an empty cell is
        // spoken as "пусто".
        QString Said;
    } const Cases[] = {
        {true, 2, " 5", QStringLiteral("Строка 1, День: 5")},
        {true, 4, "", QStringLiteral("Строка 1, Год: пусто")},
        {false, 8, "m", QStringLiteral("Строка 1, Период: m")},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Said.toStdString());
        QDialog* List = Case.Birthday ? static_cast<QDialog*>(BirthdayList) : TaskList;
        const auto Open = Case.Birthday
                              ? std::function<void()>([this] { MainWindow->ShowBirthdayList(); })
                              : std::function<void()>([this] { MainWindow->ShowTaskList(); });
        InList(List, Open, [&] {
            TStringGrid* G = Case.Birthday ? BirthdayList->Grid : TaskList->Grid;
            G->Cells[Case.Col][1] = Case.Text;
            G->SelectCell(1, 1);
            Save(Case.Birthday ? BirthdayList->SaveButton : TaskList->SaveButton);
            // Once the message dialog has closed, focus is back on the grid at the bad cell.
            EXPECT_EQ(List->focusWidget(), G);
            EXPECT_EQ(G->CurrentCol(), Case.Col);
            EXPECT_EQ(G->CurrentRow(), 1);
            EXPECT_EQ(Told(List, Case.Said), Case.Said);
        });
    }
}

// A save keeps the keyboard on the cell it was on, though the rows are
// packed again.
TEST_F(Lists, ASaveKeepsTheCurrentCell) {
    Holy[0] = {"Вера", 1970, 4, 4};
    Holy[1] = {"Иван", 1980, 3, 6};
    Start();
    InBirthdays([&] {
        TStringGrid* G = BirthdayList->Grid;
        G->Cells[1][5] = "Новый";
        G->Cells[2][5] = "1";
        G->Cells[3][5] = "2";
        G->Cells[4][5] = "1990";
        // The current cell is set before the save; the new entry in row 5 packs into row 3, and
        // the current cell stays at column 3, row 2.
        G->SelectCell(3, 2);
        EXPECT_TRUE(Save(BirthdayList->SaveButton).isEmpty());
        EXPECT_EQ(G->Cell(1, 3), "Новый");
        EXPECT_EQ(G->CurrentCol(), 3);
        EXPECT_EQ(G->CurrentRow(), 2);
    });
}

// Tab out of a typed year lands on the picture cell without a text editor,
// so Return there opens the chooser at once.
TEST_F(Lists, TabIntoAChooserCellOpensNoEditor) {
    Holy[0] = {"Вера", 1970, 4, 4};
    Jobs[0] = {"Отчёт", 0, 2011, 3, 6, 9, 0};
    Start();
    InBirthdays([&] {
        TStringGrid* G = BirthdayList->Grid;
        TypeCell(G, 4, 1, QStringLiteral("1971"), /*Keep=*/true);
        // Tab commits the year and moves to the picture column, where no text editor opens, so the
        // Return below goes to the grid and opens the chooser.
        QTest::keyClick(G->Editor(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(G->Cell(4, 1), "1971");
        EXPECT_EQ(G->CurrentCol(), 5);
        EXPECT_FALSE(G->Editing());
        auto Probe = OnModal<TPictureChooser>(CloseBox);
        QTest::keyClick(G, Qt::Key_Return);
        Settle();
        EXPECT_TRUE(Probe->Opened);
    });
    InTasks([&] {
        TStringGrid* G = TaskList->Grid;
        // Into the repetition cell from the minutes; a typed name still
        // moves on into an editor of the day.
        TypeCell(G, 6, 1, QStringLiteral("5"), /*Keep=*/true);
        QTest::keyClick(G->Editor(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(G->CurrentCol(), 7);
        EXPECT_FALSE(G->Editing());
        // From the name column Tab moves into the day column and does open an editor there;
        // CancelEdit drops it before the list closes.
        TypeCell(G, 1, 1, QStringLiteral("Другое"), /*Keep=*/true);
        QTest::keyClick(G->Editor(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(G->CurrentCol(), 2);
        EXPECT_TRUE(G->Editing());
        G->CancelEdit();
    });
}

// "Да" in any form the save takes as repeating opens the chooser on the
// row's repetition; other words open it on one-time.
TEST_F(Lists, TheRepetitionChooserOpensOnWhatTheRowSaves) {
    Jobs[0] = {"Отчёт", 0, 2011, 3, 6, 9, 0};
    Start();
    struct {
        const char* Rep;
        const char* Period;
        QRadioButton* TRepeatChooser::*Opens;
    } const Cases[] = {
        {"  Да", "3", &TRepeatChooser::EveryNYearsRadio},
        {"Да", "3", &TRepeatChooser::EveryNYearsRadio},
        {" Да ", "3", &TRepeatChooser::EveryNYearsRadio},
        {"Да", "M", &TRepeatChooser::MonthlyRadio},
        {"да", "3", &TRepeatChooser::OnceRadio},
        {"Yes", "3", &TRepeatChooser::OnceRadio},
    };
    InTasks([&] {
        TStringGrid* G = TaskList->Grid;
        for (const auto& Case : Cases) {
            SCOPED_TRACE(std::string(Case.Rep) + "/" + Case.Period);
            G->Cells[7][1] = Case.Rep;
            G->Cells[8][1] = Case.Period;
            bool Checked = false, Focused = false;
            QString Name;
            EXPECT_TRUE(PressForRepeat(7, 1, [&](TRepeatChooser* C) {
                            Checked = (C->*Case.Opens)->isChecked();
                            // The radio it opens on also has focus, and the chooser's accessible
                            // name carries the task's description.
                            Focused = C->focusWidget() == C->*Case.Opens;
                            Name = C->accessibleName();
                            End(C, TEnd::Cancel);
                        })->Opened);
            EXPECT_TRUE(Checked);
            EXPECT_TRUE(Focused);
            EXPECT_EQ(Name, QStringLiteral("Повтор для: Отчёт"));
        }
    });
}

// The picture chooser says whom it chooses for and starts on the picture
// in force (the first one before any is chosen); after it closes the
// reader hears the cell's value, new after Ok, kept after Cancel.
TEST_F(Lists, ThePictureChooserSaysWhomItIsForAndTheCellAfter) {
    Holy[0] = {"Анна Сергеевна", 1984, 1, 14};
    Start();
    InBirthdays([&] {
        TStringGrid* G = BirthdayList->Grid;
        QString Name;
        QWidget* Focused = nullptr;
        QRadioButton* Heart = nullptr;
        PressForPicture(5, 1, [&](TPictureChooser* C) {
            Name = C->accessibleName();
            Focused = C->focusWidget();
            Heart = C->HeartRadio;
            Click(C->CookieRadio);
            End(C, TEnd::Ok);
        });
        EXPECT_EQ(Name, QStringLiteral("Картинка для: Анна Сергеевна"));
        // With no choice made yet, focus starts on the first radio, Heart, even though the cell
        // reads None.
        EXPECT_EQ(Focused, Heart);
        // After Ok the reader is told the row, the picture heading and the new value.
        EXPECT_EQ(Told(BirthdayList, QStringLiteral("Строка 1, Карт.: Cookie")),
                  QStringLiteral("Строка 1, Карт.: Cookie"));
        QRadioButton* Cookie = nullptr;
        PressForPicture(5, 1, [&](TPictureChooser* C) {
            Focused = C->focusWidget();
            Cookie = C->CookieRadio;
            Click(C->HeartRadio);
            End(C, TEnd::Cancel);
        });
        // The second opening starts on Cookie, the picture in force. Cancel after clicking Heart
        // keeps Cookie, and focus returns to the grid at column 5.
        EXPECT_EQ(Focused, Cookie);
        EXPECT_EQ(G->Cell(5, 1), "Cookie");
        EXPECT_EQ(G->CurrentCol(), 5);
        EXPECT_EQ(BirthdayList->focusWidget(), G);
    });
}

} // namespace
