// The main window, its start-up and timers, the row drawing, the picture
// windows and the options dialog, in one offscreen process. EndPlanner is
// replaced by a hook that counts, so the test process keeps running.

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
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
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
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TPlannerFolderTest::SetUp());
        TaskPictureFrame = 0;
    }

    void TearDown() override {
        delete OptionsDialog;
        OptionsDialog = nullptr;
        delete MainWindow;
        TPlannerFolderTest::TearDown();
    }

    std::string Exe() const { return (Dir / "Tempra").string(); }

    void WriteIni(const std::string& Text) { WriteAll(Dir / "Tempra_121207.ini", Text); }

    void WriteTestPictures(const fs::path& Where) {
        ASSERT_TRUE(Solid(24, 24, HeartColour)
                        .save(QString::fromStdString((Where / "heart24.bmp").string()), "BMP"));
        ASSERT_TRUE(Solid(24, 24, CookieColour)
                        .save(QString::fromStdString((Where / "cookie24.bmp").string()), "BMP"));
        ASSERT_TRUE(Solid(16, 16, RepeatColour)
                        .save(QString::fromStdString((Where / "repeate.bmp").string()), "BMP"));
    }

    void Start(const std::vector<std::string>& Params = {}) {
        MainWindow = new TMainWindow;
        MainWindow->StartUp(Exe(), Params);
    }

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

    // Tab order: "Выход", the two scroll bars, then the buttons from the list
    // buttons to "Справка".
    std::vector<QWidget*> Chain;
    QWidget* W = MainWindow->ExitButton;
    for (int I = 0; I < 7; ++I) {
        Chain.push_back(W);
        do
            W = W->nextInFocusChain();
        while (!(W->focusPolicy() & Qt::TabFocus));
    }
    const std::vector<QWidget*> Expected = {
        MainWindow->ExitButton,         MainWindow->BirthdayScrollBar, MainWindow->TaskScrollBar,
        MainWindow->BirthdayListButton, MainWindow->TaskListButton,    MainWindow->OptionsButton,
        MainWindow->HelpButton};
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
    for (QWidget* Picture : {static_cast<QWidget*>(MainWindow->findChild<TBirthdayPictureWindow*>()),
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
    const auto& Rows = LastCheck.BirthdayRows;
    ASSERT_EQ(Rows.size(), 2u);
    ASSERT_EQ(LastCheck.TaskRows.size(), 1u);
    EXPECT_EQ(Rows[0].Name, "Пётр");
    EXPECT_EQ(Rows[1].Name, "Иван");
    EXPECT_EQ(Rows[1].Rest, "Завтра !");
    EXPECT_EQ(Rows[1].Glyph, "Heart");
    EXPECT_EQ(LastCheck.TaskRows[0].Rest, "Сегодня !!!");
    EXPECT_EQ(IntervalJ, 7);
    EXPECT_EQ(LastCheck.BirthdayHeading, "До дня рождения осталось ...");

    // Birthday rows take 12 only where the sample text is wide.
    TCanvas Nine;
    Nine.Font.SetSize(9);
    const int FS = Nine.TextWidth(QStringLiteral("Образец ширины для шрифта")) > 320 ? 12 : 14;
    EXPECT_EQ(Rows[1].FontSizeName, FS);
    EXPECT_EQ(Rows[1].FontSizeAge, FS);
    EXPECT_EQ(LastCheck.TaskRows[0].FontSizeDate, 9);
    EXPECT_EQ(LastCheck.TaskRows[0].FontColorDate, clPurple);
    EXPECT_EQ(BirthdayHeadingSize, 18);
    EXPECT_EQ(TaskHeadingSize, 14);
    EXPECT_EQ(MessageBoxPictureSet, TMessageBoxPictureSet::Vista);
}

TEST_F(Planner, NothingDueEndsSilentlyWithoutWriting) {
    Holy[0] = {"Иван", 1980, 12, 6};
    WriteData();
    WriteIni("INTERVALH=30\r\nINTERVALJ=30\r\n");
    const auto Before = FolderSnapshot(Dir);
    Start();
    EXPECT_EQ(Ended, 1);
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(BirthdayPane, nullptr); // the pictures were freed
    EXPECT_EQ(FolderSnapshot(Dir), Before);
}

TEST_F(Planner, EditParameterKeepsTheWindowWithOnlyTheHeadings) {
    WriteData();
    WriteIni("INTERVALH=30\r\nINTERVALJ=30\r\n");
    Start({"Edit"});
    EXPECT_EQ(Ended, 0);
    EXPECT_TRUE(EditMode);
    EXPECT_EQ(LastCheck.BirthdayHeading, "Пока ничего ...");
    EXPECT_EQ(LastCheck.TaskHeading, "Дел никаких нет!");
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
    EXPECT_EQ(IntervalH, 30);
    EXPECT_FALSE(VisibleH);
    ASSERT_FALSE(LastCheck.BirthdayRows.empty());
    EXPECT_EQ(LastCheck.BirthdayRows[0].Name, "Иван");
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
        // The check never ran.
        EXPECT_EQ(MainWindow->DateStrip->Caption(), " ");
        EXPECT_EQ(FolderSnapshot(Dir), Before);
        delete MainWindow;
        fs::remove_all(Dir / "HolyDay.Dat");
    }
}

