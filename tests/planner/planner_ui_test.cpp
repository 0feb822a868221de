// The main window, its start-up and timers, the row drawing, the picture
// windows and the options dialog, in one offscreen process. The program's
// end is replaced by a hook that counts, so the test process keeps running.

#include "controls/buttonstyles.h"
#include "controls/captionstrip.h"
#include "controls/gradientbutton.h"
#include "core/check.h"
#include "core/datafiles.h"
#include "core/settings.h"
#include "lib/clock.h"
#include "lib/messages.h"
#include "planner/birthdaylist.h"
#include "planner/birthdaypicturewindow.h"
#include "planner/helpwindow.h"
#include "planner/mainwindow.h"
#include "planner/messagebox.h"
#include "planner/optionsdialog.h"
#include "planner/panes.h"
#include "planner/tasklist.h"
#include "planner/taskpicturewindow.h"
#include "tests/planner/planner_fixture.h"
#include "tests/support/datafolder.h"
#include "tests/support/testfiles.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

QImage Solid(int W, int H, QColor C) {
    QImage I(W, H, QImage::Format_RGB32);
    I.fill(C);
    return I;
}

const QColor HeartColour(0, 255, 0);
const QColor CookieColour(255, 128, 0);
const QColor RepeatColour(0, 0, 255);

QColor Pixel(const QImage& I, int X, int Y) {
    return QColor(I.pixel(X, Y));
}

bool BlockIs(const QImage& I, int X, int Y, int W, int H, QColor C) {
    for (int Yy = Y; Yy < Y + H; ++Yy)
        for (int Xx = X; Xx < X + W; ++Xx)
            if (Pixel(I, Xx, Yy) != C)
                return false;
    return true;
}

int TextHeightAt(int Points) {
    TCanvas C;
    C.Font.SetSize(Points);
    return C.TextHeight(QStringLiteral("Д"));
}

// Rows of I between X1 and X2 that hold a pixel of colour C.
std::pair<int, int> InkRows(const QImage& I, int X1, int X2, QColor C) {
    int First = -1, Last = -1;
    for (int Y = 0; Y < I.height(); ++Y)
        for (int X = X1; X < X2; ++X)
            if (Pixel(I, X, Y) == C) {
                if (First < 0)
                    First = Y;
                Last = Y;
                break;
            }
    return {First, Last};
}

class Planner : public TPlannerFolderTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(TPlannerFolderTest::SetUp()); }

    void WriteIni(const std::string& Text) { WriteAll(Dir / "Tempra_121207.ini", Text); }

    void WriteTestPictures(const fs::path& Where) {
        ASSERT_TRUE(Solid(24, 24, HeartColour)
                        .save(QString::fromStdString((Where / "heart24.bmp").string()), "BMP"));
        ASSERT_TRUE(Solid(24, 24, CookieColour)
                        .save(QString::fromStdString((Where / "cookie24.bmp").string()), "BMP"));
        ASSERT_TRUE(Solid(16, 16, RepeatColour)
                        .save(QString::fromStdString((Where / "repeate.bmp").string()), "BMP"));
    }

    void Start(const std::vector<std::string>& Params = {}) { StartWindow(Params); }

    const TSettings& Settings() const { return MainWindow->Data().Settings; }

    // The common case: a birthday tomorrow, settings present.
    void StartWithBirthday(const std::vector<std::string>& Params = {}) {
        Holy[0] = {"Иван", 1980, 3, 6};
        WriteData();
        WriteIni("INTERVALH=30\r\nINTERVALJ=30\r\n");
        Start(Params);
    }
};

// --- the window as laid out ----------------------------------------------

