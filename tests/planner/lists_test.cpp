// The birthday list, the task list and their choosers, driven in one
// offscreen process as a user would: the main window opens a list, cells are
// typed or pressed, the choosers are answered by clicking, the list is saved.
// EndPlanner is replaced by a hook that counts.

#include "lib/clock.h"
#include "lib/messages.h"
#include "controls/buttonstyles.h"
#include "core/check.h"
#include "core/datafiles.h"
#include "tests/support/datafolder.h"
#include "planner/birthdaylist.h"
#include "planner/tasklist.h"
#include "tests/support/ink.h"
#include "core/listsave.h"
#include "planner/mainwindow.h"
#include "controls/captionstrip.h"
#include "tests/planner/planner_fixture.h"
#include "core/settings.h"
#include "planner/stringgrid.h"
#include "tests/support/testfiles.h"
#include "planner/picturechooser.h"
#include "planner/repeatchooser.h"
#include "controls/gradientbutton.h"
#include "planner/messagebox.h"
#include "planner/createwindows.h"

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
    bool Opened = false;
    QString Title;
    QPoint Pos;
};

// Arranges for the next modal window to be answered by Answer when it is
// Expected (another one is closed). Call Settle after the action: a window
// that did not open leaves the probe unopened.
std::shared_ptr<TModal> OnModal(QWidget* Expected, std::function<void()> Answer) {
    auto Probe = std::make_shared<TModal>();
    OnNextModal([Probe, Expected, Answer](QWidget* W) {
        if (W != Expected) {
            ADD_FAILURE() << "unexpected modal window " << W->objectName().toStdString();
            W->close();
            return;
        }
        Probe->Opened = true;
        Probe->Title = Expected->windowTitle();
        Probe->Pos = Expected->pos();
        Answer();
    });
    return Probe;
}

void Settle() {
    QCoreApplication::processEvents();
    OnNextModal({});
}

// The widget under a cell's centre and the point in it.
std::pair<QWidget*, QPoint> CellTarget(TStringGrid* G, int Col, int Row) {
    const QPoint P = G->CellRect(Col, Row).center();
    QWidget* W = G->childAt(P);
    if (W == nullptr)
        W = G;
    return {W, W->mapFrom(G, P)};
}

void PressCell(TStringGrid* G, int Col, int Row, Qt::MouseButton Button = Qt::LeftButton) {
    const auto [W, P] = CellTarget(G, Col, Row);
    QTest::mouseClick(W, Button, Qt::NoModifier, P);
}

// Key clicks of any text, Cyrillic letters included.
void Keys(QWidget* W, const QString& Text) {
    for (const QChar C : Text)
        QTest::sendKeyEvent(QTest::Click, W, static_cast<Qt::Key>(C.toUpper().unicode()),
                            QString(C), Qt::NoModifier);
}

// Types Text into a cell as a user does: the first key opens the cell's
// editor, Return (unless Keep) takes the text.
void TypeCell(TStringGrid* G, int Col, int Row, const QString& Text, bool Keep = false) {
    G->SelectCell(Col, Row);
    Keys(G, Text.left(1));
    QWidget* E = G->Editor();
    ASSERT_NE(E, nullptr);
    Keys(E, Text.mid(1));
    if (!Keep) {
        // The editor takes Return on the next turn of the event loop.
        QTest::keyClick(E, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_FALSE(G->Editing());
    }
}

void Click(QWidget* W) {
    QTest::mouseClick(W, Qt::LeftButton, Qt::NoModifier, W->rect().center());
}

class Lists : public TPlannerFolderTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TPlannerFolderTest::SetUp());
        PendingMessage = 0;
        WriteAll(Dir / "Tempra_121207.ini", "INTERVALH=30\r\nINTERVALJ=30\r\n");
    }

    void TearDown() override {
        delete MainWindow; // the lists and the choosers with it
        BirthdayList = nullptr;
        TaskList = nullptr;
        PictureChooser = nullptr;
        RepeatChooser = nullptr;
        TPlannerFolderTest::TearDown();
    }

    // The planner as the program builds it, from the data written.
    void Start(const std::vector<std::string>& Params = {"edit"}) {
        WriteData();
        MainWindow = new TMainWindow;
        MainWindow->StartUp((Dir / "Tempra").string(), Params);
        ASSERT_EQ(Ended, 0);
        MainWindow->show();
        CreateListWindows();
        CreateChooserWindows();
        ASSERT_NE(BirthdayList, nullptr);
        ASSERT_NE(TaskList, nullptr);
        ASSERT_NE(PictureChooser, nullptr);
        ASSERT_NE(RepeatChooser, nullptr);
    }

    // Runs Body while a list is open modally, then closes the list.
    void InList(QDialog* List, const std::function<void()>& Open,
                const std::function<void()>& Body) {
        bool Ran = false;
        OnNextModal([&](QWidget* W) {
            if (W == List) {
                Ran = true;
                Body();
            }
            W->close();
            List->close();
        });
        Open();
        OnNextModal({});
        EXPECT_TRUE(Ran) << "the list did not open";
        EXPECT_FALSE(List->isVisible());
    }
    void InBirthdays(const std::function<void()>& Body) {
        InList(
            BirthdayList, [] { ShowBirthdayList(); }, Body);
    }
    void InTasks(const std::function<void()>& Body) {
        InList(
            TaskList, [] { ShowTaskList(); }, Body);
    }

    // Clicks "Сохранить" of a list; the caption of a message dialog it
    // opened (closed at once), or empty.
    QString Save(TGradientButton* Button) {
        auto Probe = OnModal(PlannerMessageBox, [] { PlannerMessageBox->close(); });
        Click(Button);
        Settle();
        return Probe->Opened ? Probe->Title : QString();
    }

    // Opens the picture chooser by a press on a cell and answers it.
    std::shared_ptr<TModal> ChoosePicture(int Col, int Row, const std::function<void()>& Answer,
                                          Qt::MouseButton Button = Qt::LeftButton) {
        auto Probe = OnModal(PictureChooser, Answer);
        PressCell(BirthdayList->StringGrid1, Col, Row, Button);
        Settle();
        return Probe;
    }
    std::shared_ptr<TModal> ChooseRepetition(int Col, int Row,
                                             const std::function<void()>& Answer) {
        auto Probe = OnModal(RepeatChooser, Answer);
        PressCell(TaskList->StringGrid1, Col, Row);
        Settle();
        return Probe;
    }
};