TEST_F(Planner, SmallPicturesComeFromTheCurrentFolderThenTheProgramsThenBuiltIn) {
    StartWithBirthday();
    const QImage BuiltIn(":/planner/heart24.bmp");
    ASSERT_FALSE(BuiltIn.isNull());
    EXPECT_EQ(HeartPicture->convertToFormat(QImage::Format_RGB32),
              BuiltIn.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(RepeatPicture->size(), QSize(16, 16));
    delete MainWindow;

    WriteTestPictures(Dir); // the program's folder
    Start();
    EXPECT_EQ(Pixel(*HeartPicture, 5, 5), HeartColour);
    EXPECT_EQ(Pixel(*RepeatPicture, 5, 5), RepeatColour);
    delete MainWindow;

    // A damaged picture in the current folder is passed over.
    WriteTestPictures(fs::current_path());
    WriteAll(fs::current_path() / "cookie24.bmp", "BM not a picture");
    ASSERT_TRUE(
        Solid(24, 24, Qt::red)
            .save(QString::fromStdString((fs::current_path() / "heart24.bmp").string()), "BMP"));
    Start();
    EXPECT_EQ(Ended, 0);
    EXPECT_EQ(Pixel(*HeartPicture, 5, 5), QColor(Qt::red));
    EXPECT_EQ(Pixel(*CookiePicture, 5, 5), CookieColour);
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
    const QImage& I = BirthdayPane->Image;
    const int Row = TextHeightAt(LastCheck.BirthdayRows.at(0).FontSizeAge);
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
    const QImage& I = TaskPane->Image;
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
              BirthdayPane->Image.copy(0, 300, 537, 97));
    EXPECT_EQ(MainWindow->TaskPaneView->grab().toImage().convertToFormat(QImage::Format_RGB32),
              TaskPane->Image.copy(0, 900, 537, 97));
    MainWindow->TaskScrollBar->setValue(40);
    EXPECT_EQ(MainWindow->TaskPaneView->grab().toImage().convertToFormat(QImage::Format_RGB32),
              TaskPane->Image.copy(0, 40, 537, 97));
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
    ASSERT_TRUE(QTest::qWaitFor([] { return MainWindow->FollowTimer->isActive(); }, 5000));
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
    StartWithBirthday();
    VisibleH = true;
    TBirthdayPictureWindow* Birthday = MainWindow->BirthdayPictureWindow;
    TTaskPictureWindow* Task = MainWindow->TaskPictureWindow;
    // Shown first: the picture windows are its tool windows.
    MainWindow->show();
    MainWindow->move(10, 20);
    const auto Beside = [](int Down) {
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
    EXPECT_FALSE(F.CakeImage->pixmap().isNull());
    EXPECT_FALSE(F.HeartImage->pixmap().isNull());
    EXPECT_EQ(F.CakeImage->geometry(), QRect(0, 0, 131, 130));
    FlashH = false;
    F.Animate();
    EXPECT_TRUE(F.CakeImage->isVisibleTo(&F));
    EXPECT_FALSE(F.HeartImage->isVisibleTo(&F));
    FlashH = true;
    F.Animate();
    EXPECT_FALSE(F.CakeImage->isVisibleTo(&F));
    EXPECT_TRUE(F.HeartImage->isVisibleTo(&F));
    F.Animate();
    EXPECT_TRUE(F.CakeImage->isVisibleTo(&F));
    FlashH = false;
}

TEST(PictureWindows, TaskWindowCyclesGearPhoneEnvelopeHammer) {
    TaskPictureFrame = 0;
    TTaskPictureWindow F;
    auto Visible = [&F] {
        return std::vector<bool>{F.HammerImage->isVisibleTo(&F), F.GearImage->isVisibleTo(&F),
                                 F.PhoneImage->isVisibleTo(&F), F.EnvelopeImage->isVisibleTo(&F)};
    };
    // Still: hammer, telephone and envelope at once, the envelope on top.
    FlashJ = false;
    F.Animate();
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(F.childAt(60, 60), F.EnvelopeImage);
    FlashJ = true;
    const std::vector<bool> Order[] = {{false, true, false, false},
                                       {false, false, true, false},
                                       {false, false, false, true},
                                       {true, false, false, false},
                                       {false, true, false, false}};
    for (const auto& O : Order) {
        F.Animate();
        EXPECT_EQ(Visible(), O);
    }
    // Switched off, the last picture stays and TaskPictureFrame keeps its value.
    FlashJ = false;
    F.Animate();
    EXPECT_EQ(TaskPictureFrame, 1);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, true, false, false}));
    FlashJ = true;
    F.Animate();
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, true, false}));
    FlashJ = false;
    TaskPictureFrame = 0;
}