// The design of the window, control by control: where it lies and what it
// says. The captions' colours are read back from the window's own pixels.
TEST_F(Planner, MainWindowIsLaidOutAsDesigned) {
    StartWithBirthday();
    ASSERT_EQ(Ended, 0);
    EXPECT_EQ(MainWindow->windowTitle(), QStringLiteral("Ежедневник"));
    EXPECT_EQ(MainWindow->size(), QSize(606, 382));
    EXPECT_EQ(MainWindow->minimumSize(), MainWindow->maximumSize());
    EXPECT_EQ(MainWindow->palette().color(QPalette::Window), QColor(181, 183, 164));
    const Qt::WindowFlags F = MainWindow->windowFlags();
    EXPECT_TRUE(F & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(F & Qt::WindowMaximizeButtonHint);

    // Two framed panes, each a caption over a view with its bar on the right;
    // below them the help button and the date, then a row of four buttons.
    struct {
        const char* Name;
        QRect Geometry;
        const char* Text;
    } const Design[] = {
        {"BirthdayCaption", {24, 17, 536, 24}, "Дни рождения"},
        {"BirthdayPaneView", {24, 48, 537, 97}, nullptr},
        {"BirthdayScrollBar", {568, 48, 17, 97}, nullptr},
        {"TaskCaption", {24, 175, 536, 24}, "Дела"},
        {"TaskPaneView", {24, 206, 537, 97}, nullptr},
        {"TaskScrollBar", {568, 206, 17, 97}, nullptr},
        {"HelpButton", {24, 318, 104, 16}, "Справка"},
        {"DateStrip", {352, 318, 232, 16}, "Сегодня   5.03.2012, Понедельник"},
        {"TaskListButton", {24, 337, 104, 24}, "Список дел"},
        {"BirthdayListButton", {152, 337, 184, 24}, "Список дней рождения"},
        {"OptionsButton", {352, 337, 104, 24}, "Опции"},
        {"ExitButton", {480, 337, 104, 24}, "Выход"},
    };
    for (const auto& D : Design) {
        SCOPED_TRACE(D.Name);
        auto* W = MainWindow->findChild<QWidget*>(D.Name);
        ASSERT_NE(W, nullptr);
        EXPECT_EQ(W->geometry(), D.Geometry);
        if (auto* Strip = qobject_cast<TCaptionStrip*>(W)) {
            EXPECT_EQ(Strip->Caption(), D.Text);
        }
        if (auto* B = qobject_cast<TGradientButton*>(W)) {
            EXPECT_EQ(B->Text(), D.Text);
            // The main window's style; only "Справка" has no frame.
            TGradientButton Styled;
            ApplyMainWindowStyle(&Styled, B == MainWindow->HelpButton ? 0 : 3);
            for (TButtonMode M : {bmLeave, bmEnter, bmPress})
                EXPECT_EQ(B->Param(M), Styled.Param(M)) << M;
        }
    }

    // Each caption's gradient runs from its outer colour at the edges to its
    // middle colour, inside a frame of the pen's colour; read at the left end,
    // clear of the centred text.
    const QImage I = MainWindow->grab().toImage();
    struct {
        const char* Name;
        QColor Outline, Outer, Middle;
    } const Captions[] = {
        {"BirthdayCaption", Qt::blue, Qt::black, Qt::red},
        {"TaskCaption", Qt::blue, QColor(0, 0, 128), Qt::cyan},
        {"DateStrip", QColor(193, 207, 230), QColor(128, 128, 128), Qt::white},
    };
    for (const auto& C : Captions) {
        SCOPED_TRACE(C.Name);
        const QRect R = MainWindow->findChild<QWidget*>(C.Name)->geometry();
        const int X = R.left() + 4;
        EXPECT_EQ(Pixel(I, R.left(), R.center().y()), C.Outline);
        EXPECT_EQ(Pixel(I, X, R.top()), C.Outline);
        // The first row inside is one step of the gradient from the outer colour.
        const QColor Top = Pixel(I, X, R.top() + 1);
        EXPECT_LE(std::abs(Top.red() - C.Outer.red()) + std::abs(Top.green() - C.Outer.green()) +
                      std::abs(Top.blue() - C.Outer.blue()),
                  48)
            << Top.name().toStdString();
        EXPECT_EQ(Pixel(I, X, R.top() + R.height() / 2), C.Middle);
        EXPECT_EQ(Pixel(I, X, R.bottom()), C.Outline);
    }

    // Tab order: "Выход", each pane and its scroll bar, then the buttons
    // from the list buttons to "Справка".
    std::vector<QWidget*> Chain;
    QWidget* W = MainWindow->ExitButton;
    for (int I = 0; I < 9; ++I) {
        Chain.push_back(W);
        do
            W = W->nextInFocusChain();
        while (!(W->focusPolicy() & Qt::TabFocus));
    }
    const std::vector<QWidget*> Expected = {
        MainWindow->ExitButton,     MainWindow->BirthdayPaneView, MainWindow->BirthdayScrollBar,
        MainWindow->TaskPaneView,   MainWindow->TaskScrollBar,    MainWindow->BirthdayListButton,
        MainWindow->TaskListButton, MainWindow->OptionsButton,    MainWindow->HelpButton};
    EXPECT_EQ(Chain, Expected);
}

// What a screen reader meets on each tab stop: a name and a role of its
// own, never an empty filler; the date strip reads as the date it shows.
TEST_F(Planner, EveryTabStopHasANameAndARole) {
    StartWithBirthday();
    for (QWidget* W : MainWindow->findChildren<QWidget*>()) {
        if (!(W->focusPolicy() & Qt::TabFocus))
            continue;
        SCOPED_TRACE(W->objectName().toStdString());
        QAccessibleInterface* A = QAccessible::queryAccessibleInterface(W);
        ASSERT_NE(A, nullptr);
        EXPECT_FALSE(A->text(QAccessible::Name).trimmed().isEmpty());
        EXPECT_NE(A->role(), QAccessible::Client);
    }
    QAccessibleInterface* Exit = QAccessible::queryAccessibleInterface(MainWindow->ExitButton);
    EXPECT_EQ(Exit->role(), QAccessible::Button);
    EXPECT_EQ(Exit->text(QAccessible::Name), QStringLiteral("Выход"));
    QAccessibleInterface* Date = QAccessible::queryAccessibleInterface(MainWindow->DateStrip);
    EXPECT_EQ(Date->role(), QAccessible::StaticText);
    EXPECT_EQ(Date->text(QAccessible::Name),
              QString::fromStdString(MainWindow->DateStrip->Caption()).trimmed());
    EXPECT_FALSE(Date->text(QAccessible::Name).isEmpty());

    QAccessibleInterface* Window = QAccessible::queryAccessibleInterface(MainWindow);
    EXPECT_EQ(Window->role(), QAccessible::Window);
    EXPECT_EQ(Window->text(QAccessible::Name), QStringLiteral("Ежедневник"));
    for (QWidget* Picture :
         {static_cast<QWidget*>(MainWindow->findChild<TBirthdayPictureWindow*>()),
          static_cast<QWidget*>(MainWindow->findChild<TTaskPictureWindow*>())}) {
        ASSERT_NE(Picture, nullptr);
        QAccessibleInterface* P = QAccessible::queryAccessibleInterface(Picture);
        EXPECT_EQ(P->role(), QAccessible::Window);
        EXPECT_FALSE(P->text(QAccessible::Name).trimmed().isEmpty());
    }
}

// A row per arrow key, a view per page key; from the ends they stop.
TEST_F(Planner, PaneScrollBarsStepByRowsAndPages) {
    StartWithBirthday();
    for (QScrollBar* Bar : {MainWindow->BirthdayScrollBar, MainWindow->TaskScrollBar}) {
        SCOPED_TRACE(Bar->objectName().toStdString());
        Bar->setValue(0);
        QTest::keyClick(Bar, Qt::Key_Down);
        const int Row = Bar->value();
        EXPECT_GE(Row, 10);
        EXPECT_LE(Row, 40);
        QTest::keyClick(Bar, Qt::Key_Down);
        EXPECT_EQ(Bar->value(), 2 * Row);
        QTest::keyClick(Bar, Qt::Key_Up);
        EXPECT_EQ(Bar->value(), Row);
        QTest::keyClick(Bar, Qt::Key_PageDown);
        EXPECT_EQ(Bar->value(), Row + 97);
        QTest::keyClick(Bar, Qt::Key_PageUp);
        QTest::keyClick(Bar, Qt::Key_PageUp);
        EXPECT_EQ(Bar->value(), 0);
        QTest::keyClick(Bar, Qt::Key_End);
        QTest::keyClick(Bar, Qt::Key_PageDown);
        EXPECT_EQ(Bar->value(), Bar->maximum());
        // The look of a bar does not depend on the steps.
        EXPECT_EQ(Bar->pageStep(), 0);
    }
}

TEST_F(Planner, PaintBevelDrawsTwoOliveFramesOfWidthTwo) {
    StartWithBirthday();
    const QImage I = MainWindow->grab().toImage();
    const QColor Olive(128, 128, 0), Back(181, 183, 164);
    for (const int Top : {8, 168}) {
        const int Bottom = Top + 144;
        // Each side covers the pixel before its line and the line itself:
        // across a side, background, olive, olive, background.
        struct {
            const char* Side;
            QPoint First; // the pixel before the band
            QPoint Step;  // across the side
        } const Sides[] = {
            {"top", {100, Top - 2}, {0, 1}},
            {"right", {592, Top + 60}, {1, 0}},
            {"bottom", {100, Bottom - 2}, {0, 1}},
            {"left", {14, Top + 60}, {1, 0}},
        };
        for (const auto& S : Sides) {
            const QColor Across[] = {Back, Olive, Olive, Back};
            for (int K = 0; K < 4; ++K) {
                const QPoint P = S.First + K * S.Step;
                EXPECT_EQ(Pixel(I, P.x(), P.y()), Across[K]) << S.Side << " " << K;
            }
        }
        // The corners are joined as one line of width 2 would join them: the
        // frame is whole from x 15 to 594 and from Top - 1 to Bottom, and
        // nothing lies outside it.
        for (const int X : {15, 16, 593, 594})
            for (const int Y : {Top - 1, Top, Bottom - 1, Bottom})
                EXPECT_EQ(Pixel(I, X, Y), Olive) << X << "," << Y;
        for (const auto& [X, Y] : std::initializer_list<std::pair<int, int>>{{14, Top - 1},
                                                                             {15, Top - 2},
                                                                             {595, Top - 1},
                                                                             {594, Top - 2},
                                                                             {14, Bottom},
                                                                             {15, Bottom + 1},
                                                                             {595, Bottom},
                                                                             {594, Bottom + 1}})
            EXPECT_EQ(Pixel(I, X, Y), Back) << X << "," << Y;
        EXPECT_EQ(Pixel(I, 17, Top + 1), Back); // inside
    }
}

// --- start-up ---------------------------------------------------------------

TEST_F(Planner, StartUpFillsTheDateStripAndRows) {
    Holy[3] = {"Пётр", 1990, 3, 10};
    Holy[7] = {"Иван", 1980, 3, 6};
    Glyphs[7] = "Heart";
    Jobs[0] = {"Позвонить", 0, 2012, 3, 5, 9, 30};
    WriteData();
    WriteIni("INTERVALH=30\r\nINTERVALJ=7\r\n");
    Start();
    ASSERT_EQ(Ended, 0);
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(MainWindow->DateStrip->Caption(), "Сегодня   5.03.2012, Понедельник");
    const TCheckResult& Last = MainWindow->LastCheck();
    const auto& Rows = Last.BirthdayRows;
    ASSERT_EQ(Rows.size(), 2u);
    ASSERT_EQ(Last.TaskRows.size(), 1u);
    EXPECT_EQ(Rows[0].Name(), "Пётр");
    EXPECT_EQ(Rows[1].Name(), "Иван");
    EXPECT_EQ(Rows[1].Text(BirthdayRest), "Завтра !");
    EXPECT_EQ(Rows[1].Glyph, "Heart");
    EXPECT_EQ(Last.TaskRows[0].Text(TaskRest), "Сегодня !!!");
    EXPECT_EQ(Settings().IntervalJ, 7);
    EXPECT_EQ(Last.BirthdayHeading, "До дня рождения осталось ...");

    // Birthday rows take 12 only where the sample text is wide.
    TCanvas Nine;
    Nine.Font.SetSize(9);
    const int FS = Nine.TextWidth(QStringLiteral("Образец ширины для шрифта")) > 320 ? 12 : 14;
    EXPECT_EQ(Rows[1].Cells[BirthdayName].Size, FS);
    EXPECT_EQ(Rows[1].Cells[BirthdayAge].Size, FS);
    EXPECT_EQ(Last.TaskRows[0].Cells[TaskDate].Size, 9);
    EXPECT_EQ(Last.TaskRows[0].Cells[TaskDate].Color, clPurple);
    // The headings are drawn in 18 and 14: the first rows stand below them.
    const auto FirstRowTop = [](const TPaneView* View) {
        return View->Texts().Rows.empty() ? -1 : View->Texts().Rows[0].Top;
    };
    EXPECT_EQ(FirstRowTop(MainWindow->BirthdayPaneView), 5 + TextHeightAt(18) + 5);
    EXPECT_EQ(FirstRowTop(MainWindow->TaskPaneView), 5 + TextHeightAt(14) + 5);
}

// The planner's own message box shows the second set of pictures.
TEST_F(Planner, StartUpChoosesTheMessageBoxPictures) {
    StartWithBirthday();
    ASSERT_NE(MainWindow, nullptr);
    EXPECT_EQ(MessageBoxPictureSet(), TMessageBoxPictureSet::Vista);
}

TEST_F(Planner, NothingDueEndsSilentlyWithoutWriting) {
    Holy[0] = {"Иван", 1980, 12, 6};
    WriteData();
    WriteIni("INTERVALH=30\r\nINTERVALJ=30\r\n");
    const auto Before = FolderSnapshot(Dir);
    Start();
    EXPECT_EQ(Ended, 1);
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(MainWindow, nullptr); // no window was made
    EXPECT_EQ(FolderSnapshot(Dir), Before);
}

TEST_F(Planner, EditParameterKeepsTheWindowWithOnlyTheHeadings) {
    WriteData();
    WriteIni("INTERVALH=30\r\nINTERVALJ=30\r\n");
    Start({"Edit"});
    EXPECT_EQ(Ended, 0);
    ASSERT_NE(MainWindow, nullptr);
    EXPECT_TRUE(MainWindow->Data().EditMode);
    EXPECT_EQ(MainWindow->LastCheck().BirthdayHeading, "Пока ничего ...");
    EXPECT_EQ(MainWindow->LastCheck().TaskHeading, "Дел никаких нет!");
}

TEST(EditMode, OnlyTheFirstParameterInAnyCaseCounts) {
    struct {
        std::vector<std::string> Params;
        bool EditMode;
    } const Cases[] = {
        {{"edit"}, true},   {{"Edit"}, true},   {{"EDIT"}, true},   {{"eDiT", "x"}, true},
        {{"/edit"}, false}, {{"-edit"}, false}, {{"EDIT2"}, false}, {{"x", "edit"}, false},
        {{}, false},        {{""}, false},      {{"edit "}, false},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(EditModeParam(C.Params), C.EditMode) << ::testing::PrintToString(C.Params);
}

TEST_F(Planner, FirstStartShowsMessage32CreatesTheFilesAndEnds) {
    Start();
    EXPECT_EQ(Ended, 1);
    EXPECT_EQ(MainWindow, nullptr);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Kind, TMsgDlgType::mtError);
    EXPECT_EQ(Shown[0].Text, "Файл не найден.");
    EXPECT_EQ(ReadAll(Dir / "HolyDay.Dat"), std::string(67000, '\0'));
    EXPECT_EQ(ReadAll(Dir / "JobRep.Old"), ReadAll(Dir / "JobRep.Dat"));
    std::string Glyph;
    for (int I = 0; I < 500; ++I)
        Glyph += "None\r\n";
    EXPECT_EQ(ReadAll(Dir / "HolyDayGlyph.Dat"), Glyph);
    EXPECT_FALSE(fs::exists(Dir / "Tempra_121207.ini"));
}

TEST_F(Planner, MissingSettingsShowMessage31AndGoOnWithDefaults) {
    Holy[0] = {"Иван", 1980, 3, 6};
    WriteData();
    Start();
    EXPECT_EQ(Ended, 0);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Text, "Файл инициализации программы не найден. Продолжение возможно.");
    ASSERT_NE(MainWindow, nullptr);
    EXPECT_EQ(Settings().IntervalH, 30);
    EXPECT_FALSE(Settings().VisibleH);
    ASSERT_FALSE(MainWindow->LastCheck().BirthdayRows.empty());
    EXPECT_EQ(MainWindow->LastCheck().BirthdayRows[0].Name(), "Иван");
}