// --- the windows as laid out ---------------------------------------------------

struct TPlace {
    const char* Name;
    QRect Geometry;
};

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
    EXPECT_LE(Before->geometry().right(), Right);
}

// The widths as designed; a heading that a wider font cannot fit widens its
// column at the widest column's cost, so the grid keeps its width.
void ExpectGrid(TStringGrid* G, const std::vector<int>& Widths,
                const std::vector<std::string>& Headers, QColor Colour) {
    EXPECT_EQ(G->ColCount(), static_cast<int>(Widths.size()));
    EXPECT_EQ(G->RowCount(), 500);
    const auto Widest = std::max_element(Widths.begin() + 1, Widths.end()) - Widths.begin();
    int Total = 0;
    for (int C = 0; C < G->ColCount(); ++C) {
        if (C != Widest) {
            EXPECT_GE(G->ColWidth(C), Widths[static_cast<std::size_t>(C)]) << C;
        }
        Total += G->ColWidth(C) - Widths[static_cast<std::size_t>(C)];
        EXPECT_EQ(G->Cell(C, 0), Headers[static_cast<std::size_t>(C)]) << C;
    }
    EXPECT_EQ(Total, 0);
    EXPECT_EQ(G->palette().color(QPalette::Base), Colour);
    EXPECT_TRUE(G->showGrid());
    EXPECT_EQ(G->selectionMode(), QAbstractItemView::ContiguousSelection);
    EXPECT_EQ(G->verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
}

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
    FillBirthdayGrid();
    FillTaskGrid();

    EXPECT_EQ(BirthdayList->windowTitle(), QStringLiteral("Список дней рождения"));
    EXPECT_EQ(BirthdayList->size(), QSize(610, 306));
    EXPECT_EQ(BirthdayList->minimumSize(), BirthdayList->maximumSize());
    EXPECT_EQ(BirthdayList->palette().color(QPalette::Window), QColor(218, 230, 231));
    EXPECT_FALSE(BirthdayList->windowFlags() & Qt::WindowMinimizeButtonHint);
    ExpectPlaces(BirthdayList, {{"StringGrid1", {0, 0, 609, 258}},
                          {"VxColorPanel1", {500, 272, 104, 24}},
                          {"VxColorPanel2", {388, 272, 104, 24}}});
    ExpectGrid(BirthdayList->StringGrid1, {24, 307, 64, 64, 64, 64},
               {"", "Имя", "День", "Месяц", "Год", "Карт."}, QColor(219, 239, 209));
    ExpectStyle(BirthdayList->VxColorPanel1, "Сохранить", ApplyFramedGreyStyle);
    ExpectStyle(BirthdayList->VxColorPanel2, "Закрыть/Отмена", ApplyFramedGreyStyle);

    EXPECT_EQ(TaskList->windowTitle(), QStringLiteral("Список дел"));
    EXPECT_EQ(TaskList->size(), QSize(1088, 305));
    EXPECT_EQ(TaskList->palette().color(QPalette::Window), QColor(232, 232, 217));
    ExpectPlaces(TaskList, {{"StringGrid1", {1, 0, 1085, 260}},
                          {"VxColorPanel1", {977, 272, 104, 24}},
                          {"VxColorPanel2", {865, 272, 104, 24}}});
    ExpectGrid(TaskList->StringGrid1, {22, 697, 40, 64, 52, 39, 37, 64, 47},
               {"", "Наименование", "День", "Месяц", "Год", "Час", "Мин", "Повтор", "Период"},
               QColor(228, 224, 175));
    ExpectStyle(TaskList->VxColorPanel1, "Сохранить", ApplyFramedGreyStyle);

    EXPECT_EQ(PictureChooser->size(), QSize(350, 92));
    ExpectAutoSized(PictureChooser,
                    {{"RadioButton1", {16, 16, 45, 17}},
                     {"RadioButton2", {96, 16, 50, 17}},
                     {"RadioButton4", {174, 16, 85, 17}},
                     {"RadioButton3", {288, 16, 43, 17}}},
                    350);
    ExpectPlaces(PictureChooser,
                 {{"VxColorPanel1", {100, 56, 104, 24}}, {"VxColorPanel2", {220, 56, 104, 24}}});
    EXPECT_EQ(PictureChooser->RadioButton4->text(), QStringLiteral("Heart+Cookie"));
    for (QRadioButton* R :
         {PictureChooser->RadioButton1, PictureChooser->RadioButton2, PictureChooser->RadioButton3, PictureChooser->RadioButton4})
        EXPECT_FALSE(R->isChecked()) << R->text().toStdString();
    ExpectStyle(PictureChooser->VxColorPanel1, "Ok", ApplyFlatGreyStyle);
    ExpectStyle(PictureChooser->VxColorPanel2, "Cancel", ApplyFlatGreyStyle);

    EXPECT_EQ(RepeatChooser->size(), QSize(529, 122));
    ExpectAutoSized(RepeatChooser,
                    {{"RadioButton1", {40, 16, 121, 17}},
                     {"RadioButton2", {208, 16, 144, 17}},
                     {"RadioButton3", {392, 16, 79, 17}}},
                    529);
    ExpectAutoSized(RepeatChooser, {{"Label1", {272, 40, 28, 14}}}, 392);
    ExpectPlaces(RepeatChooser, {{"ComboBox1", {208, 40, 56, 21}},
                         {"VxColorPanel1", {296, 84, 104, 24}},
                         {"VxColorPanel2", {416, 84, 104, 24}}});
    EXPECT_EQ(RepeatChooser->RadioButton2->text(), QStringLiteral("Повторять c интервалом"));
    EXPECT_EQ(RepeatChooser->RadioButton3->text(), QStringLiteral("Ежемесячно"));
    EXPECT_EQ(RepeatChooser->Label1->text(), QStringLiteral("Годы"));
    EXPECT_TRUE(RepeatChooser->RadioButton1->isChecked());
    ASSERT_EQ(RepeatChooser->ComboBox1->count(), 10);
    EXPECT_EQ(RepeatChooser->ComboBox1->itemText(9), QStringLiteral("10"));
    EXPECT_EQ(RepeatChooser->ComboBox1->currentText(), QStringLiteral("1"));
    EXPECT_TRUE(RepeatChooser->ComboBox1->isEditable());
    EXPECT_FALSE(RepeatChooser->ComboBox1->isEnabled());
    EXPECT_EQ(RepeatChooser->Timer1->interval(), 10);
    ExpectStyle(RepeatChooser->VxColorPanel1, "Ok", ApplyFlatGreyStyle);
}