// --- leaving ----------------------------------------------------------------

TEST_F(Planner, ExitSavesTheSettingsAndTheCloseBoxDoesNot) {
    StartWithBirthday();
    fs::remove(Dir / "Tempra_121207.ini");
    MainWindow->show();
    MainWindow->close();
    EXPECT_EQ(Ended, 1);
    EXPECT_FALSE(fs::exists(Dir / "Tempra_121207.ini"));
    delete MainWindow;

    StartWithBirthday();
    IntervalJ = 12;
    FlashH = true;
    emit MainWindow->ExitButton->clicked();
    EXPECT_EQ(Ended, 2);
    EXPECT_EQ(ReadAll(Dir / "Tempra_121207.ini"),
              "INTERVALH=30\r\nINTERVALJ=12\r\nFLASHH=TRUE\r\nFLASHJ=FALSE\r\nVISIBLEH=FALSE\r\n"
              "VISIBLEJ=FALSE\r\n");
    FlashH = false;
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
// first paint: each is made when first opened, once, and a list or the
// options dialog goes with the main window.
TEST_F(Planner, TheOtherWindowsAreMadeOnFirstUseAndThenKept) {
    StartWithBirthday();
    ASSERT_EQ(Ended, 0);
    EXPECT_EQ(BirthdayList, nullptr);
    EXPECT_EQ(TaskList, nullptr);
    EXPECT_EQ(OptionsDialog, nullptr);
    EXPECT_EQ(HelpWindow, nullptr);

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
    struct {
        const char* Case;
        std::function<void()> Open;
        std::function<QWidget*()> Window;
    } const Cases[] = {
        {"birthday list button", [] { emit MainWindow->BirthdayListButton->clicked(); },
         [] { return BirthdayList; }},
        {"birthday caption",
         [] { emit MainWindow->BirthdayCaption->mouseDown(Qt::RightButton, {}, 1, 1); },
         [] { return BirthdayList; }},
        {"task list button", [] { emit MainWindow->TaskListButton->clicked(); },
         [] { return TaskList; }},
        {"task caption", [] { emit MainWindow->TaskCaption->mouseDown(Qt::LeftButton, {}, 1, 1); },
         [] { return TaskList; }},
        {"options button", [] { emit MainWindow->OptionsButton->clicked(); },
         [] { return OptionsDialog; }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Case);
        QWidget* Window = Opened(C.Open);
        ASSERT_NE(Window, nullptr);
        EXPECT_EQ(Window, C.Window());
        EXPECT_EQ(Window->parent(), MainWindow);
        // Opened again, it is the same window.
        EXPECT_EQ(Opened(C.Open), Window);
    }
    EXPECT_EQ(Ended, 0);

    // Without an index the help warns and shows nothing, but it exists now.
    Shown.clear();
    MainWindow->OpenHelp();
    EXPECT_NE(HelpWindow, nullptr);
    EXPECT_EQ(Shown.size(), 1u);
    FreeHelpWindow();

    // The windows that went with the main window are not pointed at any more.
    delete MainWindow;
    EXPECT_EQ(BirthdayList, nullptr);
    EXPECT_EQ(TaskList, nullptr);
    EXPECT_EQ(OptionsDialog, nullptr);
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
        WriteIni("INTERVALH=20\r\nINTERVALJ=10\r\nFLASHH=TRUE\r\nVISIBLEJ=TRUE\r\n");
        Start();
        OptionsDialog = new TOptionsDialog;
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

TEST_F(OptionsDialogTest, OpensFilledFromTheSettingsWithFocusOnTheLastSwitch) {
    WithDialog([&] {
        EXPECT_EQ(OptionsDialog->BirthdayDaysEdit->text(), QStringLiteral("20"));
        EXPECT_EQ(OptionsDialog->TaskDaysEdit->text(), QStringLiteral("10"));
        EXPECT_TRUE(OptionsDialog->FlashBirthdayBox->isChecked());
        EXPECT_FALSE(OptionsDialog->FlashTaskBox->isChecked());
        EXPECT_FALSE(OptionsDialog->ShowBirthdayWindowBox->isChecked());
        EXPECT_TRUE(OptionsDialog->ShowTaskWindowBox->isChecked());
        EXPECT_EQ(OptionsDialog->focusWidget(), OptionsDialog->ShowTaskWindowBox);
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
    EXPECT_TRUE(EditMode);
    EXPECT_EQ(IntervalH, 30);
    EXPECT_EQ(IntervalJ, 7);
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
    EXPECT_EQ(LastCheck.BirthdayHeading, "Пока ничего ...");
    EXPECT_EQ(LastCheck.TaskHeading, "Дел никаких нет!");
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
        IntervalH = 20;
        IntervalJ = 10;
        EditMode = false;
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
        EXPECT_TRUE(EditMode);
        EXPECT_TRUE(FlashJ);
        EXPECT_FALSE(VisibleJ);
        EXPECT_EQ(IntervalH, C.IntervalH);
        EXPECT_EQ(IntervalJ, 10);
        EXPECT_EQ(ReadAll(Dir / "Tempra_121207.ini"), IniBefore);
    }
}

TEST_F(OptionsDialogTest, CancelChangesNothing) {
    WithDialog([&] {
        OptionsDialog->BirthdayDaysEdit->setText("3");
        OptionsDialog->FlashBirthdayBox->setChecked(false);
        OptionsDialog->Cancel();
        EXPECT_FALSE(OptionsDialog->isVisible());
    });
    EXPECT_EQ(IntervalH, 20);
    EXPECT_TRUE(FlashH);
    EXPECT_FALSE(EditMode);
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
    EXPECT_EQ(IntervalH, 5);
    EXPECT_EQ(IntervalJ, 6);
    EXPECT_EQ(Ended, 0);
}

} // namespace