// A missing help index is told at the start, after the settings' message
// and before the window exists: not first when "Справка" is pressed.
TEST_F(Planner, AMissingHelpIndexIsToldAtTheStartBeforeTheWindow) {
    Holy[0] = {"Иван", 1980, 3, 6};
    WriteData();
    fs::remove(HelpIndexFile());
    const auto Windows = [] {
        int MainWindows = 0, HelpWindows = 0;
        for (QWidget* W : QApplication::topLevelWidgets()) {
            MainWindows += qobject_cast<TMainWindow*>(W) != nullptr;
            HelpWindows += qobject_cast<THelpWindow*>(W) != nullptr;
        }
        return std::pair{MainWindows, HelpWindows};
    };
    // The main and help windows there were when each message came.
    std::vector<std::pair<int, int>> WindowsThen;
    TMessageSink Found = SetMessageSink([&](TMsgDlgType Kind, const std::string& Text) {
        Shown.push_back({Kind, Text});
        WindowsThen.push_back(Windows());
    });
    Start();
    SetMessageSink(std::move(Found));
    EXPECT_EQ(Ended, 0);
    ASSERT_NE(MainWindow, nullptr);
    EXPECT_FALSE(MainWindow->isVisible());
    EXPECT_EQ(Messages.Texts(), (std::vector<std::string>{
                                    "Файл инициализации программы не найден. Продолжение возможно.",
                                    "Файл справки не найден!"}));
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[1].Kind, TMsgDlgType::mtWarning);
    EXPECT_EQ(WindowsThen, (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}}));
    // The help window is still to be made.
    EXPECT_EQ(Windows(), std::pair(1, 0));
}