// --- the grid stand-in -------------------------------------------------------

TEST_F(Lists, FixedCellsAreCellsAndStayInViewWhileScrolling) {
    Start();
    InBirthdays([&] {
        TStringGrid* G = BirthdayList->StringGrid1;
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

        G->SelectCell(2, 499);
        EXPECT_GT(G->verticalScrollBar()->value(), 0);
        int Col = -1, Row = -1;
        // The header row and the number column are still where they were.
        const QRect Head = G->CellRect(3, 0);
        ASSERT_TRUE(G->MouseToCell(Head.center().x(), Head.center().y(), Col, Row));
        EXPECT_EQ(std::make_pair(Col, Row), std::make_pair(3, 0));
        EXPECT_EQ(Head.top(), G->horizontalHeader()->y());
        const QRect Last = G->CellRect(0, 499);
        ASSERT_TRUE(G->MouseToCell(Last.center().x(), Last.center().y(), Col, Row));
        EXPECT_EQ(std::make_pair(Col, Row), std::make_pair(0, 499));
        const QRect Data = G->CellRect(2, 499);
        ASSERT_TRUE(G->MouseToCell(Data.center().x(), Data.center().y(), Col, Row));
        EXPECT_EQ(std::make_pair(Col, Row), std::make_pair(2, 499));
        ASSERT_TRUE(
            G->MouseToCell(G->verticalHeader()->x() + 2, G->horizontalHeader()->y() + 2, Col, Row));
        EXPECT_EQ(std::make_pair(Col, Row), std::make_pair(0, 0));

        // A press anywhere comes out with its point; the grid maps it back.
        std::vector<std::pair<int, int>> Pressed;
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
    Holy[4] = {"Анна", 1975, 12, 1};
    Holy[9] = {"   ", 2000, 3, 6};
    Glyphs[9] = "Heart";
    Jobs[2] = {"Отчёт", 0, 2012, 3, 5, 9, 30};
    Reps[2] = {true, 200};
    Jobs[300] = {"Звонок", 0, 2011, 1, 2, 0, 5};
    Start();
    // The button and a press with any button on the caption strip.
    const std::vector<std::function<void()>> Openers = {
        [] { Click(MainWindow->BirthdayListButton); },
        [] { QTest::mouseClick(MainWindow->BirthdayCaption, Qt::RightButton, Qt::NoModifier, QPoint(5, 5)); },
    };
    for (const auto& Open : Openers) {
        InList(BirthdayList, Open, [&] {
            const TStringGrid* G = BirthdayList->StringGrid1;
            const std::vector<std::vector<std::string>> Rows = {
                {"1", "Анна", "1", "12", "1975", "None"},
                {"2", "   ", "6", "3", "2000", "Heart"},
                {"", "", "", "", "", ""},
            };
            for (int R = 1; R <= 3; ++R)
                for (int C = 0; C < 6; ++C)
                    EXPECT_EQ(G->Cell(C, R), Rows[R - 1][C]) << C << "," << R;
        });
    }
    for (const auto& Open : std::vector<std::function<void()>>{
             [] { Click(MainWindow->TaskListButton); },
             [] {
                 QTest::mouseClick(MainWindow->TaskCaption, Qt::LeftButton, Qt::NoModifier, {5, 5});
             }}) {
        InList(TaskList, Open, [&] {
            const TStringGrid* G = TaskList->StringGrid1;
            const std::vector<std::vector<std::string>> Rows = {
                {"1", "Отчёт", "5", "3", "2012", "9", "30", "  Да", "M"},
                {"2", "Звонок", "2", "1", "2011", "0", "5", "  Нет", "1"},
            };
            for (int R = 1; R <= 2; ++R)
                for (int C = 0; C < 9; ++C)
                    EXPECT_EQ(G->Cell(C, R), Rows[R - 1][C]) << C << "," << R;
            EXPECT_EQ(G->Cell(1, 3), "");
        });
    }
}

// --- saving ------------------------------------------------------------------------

TEST_F(Lists, ATypedBirthdayLandsInItsRowsSlotAndShowsPackedAfterTheSave) {
    for (int I = 0; I < 10; ++I)
        Holy[static_cast<std::size_t>(I * 3)] = {"P" + std::to_string(I), 1990, 12, 1};
    Start();
    InBirthdays([&] {
        TStringGrid* G = BirthdayList->StringGrid1;
        TypeCell(G, 1, 40, QStringLiteral("Вася"));
        TypeCell(G, 2, 40, QStringLiteral("06"));
        TypeCell(G, 3, 40, QStringLiteral("3"));
        TypeCell(G, 4, 40, QStringLiteral("1980"));
        G->Cells[5][40] = "Heart";
        EXPECT_TRUE(Save(BirthdayList->VxColorPanel1).isEmpty());
        EXPECT_TRUE(BirthdayList->isVisible()); // the list stays open
        // Packed and numbered at once.
        EXPECT_EQ(G->Cell(1, 11), "Вася");
        EXPECT_EQ(G->Cell(0, 11), "11");
        EXPECT_EQ(G->Cell(2, 11), "6");
        EXPECT_EQ(G->Cell(1, 40), "");
    });
    // Slot 39 = row 40 - 1; the earlier slots were not moved by the save.
    EXPECT_EQ(HolyDay[39], (TBirthday{"Вася", 1980, 3, 6}));
    EXPECT_EQ(BirthdayPictures[39], "Heart");
    EXPECT_EQ(HolyDay[9].Name, "P9");
    EXPECT_EQ(HolyDay[27].Name, "");
    const std::string File = ReadAll(Dir / "HolyDay.Dat");
    ASSERT_EQ(File.size(), 67000u);
    EXPECT_EQ(DecodeHolyDay(File.data() + 39 * HolyDayRecordSize), HolyDay[39]);
    EXPECT_EQ(ReadAll(Dir / "HolyDay.Old"), File);
    EXPECT_EQ(ReadAll(Dir / "HolyDayGlyph.Dat").substr(39 * 6, 7), "Heart\r\n");
    // The save ran the check and redrew the pane: Вася's birthday is tomorrow.
    EXPECT_EQ(BirthdayRows[0].Name, "Вася");
    EXPECT_EQ(BirthdayRows[0].Rest, "Завтра !");
    EXPECT_EQ(BirthdayHeading, "До дня рождения осталось ...");
    EXPECT_EQ(Ended, 0);
}

TEST_F(Lists, SaveTakesTheTextOfAnOpenCellEditor) {
    Start();
    InTasks([&] {
        TStringGrid* G = TaskList->StringGrid1;
        TypeCell(G, 1, 1, QStringLiteral("Позвонить маме"));
        for (int C = 2; C <= 6; ++C)
            G->Cells[C][1] = "1";
        G->Cells[7][1] = "  Нет";
        G->Cells[8][1] = "1";
        TypeCell(G, 6, 1, QStringLiteral("45"), /*Keep=*/true);
        ASSERT_TRUE(G->Editing());
        EXPECT_TRUE(Save(TaskList->VxColorPanel1).isEmpty());
    });
    EXPECT_EQ(Job[0].Name, "Позвонить маме");
    EXPECT_EQ(Job[0].Minute, 45);
}

TEST_F(Lists, ABadCellIsSelectedShownAs206AndChangesNothing) {
    Holy[0] = {"Вера", 1970, 4, 4};
    Glyphs[0] = "Cookie";
    Jobs[0] = {"Отчёт", 0, 2011, 3, 6, 9, 0};
    Reps[0] = {true, 2};
    Start();
    const TBirthdays HolyBefore = HolyDay;
    const TTasks JobBefore = Job;
    const TARep RepBefore = TaskRepeats;
    const auto FilesBefore = FolderSnapshot(Dir);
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
        const auto Open = Case.Birthday ? std::function<void()>([] { ShowBirthdayList(); })
                                        : std::function<void()>([] { ShowTaskList(); });
        InList(List, Open, [&] {
            TStringGrid* G = Case.Birthday ? BirthdayList->StringGrid1 : TaskList->StringGrid1;
            // A good change before the bad row, and the bad row itself.
            G->Cells[1][1] = "Изменено";
            G->Cells[1][3] = "Новый";
            for (int C = 2; C < G->ColCount(); ++C)
                G->Cells[C][3] = "1";
            if (!Case.Birthday)
                G->Cells[7][3] = "  Да";
            G->Cells[Case.Col][3] = Case.Text;
            G->SelectCell(1, 1);
            const QString Caption =
                Save(Case.Birthday ? BirthdayList->VxColorPanel1 : TaskList->VxColorPanel1);
            EXPECT_TRUE(Caption.contains("206")) << Caption.toStdString();
            EXPECT_EQ(PendingMessage, 0);
            EXPECT_TRUE(List->isVisible());
            // The bad cell is selected; what was typed stays.
            EXPECT_EQ(G->CurrentCol(), Case.Col);
            EXPECT_EQ(G->CurrentRow(), 3);
            EXPECT_EQ(G->Cell(Case.Col, 3), Case.Text);
            EXPECT_EQ(G->Cell(1, 1), "Изменено");
        });
        EXPECT_EQ(HolyDay, HolyBefore);
        EXPECT_EQ(Job, JobBefore);
        EXPECT_EQ(TaskRepeats, RepBefore);
        EXPECT_EQ(FolderSnapshot(Dir), FilesBefore);
    }
    EXPECT_TRUE(Shown.empty());
}

TEST_F(Lists, NamesOfSpacesAndZeroLedNumbersAreKept) {
    Start();
    InBirthdays([&] {
        TStringGrid* G = BirthdayList->StringGrid1;
        TypeCell(G, 1, 1, QStringLiteral("   "));
        TypeCell(G, 2, 1, QStringLiteral("05"));
        TypeCell(G, 3, 1, QStringLiteral("007"));
        TypeCell(G, 4, 1, QStringLiteral("0"));
        EXPECT_TRUE(Save(BirthdayList->VxColorPanel1).isEmpty());
    });
    EXPECT_EQ(HolyDay[0], (TBirthday{"   ", 0, 7, 5}));
}

TEST_F(Lists, APeriodOf200ShowsMAfterTheSave) {
    Start();
    InTasks([&] {
        TStringGrid* G = TaskList->StringGrid1;
        const char* Row[] = {"", "Налог", "1", "4", "2012", "10", "0", "  Да", "200"};
        for (int C = 1; C < 9; ++C)
            G->Cells[C][1] = Row[C];
        G->Cells[1][2] = "Отпуск";
        for (int C = 2; C < 9; ++C)
            G->Cells[C][2] = "3";
        G->Cells[7][2] = "Да ";
        EXPECT_TRUE(Save(TaskList->VxColorPanel1).isEmpty());
        EXPECT_EQ(G->Cell(8, 1), "M");
        EXPECT_EQ(G->Cell(7, 2), "  Да");
        EXPECT_EQ(G->Cell(8, 2), "3");
    });
    EXPECT_EQ(TaskRepeats[0], (TRepeat{true, 200}));
    EXPECT_EQ(TaskRepeats[1], (TRepeat{true, 3}));
}

TEST_F(Lists, ClosingAListDropsWhatWasNotSaved) {
    Holy[0] = {"Вера", 1970, 4, 4};
    Jobs[0] = {"Отчёт", 0, 2011, 3, 6, 9, 0};
    Start();
    const auto FilesBefore = FolderSnapshot(Dir);
    // "Закрыть/Отмена", then the close box, with an editor still open.
    InBirthdays([&] {
        BirthdayList->StringGrid1->Cells[1][1] = "Другая";
        Click(BirthdayList->VxColorPanel2);
        EXPECT_FALSE(BirthdayList->isVisible());
    });
    InTasks([&] { TypeCell(TaskList->StringGrid1, 1, 1, QStringLiteral("Черновик"), true); });
    InBirthdays([&] { EXPECT_EQ(BirthdayList->StringGrid1->Cell(1, 1), "Вера"); });
    InTasks([&] {
        EXPECT_FALSE(TaskList->StringGrid1->Editing());
        EXPECT_EQ(TaskList->StringGrid1->Cell(1, 1), "Отчёт");
    });
    EXPECT_EQ(HolyDay[0].Name, "Вера");
    EXPECT_EQ(Job[0].Name, "Отчёт");
    EXPECT_EQ(FolderSnapshot(Dir), FilesBefore);
}

TEST_F(Lists, EscapeUndoesTheCellBeingTypedAndLeavesTheListOpen) {
    Holy[0] = {"Вера", 1970, 4, 4};
    Start();
    InBirthdays([&] {
        TStringGrid* G = BirthdayList->StringGrid1;
        TypeCell(G, 1, 1, QStringLiteral("Другая"), /*Keep=*/true);
        QTest::keyClick(G->Editor(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_FALSE(G->Editing());
        EXPECT_EQ(G->Cell(1, 1), "Вера");
        QTest::keyClick(G, Qt::Key_Escape);
        EXPECT_TRUE(BirthdayList->isVisible());
    });
    InTasks([&] {
        QTest::keyClick(TaskList->StringGrid1, Qt::Key_Escape);
        EXPECT_TRUE(TaskList->isVisible());
    });
}

TEST_F(Lists, FullFilesKeepTheir500thRecordThroughOpenAndSave) {
    for (std::size_t I = 0; I < SlotCount; ++I) {
        Holy[I] = {"H" + std::to_string(I), 1990, 12, 1};
        Jobs[I] = {"J" + std::to_string(I), 0, 2011, 1, 1, 8, 0};
    }
    Start();
    const std::string HolyFile = ReadAll(Dir / "HolyDay.Dat");
    const std::string JobFile = ReadAll(Dir / "Job.Dat");
    InBirthdays([&] {
        EXPECT_EQ(BirthdayList->StringGrid1->RowCount(), 501);
        EXPECT_EQ(BirthdayList->StringGrid1->Cell(1, 500), "H499");
        EXPECT_TRUE(Save(BirthdayList->VxColorPanel1).isEmpty());
    });
    InTasks([&] {
        EXPECT_EQ(TaskList->StringGrid1->Cell(0, 500), "500");
        EXPECT_TRUE(Save(TaskList->VxColorPanel1).isEmpty());
        // One deleted: the grid is back to 499 data rows.
        TaskList->StringGrid1->Cells[1][5] = "";
        EXPECT_TRUE(Save(TaskList->VxColorPanel1).isEmpty());
        EXPECT_EQ(TaskList->StringGrid1->RowCount(), 500);
        EXPECT_EQ(TaskList->StringGrid1->Cell(1, 499), "J499");
    });
    EXPECT_EQ(ReadAll(Dir / "HolyDay.Dat"), HolyFile);
    EXPECT_EQ(ReadAll(Dir / "HolyDay.Old"), HolyFile);
    EXPECT_EQ(Job[499].Name, "J499");
    EXPECT_EQ(Job[4].Name, "");
}

TEST_F(Lists, AFailedWriteIsShownWithTheFileAndKeepsRecordsAndFiles) {
    Holy[0] = {"Вера", 1970, 4, 4};
    Start();
    fs::permissions(Dir / "JobRep.Dat", fs::perms::owner_read | fs::perms::group_read);
    const auto FilesBefore = FolderSnapshot(Dir);
    const TBirthdays Before = HolyDay;
    InBirthdays([&] {
        BirthdayList->StringGrid1->Cells[1][1] = "Новое имя";
        EXPECT_TRUE(Save(BirthdayList->VxColorPanel1).isEmpty());
        EXPECT_TRUE(BirthdayList->isVisible());
        EXPECT_EQ(BirthdayList->StringGrid1->Cell(1, 1), "Новое имя");
    });
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Kind, TMsgDlgType::mtError);
    EXPECT_NE(Shown[0].Text.find((Dir / "JobRep.Dat").string()), std::string::npos)
        << Shown[0].Text;
    EXPECT_EQ(HolyDay, Before);
    EXPECT_EQ(FolderSnapshot(Dir), FilesBefore);
    EXPECT_EQ(Ended, 0);
}

TEST_F(Lists, DeletingTheOnlyDueTaskOutsideEditModeEndsAfterTheFilesAreWritten) {
    Jobs[0] = {"Сегодня", 0, 2012, 3, 5, 12, 0};
    Start({});
    InTasks([&] {
        TaskList->StringGrid1->Cells[1][1] = "";
        Save(TaskList->VxColorPanel1);
    });
    EXPECT_EQ(Ended, 1);
    EXPECT_EQ(ReadAll(Dir / "Job.Dat"), std::string(132000, '\0'));
}

// --- the picture chooser -------------------------------------------------------------

TEST_F(Lists, ThePictureColumnOpensTheChooserCaptionedWithTheName) {
    Holy[0] = {"Иван", 1980, 3, 6};
    Start();
    InBirthdays([&] {
        TStringGrid* G = BirthdayList->StringGrid1;
        auto P = ChoosePicture(5, 1, [] {
            Click(PictureChooser->RadioButton4);
            Click(PictureChooser->VxColorPanel1);
        });
        EXPECT_TRUE(P->Opened);
        EXPECT_EQ(P->Title, QStringLiteral("Иван"));
        EXPECT_EQ(P->Pos, QPoint(508, 337));
        EXPECT_EQ(G->Cell(5, 1), "Heart+");
        // Any mouse button; the last choice is still selected.
        P = ChoosePicture(
            5, 1,
            [] {
                EXPECT_TRUE(PictureChooser->RadioButton4->isChecked());
                Click(PictureChooser->RadioButton1);
                Click(PictureChooser->VxColorPanel1);
            },
            Qt::RightButton);
        EXPECT_TRUE(P->Opened);
        EXPECT_EQ(G->Cell(5, 1), "Heart");
        // Cancel and the close box change nothing.
        ChoosePicture(5, 1, [] {
            Click(PictureChooser->RadioButton2);
            Click(PictureChooser->VxColorPanel2);
        });
        ChoosePicture(5, 1, [] {
            Click(PictureChooser->RadioButton3);
            PictureChooser->close();
        });
        EXPECT_EQ(G->Cell(5, 1), "Heart");
        EXPECT_EQ(Glyph, "");
        // Other columns, and rows without a name, never open it.
        G->Cells[2][4] = "3";
        G->Cells[5][4] = "None";
        for (const auto& [Col, Row] : std::vector<std::pair<int, int>>{
                 {1, 1}, {2, 1}, {4, 1}, {0, 1}, {5, 4}, {5, 2}, {4, 0}, {0, 0}})
            EXPECT_FALSE(ChoosePicture(Col, Row, [] { PictureChooser->close(); })->Opened)
                << Col << "," << Row;
        EXPECT_EQ(BirthdayPictures[0], "None"); // records change only by a save

        // A name still being typed is taken by the press elsewhere.
        TypeCell(G, 1, 2, QStringLiteral("Оля"), /*Keep=*/true);
        P = ChoosePicture(5, 2, [] {
            Click(PictureChooser->RadioButton2);
            Click(PictureChooser->VxColorPanel1);
        });
        EXPECT_EQ(P->Title, QStringLiteral("Оля"));
        EXPECT_EQ(G->Cell(5, 2), "Cookie");
    });
}

TEST_F(Lists, OkWithoutAChoiceKeepsTheChooserOpen) {
    Holy[0] = {"Иван", 1980, 3, 6};
    Start();
    InBirthdays([&] {
        bool StayedOpen = false;
        ChoosePicture(5, 1, [&] {
            Click(PictureChooser->VxColorPanel1);
            StayedOpen = PictureChooser->isVisible();
            Click(PictureChooser->RadioButton2);
            Click(PictureChooser->VxColorPanel1);
        });
        EXPECT_TRUE(StayedOpen);
        EXPECT_EQ(BirthdayList->StringGrid1->Cell(5, 1), "Cookie");
    });
}

TEST_F(Lists, APressOnTheHeaderOfThePictureColumnOpensTheChooserCaptionedName) {
    Start();
    InBirthdays([&] {
        auto P = ChoosePicture(5, 0, [] {
            Click(PictureChooser->RadioButton2);
            Click(PictureChooser->VxColorPanel1);
        });
        EXPECT_TRUE(P->Opened);
        EXPECT_EQ(P->Title, QStringLiteral("Имя"));
        EXPECT_EQ(BirthdayList->StringGrid1->Cell(5, 0), "Cookie");
    });
    EXPECT_EQ(BirthdayPictures[0], "None");
    InBirthdays([&] { EXPECT_EQ(BirthdayList->StringGrid1->Cell(5, 0), "Карт."); });
}

// --- the repetition chooser ------------------------------------------------------------

TEST_F(Lists, TheRepetitionChooserWritesItsAnswerIntoTheRow) {
    Jobs[0] = {"Отчёт", 0, 2011, 3, 6, 9, 0};
    Reps[0] = {false, 7};
    Start();
    InTasks([&] {
        TStringGrid* G = TaskList->StringGrid1;
        auto P = ChooseRepetition(7, 1, [] {
            Click(RepeatChooser->RadioButton3);
            Click(RepeatChooser->VxColorPanel1);
        });
        EXPECT_TRUE(P->Opened);
        EXPECT_EQ(P->Title, QStringLiteral("Отчёт"));
        EXPECT_EQ(P->Pos, QPoint(439, 397));
        EXPECT_EQ(DopJobResult, 3);
        EXPECT_EQ(G->Cell(7, 1), "  Да");
        EXPECT_EQ(G->Cell(8, 1), "M");

        // Every N years: the combo box opens up only for this choice.
        bool EnabledBefore = true, EnabledAfter = false;
        ChooseRepetition(8, 1, [&] {
            EnabledBefore = RepeatChooser->ComboBox1->isEnabled();
            Click(RepeatChooser->RadioButton2);
            EnabledAfter = QTest::qWaitFor([] { return RepeatChooser->ComboBox1->isEnabled(); }, 1000);
            RepeatChooser->ComboBox1->setCurrentIndex(3);
            Click(RepeatChooser->VxColorPanel1);
        });
        EXPECT_FALSE(EnabledBefore);
        EXPECT_TRUE(EnabledAfter);
        EXPECT_EQ(G->Cell(7, 1), "  Да");
        EXPECT_EQ(G->Cell(8, 1), "4");

        // Cancel and the close box, after an earlier answer 2: no cell changes.
        ChooseRepetition(7, 1, [] {
            RepeatChooser->ComboBox1->setEditText("9");
            Click(RepeatChooser->VxColorPanel2);
        });
        EXPECT_EQ(DopJobResult, 0);
        ChooseRepetition(7, 1, [] { Click(RepeatChooser->VxColorPanel1); }); // every N years again
        EXPECT_EQ(DopJobResult, 2);
        EXPECT_EQ(G->Cell(8, 1), "9");
        G->Cells[8][1] = "4";
        ChooseRepetition(7, 1, [] {
            RepeatChooser->ComboBox1->setEditText("9");
            RepeatChooser->close();
        });
        EXPECT_EQ(DopJobResult, 2);
        EXPECT_EQ(RepJ, "");
        EXPECT_EQ(G->Cell(7, 1), "  Да");
        EXPECT_EQ(G->Cell(8, 1), "4");

        // One-time: "  Нет", the period stays; the combo box closes again.
        bool EnabledOnceMore = true;
        ChooseRepetition(8, 1, [&] {
            Click(RepeatChooser->RadioButton1);
            EnabledOnceMore = !QTest::qWaitFor([] { return !RepeatChooser->ComboBox1->isEnabled(); }, 1000);
            Click(RepeatChooser->VxColorPanel1);
        });
        EXPECT_FALSE(EnabledOnceMore);
        EXPECT_EQ(DopJobResult, 1);
        EXPECT_EQ(G->Cell(7, 1), "  Нет");
        EXPECT_EQ(G->Cell(8, 1), "4");

        // Columns 0 to 6 and rows without a description never open it.
        for (const auto& [Col, Row] :
             std::vector<std::pair<int, int>>{{1, 1}, {6, 1}, {0, 1}, {7, 2}, {8, 3}})
            EXPECT_FALSE(ChooseRepetition(Col, Row, [] { RepeatChooser->close(); })->Opened)
                << Col << "," << Row;

        EXPECT_TRUE(Save(TaskList->VxColorPanel1).isEmpty());
    });
    EXPECT_EQ(TaskRepeats[0], (TRepeat{false, 4}));
}

TEST_F(Lists, EveryNYearsWithATypedFourSavesThatPeriod) {
    Jobs[0] = {"Отчёт", 0, 2011, 3, 6, 9, 0};
    Start();
    InTasks([&] {
        ChooseRepetition(7, 1, [] {
            Click(RepeatChooser->RadioButton2);
            EXPECT_TRUE(QTest::qWaitFor([] { return RepeatChooser->ComboBox1->isEnabled(); }, 1000));
            RepeatChooser->ComboBox1->lineEdit()->selectAll();
            Keys(RepeatChooser->ComboBox1->lineEdit(), "4");
            Click(RepeatChooser->VxColorPanel1);
        });
        EXPECT_EQ(TaskList->StringGrid1->Cell(7, 1), "  Да");
        EXPECT_EQ(TaskList->StringGrid1->Cell(8, 1), "4");
        EXPECT_TRUE(Save(TaskList->VxColorPanel1).isEmpty());
    });
    EXPECT_EQ(TaskRepeats[0], (TRepeat{true, 4}));
    EXPECT_EQ(ReadAll(Dir / "JobRep.Dat").substr(0, 2), std::string("\x01\x04", 2));
}

// Without Tahoma the text falls back to DejaVu Sans, which is wider: the task
// list's headings and a three-digit row number are still drawn whole.
TEST_F(Lists, FallbackFontCutsNoHeadingOrRowNumber) {
    Start();
    if (QFontInfo(TaskList->StringGrid1->horizontalHeader()->font()).family() != "DejaVu Sans")
        GTEST_SKIP() << "a Tahoma is installed; the fallback font is not in use";
    for (std::size_t I = 0; I < 491; ++I)
        Job[I] = {"Дело " + std::to_string(I + 1), 0, 2012, 3, 6, 9, 0};
    FillTaskGrid();
    TStringGrid* G = TaskList->StringGrid1;
    TaskList->show();
    QHeaderView* Top = G->horizontalHeader();
    const QImage Headings = Top->grab().toImage();
    for (int C = 1; C < G->ColCount(); ++C) {
        const QString Text = QString::fromStdString(G->Cell(C, 0));
        const QRect Cell(Top->sectionViewportPosition(C - 1) + 1, 0, Top->sectionSize(C - 1) - 2,
                         Top->height());
        EXPECT_GE(Ink(Headings, Cell), TextInk(Text, Top->font()) * 97 / 100) << Text.toStdString();
    }
    QHeaderView* Side = G->verticalHeader();
    G->scrollTo(G->model()->index(490, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(G->Cell(0, 491), "491");
    const QImage Numbers = Side->grab().toImage();
    const QRect Cell(1, Side->sectionViewportPosition(490), Side->width() - 2,
                     Side->sectionSize(490));
    EXPECT_GE(Ink(Numbers, Cell), TextInk("491", Side->font()) * 97 / 100);
    TaskList->hide();
}

} // namespace