// A file that cannot be loaded ends the start with a message naming it, and
// nothing is written: no save may later put half-read records over the data.
TEST_F(Planner, UnloadableFilesEndStartUpNamingTheFileWithoutWriting) {
    struct {
        const char* Case;
        std::function<void(const fs::path&)> Spoil;
        const char* Named;
        const char* Reason;
    } const Cases[] = {
        {"short task file", [](const fs::path& D) { fs::resize_file(D / "Job.Dat", 264 * 499); },
         "Job.Dat", "короче 500 записей"},
        {"unreadable birthday file",
         [](const fs::path& D) {
             fs::remove(D / "HolyDay.Dat");
             fs::create_directory(D / "HolyDay.Dat");
         },
         "HolyDay.Dat", ""},
        {"bad interval",
         [](const fs::path& D) {
             WriteAll(D / "Tempra_121207.ini", "INTERVALH=7\r\nINTERVALJ=abc\r\n");
         },
         "Tempra_121207.ini", "строка 2"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Case);
        Holy[0] = {"Иван", 1980, 3, 6};
        WriteData();
        WriteIni("INTERVALH=30\r\nINTERVALJ=30\r\n");
        C.Spoil(Dir);
        const auto Before = FolderSnapshot(Dir);
        Ended = 0;
        Shown.clear();
        Start();
        EXPECT_EQ(Ended, 1);
        ASSERT_EQ(Shown.size(), 1u);
        EXPECT_EQ(Shown[0].Kind, TMsgDlgType::mtError);
        EXPECT_NE(Shown[0].Text.find((Dir / C.Named).string()), std::string::npos) << Shown[0].Text;
        EXPECT_NE(Shown[0].Text.find(C.Reason), std::string::npos) << Shown[0].Text;
        // No window shows rows of a check.
        EXPECT_EQ(MainWindow, nullptr);
        EXPECT_EQ(FolderSnapshot(Dir), Before);
        fs::remove_all(Dir / "HolyDay.Dat");
    }
}

// The small pictures as the panes draw them: a birthday row with a heart
// and a cookie, and a repeating task with its mark.
TEST_F(Planner, SmallPicturesComeFromTheCurrentFolderThenTheProgramsThenBuiltIn) {
    Holy[0] = {"Иван", 1980, 3, 6};
    Glyphs[0] = "Heart+";
    Jobs[0] = {"Дело", 0, 2012, 3, 6, 9, 0};
    Reps[0] = {true, 1};
    WriteData();
    WriteIni("INTERVALH=30\r\nINTERVALJ=30\r\n");
    struct TDrawn {
        QImage Heart, Cookie, Repeat;
    };
    const auto Drawn = [this] {
        const int BirthdayY = 5 + TextHeightAt(18) + 5;
        const int TaskY = 5 + TextHeightAt(14) + 5;
        const QImage B = MainWindow->BirthdayPaneView->WholePicture();
        const QImage T = MainWindow->TaskPaneView->WholePicture();
        return TDrawn{B.copy(280, BirthdayY, 24, 24), B.copy(310, BirthdayY, 24, 24),
                      T.copy(403, TaskY, 16, 16)};
    };

    Start();
    ASSERT_NE(MainWindow, nullptr);
    for (const auto& [Name, Picture] : {std::pair{"heart24.bmp", Drawn().Heart},
                                        {"cookie24.bmp", Drawn().Cookie},
                                        {"repeate.bmp", Drawn().Repeat}}) {
        const QImage BuiltIn(QStringLiteral(":/planner/") + QString::fromUtf8(Name));
        ASSERT_FALSE(BuiltIn.isNull()) << Name;
        EXPECT_EQ(Picture.convertToFormat(QImage::Format_RGB32),
                  BuiltIn.convertToFormat(QImage::Format_RGB32))
            << Name;
    }

    WriteTestPictures(Dir); // the program's folder
    Start();
    ASSERT_NE(MainWindow, nullptr);
    EXPECT_EQ(Pixel(Drawn().Heart, 5, 5), HeartColour);
    EXPECT_EQ(Pixel(Drawn().Repeat, 5, 5), RepeatColour);

    // A damaged picture in the current folder is passed over.
    WriteTestPictures(fs::current_path());
    WriteAll(fs::current_path() / "cookie24.bmp", "BM not a picture");
    ASSERT_TRUE(
        Solid(24, 24, Qt::red)
            .save(QString::fromStdString((fs::current_path() / "heart24.bmp").string()), "BMP"));
    Start();
    EXPECT_EQ(Ended, 0);
    ASSERT_NE(MainWindow, nullptr);
    EXPECT_EQ(Pixel(Drawn().Heart, 5, 5), QColor(Qt::red));
    EXPECT_EQ(Pixel(Drawn().Cookie, 5, 5), CookieColour);
}

// --- row drawing ------------------------------------------------------------

TEST_F(Planner, PaintBirthdayPanePutsThePicturesOfEachRowAt280And310) {
    WriteTestPictures(fs::current_path());
    const char* Names[] = {"Heart+", "Heart", "Cookie", "heart", "None"};
    for (int I = 0; I < 5; ++I) {
        Holy[I] = {"Имя " + std::to_string(I), 1980, 3, static_cast<uint16_t>(6 + I)};
        Glyphs[I] = Names[I];
    }
    WriteData();
    WriteIni("INTERVALH=30\r\n");
    Start();
    ASSERT_EQ(Ended, 0);
    const QImage I = MainWindow->BirthdayPaneView->WholePicture();
    const int Row =
        TextHeightAt(MainWindow->LastCheck().BirthdayRows.at(0).Cells[BirthdayAge].Size);
    const int Y0 = 5 + TextHeightAt(18) + 5;
    const QColor Back(181, 183, 164);
    struct {
        QColor At280, At310;
    } const Expect[] = {{HeartColour, CookieColour},
                        {HeartColour, Back},
                        {CookieColour, Back},
                        {Back, Back},
                        {Back, Back}};
    // Pictures higher than a row reach into the next one; each row's own
    // part is where no neighbour's picture lies.
    for (int K = 0; K < 5; ++K) {
        SCOPED_TRACE(Names[K]);
        const int Y = Y0 + K * Row;
        const int Own = std::min(24, Row);                       // lines of its picture left
        const int Free = K == 0 ? Y : std::max(Y, Y - Row + 24); // below the row above's
        for (const auto& [X, Colour] : {std::pair{280, Expect[K].At280}, {310, Expect[K].At310}}) {
            if (Colour == Back)
                EXPECT_TRUE(BlockIs(I, X, Free, 24, Y + Row - Free, Back)) << X;
            else
                EXPECT_TRUE(BlockIs(I, X, Y, 24, Own, Colour)) << X;
        }
    }
    // Heading in green, names in black, days left in blue, ages in red.
    EXPECT_EQ(InkRows(I, 2, 200, QColor(0, 128, 0)).first >= 5, true);
    EXPECT_LT(InkRows(I, 2, 200, QColor(0, 128, 0)).second, Y0);
    EXPECT_GE(InkRows(I, 345, 460, QColor(0, 0, 255)).first, Y0 + Row);
    EXPECT_GE(InkRows(I, 465, 537, QColor(255, 0, 0)).first, Y0);
    // The pane shows the picture.
    EXPECT_EQ(MainWindow->BirthdayPaneView->grab().toImage().convertToFormat(QImage::Format_RGB32),
              I.copy(0, 0, 537, 97));
}

TEST(TaskNameBreak, BreaksAtTheLastSpaceBeforeTheOverflow) {
    // Every character 10 pixels wide.
    const auto Width = [](const std::string& S) {
        return 10 * static_cast<int>(QString::fromStdString(S).size());
    };
    struct {
        const char* Name;
        int Max;
        std::size_t Break;
    } const Cases[] = {
        {"aaaa bbbb", 90, 0},       // fits
        {"aaaa bbbb cccc", 75, 5},  // too wide at 8 bytes: space at 5
        {"aaaa bbbb cccc", 95, 10}, // too wide at 10 bytes: the space itself
        {"aaaaaaaaa bb", 50, 10},   // no space before: the first one after
        {"aaaaaaaaaaaa", 50, 0},    // no space at all
        {"Ааа Ббб Ввв", 65, 7},     // two bytes a letter: "Ааа " is 7 bytes
        {" aaaaaaa", 30, 1},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(TaskNameBreak(C.Name, C.Max, Width), C.Break) << C.Name << " / " << C.Max;
}

TEST_F(Planner, PaintTaskPaneBreaksALongNameAndMovesTheRestDown) {
    WriteTestPictures(fs::current_path());
    std::string Long;
    while (true) {
        TCanvas C;
        C.Font.SetSize(9);
        if (C.TextWidth(QString::fromStdString(Long)) > 400)
            break;
        Long += "слово ";
    }
    Long += "конец";
    const TRepeat Yearly{true, 1};
    Jobs[0] = {"Коротко", 0, 2012, 3, 6, 9, 0};
    Jobs[1] = {Long, 0, 2012, 3, 7, 10, 0};
    Jobs[2] = {"Ещё", 0, 2012, 3, 8, 11, 0};
    Jobs[3] = {std::string(60, 'x'), 0, 2012, 3, 9, 12, 0}; // no space: one line
    Jobs[4] = {"Последнее", 0, 2012, 3, 10, 13, 0};
    for (int K = 0; K < 5; ++K)
        Reps[K] = Yearly;
    WriteData();
    WriteIni("INTERVALJ=30\r\n");
    Start();
    ASSERT_EQ(Ended, 0);
    const QImage I = MainWindow->TaskPaneView->WholePicture();
    const int H = TextHeightAt(9);
    const int Y0 = 5 + TextHeightAt(14) + 5;
    // The repeat mark stands on the row's last line, between days left and date.
    const int Marks[] = {Y0, Y0 + 2 * H, Y0 + 3 * H, Y0 + 4 * H, Y0 + 5 * H};
    for (int K = 0; K < 5; ++K) {
        SCOPED_TRACE(K);
        EXPECT_TRUE(BlockIs(I, 403, Marks[K], 16, 16, RepeatColour));
    }
    EXPECT_FALSE(BlockIs(I, 403, Y0 + H, 16, 16, RepeatColour));
    // The name's second line is drawn on the next line, left.
    const auto NameRows = InkRows(I.copy(0, Y0 + H, 340, H), 0, 340, QColor(0, 0, 0));
    EXPECT_GE(NameRows.first, 0);
    // The first line ends at the break: no name ink right of 332 on it.
    EXPECT_EQ(InkRows(I.copy(0, Y0 + H, 537, H), 333, 345, QColor(0, 0, 0)).first, -1);
}

TEST_F(Planner, ScrollBarsMoveThePanes) {
    for (int K = 0; K < 12; ++K)
        Holy[K] = {"Имя " + std::to_string(K), 1980, 3, static_cast<uint16_t>(6 + K)};
    for (int K = 0; K < 60; ++K)
        Jobs[K] = {"Дело " + std::to_string(K),       0, 2012, 3,
                   static_cast<uint16_t>(6 + K % 20), 9, 0};
    WriteData();
    WriteIni("");
    Shown.clear();
    Start();
    MainWindow->BirthdayScrollBar->setValue(300);
    MainWindow->TaskScrollBar->setValue(900);
    EXPECT_EQ(MainWindow->BirthdayPaneView->grab().toImage().convertToFormat(QImage::Format_RGB32),
              MainWindow->BirthdayPaneView->WholePicture().copy(0, 300, 537, 97));
    EXPECT_EQ(MainWindow->TaskPaneView->grab().toImage().convertToFormat(QImage::Format_RGB32),
              MainWindow->TaskPaneView->WholePicture().copy(0, 900, 537, 97));
    MainWindow->TaskScrollBar->setValue(40);
    EXPECT_EQ(MainWindow->TaskPaneView->grab().toImage().convertToFormat(QImage::Format_RGB32),
              MainWindow->TaskPaneView->WholePicture().copy(0, 40, 537, 97));
}

// --- timers and picture windows --------------------------------------------

TEST_F(Planner, ShowPicturesTimerPlacesAndShowsThePictureWindowsThenFollowTimerFollows) {
    Jobs[0] = {"Дело", 0, 2012, 3, 6, 9, 0};
    WriteData();
    WriteIni("VISIBLEH=TRUE\r\nVISIBLEJ=TRUE\r\n");
    Start({"edit"});
    TBirthdayPictureWindow* Birthday = MainWindow->BirthdayPictureWindow;
    TTaskPictureWindow* Task = MainWindow->TaskPictureWindow;
    EXPECT_EQ(MainWindow->ShowPicturesTimer->interval(), 1000);
    EXPECT_EQ(MainWindow->FollowTimer->interval(), 50);
    MainWindow->move(100, 50);
    MainWindow->show();
    // No birthday due: only the task window shows.
    ASSERT_TRUE(QTest::qWaitFor([this] { return MainWindow->FollowTimer->isActive(); }, 5000));
    EXPECT_FALSE(MainWindow->ShowPicturesTimer->isActive());
    EXPECT_FALSE(Birthday->isVisible());
    EXPECT_TRUE(Task->isVisible());
    const int Left = MainWindow->x() + MainWindow->width() + 7;
    EXPECT_EQ(Birthday->pos(), QPoint(Left, MainWindow->y()));
    EXPECT_EQ(Task->palette().color(QPalette::Window), QColor(181, 183, 164));

    MainWindow->move(200, 80);
    const QPoint Beside(MainWindow->x() + MainWindow->width() + 7, MainWindow->y() + 195);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Task->pos() == Beside; }, 2000));
    EXPECT_EQ(Task->pos(), Beside);
    EXPECT_EQ(Birthday->pos(), QPoint(MainWindow->x() + MainWindow->width() + 7, MainWindow->y()));
}

TEST_F(Planner, TheTaskWindowStarts200BelowTheTopAndFollows195Below) {
    Holy[0] = {"Иван", 1980, 3, 6};
    WriteData();
    WriteIni("INTERVALH=30\r\nINTERVALJ=30\r\nVISIBLEH=TRUE\r\n");
    Start();
    ASSERT_NE(MainWindow, nullptr);
    TBirthdayPictureWindow* Birthday = MainWindow->BirthdayPictureWindow;
    TTaskPictureWindow* Task = MainWindow->TaskPictureWindow;
    // Shown first: the picture windows are its tool windows.
    MainWindow->show();
    MainWindow->move(10, 20);
    const auto Beside = [this](int Down) {
        return QPoint(MainWindow->x() + MainWindow->width() + 7, MainWindow->y() + Down);
    };
    MainWindow->ShowPictureWindows();
    EXPECT_TRUE(Birthday->isVisible());
    EXPECT_FALSE(Task->isVisible()); // no task due
    EXPECT_EQ(Task->pos(), Beside(200));
    MainWindow->FollowWithPictureWindows();
    EXPECT_EQ(Task->pos(), Beside(195));
}

TEST(PictureWindows, BirthdayWindowAlternatesCakeAndHeartOnlyWhenAnimated) {
    TBirthdayPictureWindow F;
    EXPECT_EQ(F.size(), QSize(131, 130));
    EXPECT_EQ(F.windowTitle(), QStringLiteral(" "));
    EXPECT_TRUE(F.windowFlags() & Qt::Tool);
    EXPECT_EQ(F.AnimationTimer->interval(), 1000);
    EXPECT_TRUE(F.AnimationTimer->isActive());
    // Decoded when first shown, not before: the start pays nothing for them.
    EXPECT_TRUE(F.CakeImage->pixmap().isNull());
    F.show();
    EXPECT_FALSE(F.CakeImage->pixmap().isNull());
    EXPECT_FALSE(F.HeartImage->pixmap().isNull());
    EXPECT_EQ(F.CakeImage->geometry(), QRect(0, 0, 131, 130));
    // Without settings it stands still.
    F.Animate();
    EXPECT_TRUE(F.CakeImage->isVisibleTo(&F));
    EXPECT_FALSE(F.HeartImage->isVisibleTo(&F));
    TSettings S;
    F.Settings = &S;
    S.FlashH = false;
    F.Animate();
    EXPECT_TRUE(F.CakeImage->isVisibleTo(&F));
    EXPECT_FALSE(F.HeartImage->isVisibleTo(&F));
    S.FlashH = true;
    F.Animate();
    EXPECT_FALSE(F.CakeImage->isVisibleTo(&F));
    EXPECT_TRUE(F.HeartImage->isVisibleTo(&F));
    F.Animate();
    EXPECT_TRUE(F.CakeImage->isVisibleTo(&F));
}

TEST(PictureWindows, TaskWindowCyclesGearPhoneEnvelopeHammer) {
    TTaskPictureWindow F;
    auto Visible = [&F] {
        return std::vector<bool>{F.HammerImage->isVisibleTo(&F), F.GearImage->isVisibleTo(&F),
                                 F.PhoneImage->isVisibleTo(&F), F.EnvelopeImage->isVisibleTo(&F)};
    };
    TSettings S;
    F.Settings = &S;
    // Still: hammer, telephone and envelope at once, the envelope on top.
    S.FlashJ = false;
    F.Animate();
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(F.childAt(60, 60), F.EnvelopeImage);
    S.FlashJ = true;
    const std::vector<bool> Order[] = {{false, true, false, false},
                                       {false, false, true, false},
                                       {false, false, false, true},
                                       {true, false, false, false},
                                       {false, true, false, false}};
    for (const auto& O : Order) {
        F.Animate();
        EXPECT_EQ(Visible(), O);
    }
    // Switched off, the last picture stays and the frame keeps its value.
    S.FlashJ = false;
    F.Animate();
    EXPECT_EQ(F.Frame(), 1);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, true, false, false}));
    S.FlashJ = true;
    F.Animate();
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, true, false}));
}

// --- leaving ----------------------------------------------------------------

TEST_F(Planner, ExitSavesTheSettingsAndTheCloseBoxDoesNot) {
    StartWithBirthday();
    fs::remove(Dir / "Tempra_121207.ini");
    MainWindow->show();
    MainWindow->close();
    EXPECT_EQ(Ended, 1);
    EXPECT_FALSE(fs::exists(Dir / "Tempra_121207.ini"));

    StartWithBirthday();
    ASSERT_NE(MainWindow, nullptr);
    // The settings of this run, as the options dialog takes them (it saves
    // them too, so the file goes again).
    TSettings Changed = Settings();
    Changed.IntervalJ = 12;
    Changed.FlashH = true;
    MainWindow->OptionsDialog()->Load(Changed);
    MainWindow->OptionsDialog()->Ok();
    ASSERT_EQ(Settings(), Changed);
    fs::remove(Dir / "Tempra_121207.ini");
    emit MainWindow->ExitButton->clicked();
    EXPECT_EQ(Ended, 2);
    EXPECT_EQ(ReadAll(Dir / "Tempra_121207.ini"),
              "INTERVALH=30\r\nINTERVALJ=12\r\nFLASHH=TRUE\r\nFLASHJ=FALSE\r\nVISIBLEH=FALSE\r\n"
              "VISIBLEJ=FALSE\r\n");
}

TEST_F(Planner, ExitStillEndsWhenTheSettingsCannotBeWritten) {
    StartWithBirthday();
    fs::remove(Dir / "Tempra_121207.ini");
    fs::create_directory(Dir / "Tempra_121207.ini"); // nothing can replace a folder
    MainWindow->Exit();
    EXPECT_EQ(Ended, 1);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Kind, TMsgDlgType::mtError);
    EXPECT_NE(Shown[0].Text.find((Dir / "Tempra_121207.ini").string()), std::string::npos);
}

// The lists, the options dialog and the help window cost nothing before the
// first paint: each is made when first opened, once, and goes with the main
// window.
TEST_F(Planner, TheOtherWindowsAreMadeOnFirstUseAndThenKept) {
    fs::remove(HelpIndexFile());
    StartWithBirthday();
    ASSERT_EQ(Ended, 0);
    ASSERT_NE(MainWindow, nullptr);
    const auto HelpWindows = [] {
        std::vector<THelpWindow*> Found;
        for (QWidget* W : QApplication::topLevelWidgets())
            if (auto* H = qobject_cast<THelpWindow*>(W))
                Found.push_back(H);
        return Found;
    };
    EXPECT_EQ(MainWindow->findChild<TBirthdayList*>(), nullptr);
    EXPECT_EQ(MainWindow->findChild<TTaskList*>(), nullptr);
    EXPECT_EQ(MainWindow->findChild<TOptionsDialog*>(), nullptr);
    EXPECT_TRUE(HelpWindows().empty());

    const auto Opened = [](const std::function<void()>& Open) {
        QWidget* Seen = nullptr;
        OnNextModal([&Seen](QWidget* W) {
            Seen = W;
            static_cast<QDialog*>(W)->reject();
        });
        Open();
        EXPECT_FALSE(NextModalPending());
        return Seen;
    };
    TMainWindow* M = MainWindow;
    struct {
        const char* Case;
        std::function<void()> Open;
        std::function<QWidget*()> Window;
        const QMetaObject* Kind;
    } const Cases[] = {
        {"birthday list button", [M] { emit M->BirthdayListButton->clicked(); },
         [M] { return M->BirthdayList(); }, &TBirthdayList::staticMetaObject},
        {"birthday caption", [M] { emit M->BirthdayCaption->mouseDown(Qt::RightButton, {}, 1, 1); },
         [M] { return M->BirthdayList(); }, &TBirthdayList::staticMetaObject},
        {"task list button", [M] { emit M->TaskListButton->clicked(); },
         [M] { return M->TaskList(); }, &TTaskList::staticMetaObject},
        {"task caption", [M] { emit M->TaskCaption->mouseDown(Qt::LeftButton, {}, 1, 1); },
         [M] { return M->TaskList(); }, &TTaskList::staticMetaObject},
        {"options button", [M] { emit M->OptionsButton->clicked(); },
         [M] { return M->OptionsDialog(); }, &TOptionsDialog::staticMetaObject},
    };
    std::vector<QPointer<QWidget>> Made;
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Case);
        QWidget* Window = Opened(C.Open);
        ASSERT_NE(Window, nullptr);
        EXPECT_EQ(Window, C.Window());
        EXPECT_EQ(Window->parent(), MainWindow);
        // One of its kind, and opened again, it is the same window.
        const QList<QWidget*> All = MainWindow->findChildren<QWidget*>();
        EXPECT_EQ(std::count_if(All.begin(), All.end(),
                                [&](const QWidget* W) { return W->metaObject() == C.Kind; }),
                  1);
        EXPECT_EQ(Opened(C.Open), Window);
        Made.emplace_back(Window);
    }
    EXPECT_EQ(Ended, 0);

    // Without an index the help shows nothing, but it exists now; its
    // warning came at the start, once.
    MainWindow->OpenHelp();
    ASSERT_EQ(HelpWindows().size(), 1u);
    EXPECT_EQ(HelpWindows()[0], MainWindow->HelpWindow());
    EXPECT_FALSE(HelpWindows()[0]->isVisible());
    MainWindow->OpenHelp();
    EXPECT_EQ(HelpWindows().size(), 1u);
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{"Файл справки не найден!"});
    Made.emplace_back(HelpWindows()[0]);

    // The windows went with the main window.
    delete MainWindow;
    MainWindow = nullptr;
    for (const QPointer<QWidget>& W : Made)
        EXPECT_TRUE(W.isNull());
}

// --- the system message dialog -------------------------------------------

TEST(PendingMessageBox, ShowsTheTextUnchangedInABoxOfTheKind) {
    struct {
        TMsgDlgType Kind;
        QMessageBox::Icon Icon;
    } const Cases[] = {{TMsgDlgType::mtError, QMessageBox::Critical},
                       {TMsgDlgType::mtInformation, QMessageBox::Information},
                       {TMsgDlgType::mtConfirmation, QMessageBox::Question},
                       {TMsgDlgType::mtWarning, QMessageBox::Warning},
                       {TMsgDlgType::mtCustom, QMessageBox::NoIcon}};
    InstallWindowServices("Ежедневник");
    for (const auto& C : Cases) {
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        QString Text;
        int Buttons = 0;
        OnNextModal([&](QWidget* W) {
            auto* Box = qobject_cast<QMessageBox*>(W);
            ASSERT_NE(Box, nullptr);
            Icon = Box->icon();
            Text = Box->text();
            Buttons = static_cast<int>(Box->buttons().size());
            Box->button(QMessageBox::Ok)->click();
        });
        MessageTable[58] = "Мало памяти.$Работа завершается.";
        PendingMessage = 58;
        ShowPendingMessage(C.Kind);
        EXPECT_EQ(Icon, C.Icon) << int(C.Kind);
        EXPECT_EQ(Text, QStringLiteral("Мало памяти.$Работа завершается."));
        EXPECT_EQ(Buttons, 1);
        EXPECT_EQ(PendingMessage, 0);
    }
}

// --- options ----------------------------------------------------------------

TEST(Options, IntervalTextsAcceptOnlyDigitsUpTo2147483647) {
    struct {
        std::string Text;
        std::optional<int32_t> Value;
    } const Cases[] = {
        {"30", 30},
        {"0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"2147483648", {}},
        {"99999999999", {}},
        {"", {}},
        {" 30", {}},
        {"30 ", {}},
        {"-5", {}},
        {"+5", {}},
        {"abc", {}},
        {"1A", {}},
        {std::string(255, '0') + "x", {}},
        {std::string(300, '0'), 0},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(IntervalFromText(C.Text), C.Value) << '"' << C.Text << '"';
}

class OptionsDialogTest : public Planner {
protected:
    void SetUp() override {
        Planner::SetUp();
        Jobs[0] = {"Дело", 0, 2012, 3, 6, 9, 0};
        Holy[0] = {"Иван", 1980, 3, 6};
        WriteData();
        WriteIni(Ini);
        Restart();
    }

    static constexpr const char* Ini =
        "INTERVALH=20\r\nINTERVALJ=10\r\nFLASHH=TRUE\r\nVISIBLEJ=TRUE\r\n";

    // A new planner on the files, its options dialog made.
    void Restart() {
        Start();
        ASSERT_NE(MainWindow, nullptr);
        OptionsDialog = MainWindow->OptionsDialog();
    }

    // Opens the dialog through "Опции" and runs Script while it is shown.
    void WithDialog(std::function<void()> Script) {
        bool Ran = false;
        OnNextModal([&](QWidget* W) {
            Ran = W == OptionsDialog;
            Script();
            if (OptionsDialog->isVisible())
                OptionsDialog->Cancel();
        });
        MainWindow->OpenOptions();
        EXPECT_TRUE(Ran);
    }

    // Clicks Ok; a message dialog it opens is closed and its caption kept.
    QString ClickOk() {
        QString Caption;
        OnNextModal([&](QWidget* W) {
            Caption = W->windowTitle();
            W->close();
        });
        OptionsDialog->Ok();
        OnNextModal({}); // no dialog came up
        return Caption;
    }

    TOptionsDialog* OptionsDialog = nullptr;
};

// Six rows, each a caption strip on the left that labels the box on its
// right, then the two buttons; the tab order runs from Ok down the boxes.
TEST_F(OptionsDialogTest, EachCaptionLabelsTheBoxOnItsRow) {
    TOptionsDialog* D = OptionsDialog;
    EXPECT_EQ(D->windowTitle(), QStringLiteral("Опции"));
    EXPECT_EQ(D->size(), QSize(371, 238));
    EXPECT_EQ(D->palette().color(QPalette::Window), QColor(181, 183, 164));
    // The boxes' columns; each box stands at the top of its row.
    const QRect Edit(265, 0, 80, 21), Check(293, 0, 18, 17);
    struct {
        int Top;
        const char* Caption;
        QWidget* Box;
        QRect Column;
    } const Rows[] = {
        {8, "Интервал проверки дня рождения", D->BirthdayDaysEdit, Edit},
        {37, "Интервал проверки дел", D->TaskDaysEdit, Edit},
        {67, "Анимация картинки дней рождения", D->FlashBirthdayBox, Check},
        {97, "Анимация картинки дел", D->FlashTaskBox, Check},
        {127, "Отображать картинку дней рождения", D->ShowBirthdayWindowBox, Check},
        {157, "Отображать картинку дел", D->ShowTaskWindowBox, Check},
    };
    std::map<std::string, QRect> Strips;
    for (const TCaptionStrip* Strip : D->findChildren<TCaptionStrip*>())
        Strips[Strip->Caption()] = Strip->geometry();
    EXPECT_EQ(Strips.size(), std::size(Rows));
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Caption);
        EXPECT_EQ(Strips[R.Caption], QRect(24, R.Top, 232, 24));
        EXPECT_EQ(R.Box->geometry(), R.Column.translated(0, R.Top));
    }
    EXPECT_EQ(D->OkButton->geometry(), QRect(128, 200, 104, 24));
    EXPECT_EQ(D->CancelButton->geometry(), QRect(241, 200, 104, 24));
    EXPECT_EQ(D->OkButton->Text(), "Ok");
    EXPECT_EQ(D->CancelButton->Text(), "Cancel");
    TGradientButton Styled;
    ApplyFramedGreyStyle(&Styled);
    EXPECT_EQ(D->OkButton->ParamLeave(), Styled.ParamLeave());
    EXPECT_EQ(D->CancelButton->ParamLeave(), Styled.ParamLeave());

    std::vector<QWidget*> Tabs = {D->OkButton};
    for (QWidget* W = D->OkButton->nextInFocusChain(); W != D->OkButton && Tabs.size() < 20;
         W = W->nextInFocusChain())
        if ((W->focusPolicy() & Qt::TabFocus) != 0)
            Tabs.push_back(W);
    const std::vector<QWidget*> Order = {
        D->OkButton,         D->CancelButton, D->BirthdayDaysEdit,      D->TaskDaysEdit,
        D->FlashBirthdayBox, D->FlashTaskBox, D->ShowBirthdayWindowBox, D->ShowTaskWindowBox};
    EXPECT_EQ(Tabs, Order);
}

TEST_F(OptionsDialogTest, OpensFilledFromTheSettingsWithFocusOnTheFirstField) {
    WithDialog([&] {
        EXPECT_EQ(OptionsDialog->BirthdayDaysEdit->text(), QStringLiteral("20"));
        EXPECT_EQ(OptionsDialog->TaskDaysEdit->text(), QStringLiteral("10"));
        EXPECT_TRUE(OptionsDialog->FlashBirthdayBox->isChecked());
        EXPECT_FALSE(OptionsDialog->FlashTaskBox->isChecked());
        EXPECT_FALSE(OptionsDialog->ShowBirthdayWindowBox->isChecked());
        EXPECT_TRUE(OptionsDialog->ShowTaskWindowBox->isChecked());
        EXPECT_EQ(OptionsDialog->focusWidget(), OptionsDialog->BirthdayDaysEdit);
    });
}

TEST_F(OptionsDialogTest, OkStoresSavesChecksAndSetsThePictureWindows) {
    MainWindow->TaskPictureWindow->show();
    WithDialog([&] {
        OptionsDialog->BirthdayDaysEdit->setText("30");
        OptionsDialog->TaskDaysEdit->setText("7");
        for (QCheckBox* C :
             {OptionsDialog->FlashBirthdayBox, OptionsDialog->FlashTaskBox,
              OptionsDialog->ShowBirthdayWindowBox, OptionsDialog->ShowTaskWindowBox})
            C->setChecked(false);
        OptionsDialog->ShowBirthdayWindowBox->setChecked(true);
        EXPECT_TRUE(ClickOk().isEmpty());
        EXPECT_FALSE(OptionsDialog->isVisible());
    });
    EXPECT_TRUE(MainWindow->Data().EditMode);
    EXPECT_EQ(Settings().IntervalH, 30);
    EXPECT_EQ(Settings().IntervalJ, 7);
    EXPECT_EQ(ReadAll(Dir / "Tempra_121207.ini"),
              "INTERVALH=30\r\nINTERVALJ=7\r\nFLASHH=FALSE\r\nFLASHJ=FALSE\r\nVISIBLEH=TRUE\r\n"
              "VISIBLEJ=FALSE\r\n");
    EXPECT_TRUE(
        MainWindow->BirthdayPictureWindow->isVisible()); // a birthday is due and it is switched on
    EXPECT_FALSE(MainWindow->TaskPictureWindow->isVisible()); // switched off
    EXPECT_EQ(Ended, 0);
}

TEST_F(OptionsDialogTest, OkWithIntervalZeroLeavesOnlyTheHeadingAndStaysOpen) {
    WithDialog([&] {
        OptionsDialog->BirthdayDaysEdit->setText("0");
        OptionsDialog->TaskDaysEdit->setText("0");
        OptionsDialog->ShowBirthdayWindowBox->setChecked(true);
        ClickOk();
    });
    EXPECT_EQ(Ended, 0); // edit mode is on now
    EXPECT_EQ(MainWindow->LastCheck().BirthdayHeading, "Пока ничего ...");
    EXPECT_EQ(MainWindow->LastCheck().TaskHeading, "Дел никаких нет!");
    EXPECT_FALSE(MainWindow->BirthdayPictureWindow->isVisible());
}

TEST_F(OptionsDialogTest, ABadIntervalIsRefusedWith206AndKeepsTheDialogOpen) {
    const auto IniBefore = ReadAll(Dir / "Tempra_121207.ini");
    struct {
        const char* Edit1;
        const char* Edit2;
        int32_t IntervalH;
    } const Cases[] = {
        {" 30", "7", 20},        {"", "7", 20},   {"-5", "7", 20},
        {"2147483648", "7", 20}, {"25", "x", 25}, // the first interval has been taken
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string(C.Edit1) + " / " + C.Edit2);
        // Each case on a planner as it starts: IntervalH 20, IntervalJ 10,
        // not in edit mode.
        ASSERT_NO_FATAL_FAILURE(Restart());
        WithDialog([&] {
            OptionsDialog->BirthdayDaysEdit->setText(C.Edit1);
            OptionsDialog->TaskDaysEdit->setText(C.Edit2);
            OptionsDialog->FlashTaskBox->setChecked(true);
            OptionsDialog->ShowTaskWindowBox->setChecked(false);
            const QString Caption = ClickOk();
            EXPECT_TRUE(Caption.contains("206")) << Caption.toStdString();
            EXPECT_TRUE(OptionsDialog->isVisible());
            EXPECT_EQ(PendingMessage, 0);
        });
        // Steps before the refusal hold; nothing was saved or checked.
        EXPECT_TRUE(MainWindow->Data().EditMode);
        EXPECT_TRUE(Settings().FlashJ);
        EXPECT_FALSE(Settings().VisibleJ);
        EXPECT_EQ(Settings().IntervalH, C.IntervalH);
        EXPECT_EQ(Settings().IntervalJ, 10);
        EXPECT_EQ(ReadAll(Dir / "Tempra_121207.ini"), IniBefore);
    }
}

// Each row alone changed from the settings the planner read: the dialog
// shows that value in that row's field, and Ok stores it into the window's
// settings and their file.
TEST_F(OptionsDialogTest, EveryRowLoadsFromASettingsValueAndOkStoresIt) {
    const auto FieldsOf = [](const TOptionsDialog* D) {
        TSettings S;
        S.IntervalH = D->BirthdayDaysEdit->text().toInt();
        S.IntervalJ = D->TaskDaysEdit->text().toInt();
        S.FlashH = D->FlashBirthdayBox->isChecked();
        S.FlashJ = D->FlashTaskBox->isChecked();
        S.VisibleH = D->ShowBirthdayWindowBox->isChecked();
        S.VisibleJ = D->ShowTaskWindowBox->isChecked();
        return S;
    };
    struct {
        const char* Row;
        std::function<void(TSettings&)> Change;
    } const Cases[] = {
        {"IntervalH", [](TSettings& S) { S.IntervalH = 2147483647; }},
        {"IntervalJ", [](TSettings& S) { S.IntervalJ = 0; }},
        {"FlashH", [](TSettings& S) { S.FlashH = false; }},
        {"FlashJ", [](TSettings& S) { S.FlashJ = true; }},
        {"VisibleH", [](TSettings& S) { S.VisibleH = true; }},
        {"VisibleJ", [](TSettings& S) { S.VisibleJ = false; }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Row);
        WriteIni(Ini); // the case before saved over it
        ASSERT_NO_FATAL_FAILURE(Restart());
        const TSettings Read = Settings();
        TSettings Wanted = Read;
        C.Change(Wanted);
        ASSERT_NE(Wanted, Read);
        OptionsDialog->Load(Read);
        EXPECT_EQ(FieldsOf(OptionsDialog), Read);
        OptionsDialog->Load(Wanted);
        EXPECT_EQ(FieldsOf(OptionsDialog), Wanted);
        EXPECT_EQ(Settings(), Read); // only Ok takes the fields
        EXPECT_TRUE(ClickOk().isEmpty());
        EXPECT_EQ(Settings(), Wanted);
        EXPECT_EQ(ReadAll(Dir / "Tempra_121207.ini"), IniImage(Wanted));
    }
}

TEST_F(OptionsDialogTest, CancelChangesNothing) {
    WithDialog([&] {
        OptionsDialog->BirthdayDaysEdit->setText("3");
        OptionsDialog->FlashBirthdayBox->setChecked(false);
        OptionsDialog->Cancel();
        EXPECT_FALSE(OptionsDialog->isVisible());
    });
    EXPECT_EQ(Settings().IntervalH, 20);
    EXPECT_TRUE(Settings().FlashH);
    EXPECT_FALSE(MainWindow->Data().EditMode);
    // The next opening shows the settings again, not what was typed.
    WithDialog([&] { EXPECT_EQ(OptionsDialog->BirthdayDaysEdit->text(), QStringLiteral("20")); });
}

TEST_F(OptionsDialogTest, AFailedSaveIsShownAndTheSettingsHoldForTheRun) {
    fs::remove(Dir / "Tempra_121207.ini");
    fs::create_directory(Dir / "Tempra_121207.ini");
    WithDialog([&] {
        OptionsDialog->BirthdayDaysEdit->setText("5");
        OptionsDialog->TaskDaysEdit->setText("6");
        ClickOk();
        EXPECT_FALSE(OptionsDialog->isVisible());
    });
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_NE(Shown[0].Text.find((Dir / "Tempra_121207.ini").string()), std::string::npos);
    EXPECT_EQ(Settings().IntervalH, 5);
    EXPECT_EQ(Settings().IntervalJ, 6);
    EXPECT_EQ(Ended, 0);
}

} // namespace
