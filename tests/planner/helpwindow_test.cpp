/*
 * Tests the help window against indexes written into a temporary folder. SetUp writes the topic
 * files, and Create writes an index and builds a fresh window while recording any warning box its
 * constructor shows. The tests cover the built layout, listing order, the title frame for wide
 * titles, opening by mouse, frame and keyboard, own-style topics that widen and re-centre the
 * window, ShowTopic's picture choice, and warnings for missing or unreadable files. Mouse moves
 * are sent as synthetic events, so hover handling runs without the real pointer.
 */
#include "core/helpindex.h"
#include "planner/helptitleframe.h"
#include "planner/helpwindow.h"
#include "tests/planner/helpwindow_fixture.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// In the list font this title is wider than the 192-pixel list (the hover test asserts it), so
// hovering its row brings up the title frame.
const char LongTitle[] = "Очень длинное название раздела справки, которое не помещается в список";

// Listed in the order 0, 1, 3, 5, 6, 8, 9; entry 7 is not listed.
const std::vector<std::string> FixtureIndex = {
    "[3]<Третий раздел>(three.txt){1}",
    "[0]<Начало>(start.txt){1}",
    std::string("[1]<") + LongTitle + ">(long.txt){1}",
    "[7]<Скрытый раздел>(hidden.txt){0}",
    "[5]<Свой стиль>(own.txt){1}!1000?#DejaVu Sans Mono$&255*%10^@0|~true`",
    "[6]<Широкий>(wide.txt){1}!3000?#DejaVu Serif$&16711680*%14^@2|~TRUE`",
    "[8]<Узкий свой>(narrow.txt){1}!730?#DejaVu Sans$&128*%9^@1|~TRUE`",
    "[9]<Без файла>(nofile.txt){1}",
};

// Each test gets its own THelpFolder. nofile.txt is never written, so entry 9 is listed but has no
// topic file.
class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Folder.WriteTopic("start.txt", "Начало: первая строка\r\nвторая строка\r\n");
        Folder.WriteTopic("three.txt", "Третий раздел");
        Folder.WriteTopic("long.txt", "Длинный раздел");
        Folder.WriteTopic("hidden.txt", "Скрытый раздел");
        Folder.WriteTopic("own.txt", "Свой стиль");
        Folder.WriteTopic("wide.txt", "Широкий");
        Folder.WriteTopic("narrow.txt", "Узкий");
    }
    // Reset also runs inside each Create, so one test can build several windows in turn; this
    // final call deletes the last one.
    void TearDown() override { Reset(); }

    void Reset() {
        delete HelpWindow;
        HelpWindow = nullptr;
    }

    // A new window on the given index, answering any warning.
    void Create(const std::vector<std::string>& Index) {
        // The index is written before the window is built because the constructor reads it; a
        // missing index makes the constructor warn.
        Folder.WriteIndex(Index);
        // The recorder lives only through construction, so Warnings holds only the boxes the
        // constructor itself showed.
        TMessageRecorder Answerer;
        Reset();
        HelpWindow = new THelpWindow(Folder.Paths());
        Warnings = Answerer.Texts();
        ASSERT_NE(HelpWindow->TitleFrame, nullptr);
    }
    // Waits until the window is exposed so item rectangles, mapToGlobal and hover checks see a
    // mapped, laid-out window.
    void ShowExposed() {
        HelpWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(HelpWindow));
    }

    // Centre of a list row in viewport coordinates, which is what MoveOver and ClickAt expect.
    QPoint LinePoint(int Row) const {
        return HelpWindow->TopicList->visualItemRect(HelpWindow->TopicList->item(Row)).center();
    }
    // The global position is taken from W itself, so the event is consistent without moving the
    // real pointer.
    static void MoveOver(QWidget* W, QPoint P) {
        QMouseEvent E(QEvent::MouseMove, QPointF(P), QPointF(W->mapToGlobal(P)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(W, &E);
    }
    // The window's selection (SelItem) follows hover, so the pointer is moved first; a click below
    // the last line then finds SelItem at -1 and opens nothing.
    void ClickAt(QPoint P) const {
        QWidget* V = HelpWindow->TopicList->viewport();
        MoveOver(V, P);
        QTest::mouseClick(V, Qt::LeftButton, Qt::NoModifier, P);
    }
    QString Text() const { return HelpWindow->TopicText->toPlainText(); }

    THelpFolder Folder;
    THelpWindow* HelpWindow = nullptr;
    std::vector<std::string> Warnings;
};

TEST_F(HelpWindowTest, IsBuiltAsDesignedAndStaysHidden) {
    Create(FixtureIndex);
    EXPECT_TRUE(Warnings.empty());
    EXPECT_FALSE(HelpWindow->isVisible());
    EXPECT_EQ(HelpWindow->size(), QSize(692, 533));
    EXPECT_EQ(HelpWindow->windowTitle(), "Tempra_121207");
    // The design's lilac background, painted because autoFillBackground is on.
    EXPECT_EQ(HelpWindow->palette().color(QPalette::Window), QColor(0xD1, 0xD0, 0xF4));
    EXPECT_TRUE(HelpWindow->autoFillBackground());

    struct TCase {
        QWidget* W;
        QRect R;
    };
    const TCase Cases[] = {
        {HelpWindow->ListFrame, {8, 16, 208, 272}},
        {HelpWindow->TopicText, {232, 24, 441, 442}},
        {HelpWindow->TextFrame, {224, 16, 458, 458}},
        {HelpWindow->TeamPicture, {16, 320, 88, 146}},
        {HelpWindow->TeamPictureFrame, {8, 312, 106, 162}},
        {HelpWindow->ProjectPicture, {18, 324, 194, 136}},
        {HelpWindow->ProjectPictureFrame, {8, 312, 210, 162}},
        {HelpWindow->StatusBar, {0, 510, 692, 23}},
    };
    // On failure the object name tells which control is out of place.
    for (const TCase& C : Cases)
        EXPECT_EQ(C.W->geometry(), C.R) << C.W->objectName().toStdString();
    // Seven listed topics: 14 x 8.
    EXPECT_EQ(HelpWindow->TopicList->geometry(), QRect(16, 24, 192, 112));

    // Every control is found by its name.
    for (const char* Name :
         {"TopicList", "TextFrame", "ListFrame", "TeamPictureFrame", "ProjectPictureFrame",
          "TopicText", "TeamPicture", "ProjectPicture", "StatusBar", "CloseButton"})
        EXPECT_NE(HelpWindow->findChild<QWidget*>(Name), nullptr) << Name;

    const QFont ListFont = HelpWindow->TopicList->font();
    EXPECT_EQ(ListFont.family(), "Arial");
    EXPECT_EQ(ListFont.pixelSize(), 11);
    EXPECT_EQ(HelpWindow->TopicList->palette().color(QPalette::Text), QColor(Qt::black));
    // Rows are 14 pixels high; every list height below is a multiple of this.
    EXPECT_EQ(HelpWindow->TopicList->sizeHintForRow(0), 14);

    const QFont TextFont = HelpWindow->TopicText->font();
    EXPECT_EQ(TextFont.family(), "Arial");
    EXPECT_EQ(TextFont.pixelSize(), 16);
    EXPECT_TRUE(TextFont.bold());
    // Dark green, matching the default FontColor 0x008000 read into Def below.
    EXPECT_EQ(HelpWindow->TopicText->palette().color(QPalette::Text), QColor(0, 0x80, 0));
    EXPECT_TRUE(HelpWindow->TopicText->isReadOnly());
    EXPECT_EQ(HelpWindow->TopicText->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Each paragraph of a topic file is one line: the text area wraps words.
    EXPECT_EQ(HelpWindow->TopicText->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    // The two pictures are loaded at their own sizes, which differ from the label sizes they sit
    // in.
    EXPECT_EQ(HelpWindow->TeamPicture->pixmap().size(), QSize(88, 150));
    EXPECT_EQ(HelpWindow->ProjectPicture->pixmap().size(), QSize(192, 135));

    // Tab order: TopicText, TopicList, the close button.
    std::vector<QWidget*> Order;
    // Walks the focus chain from TopicText and keeps only direct children that take tab focus; the
    // loop ends only once three are found.
    for (QWidget* W = HelpWindow->TopicText; Order.size() < 3; W = W->nextInFocusChain())
        if (W->parentWidget() == HelpWindow && W->focusPolicy() & Qt::TabFocus)
            Order.push_back(W);
    EXPECT_EQ(Order, std::vector<QWidget*>({HelpWindow->TopicText, HelpWindow->TopicList,
                                            HelpWindow->findChild<QWidget*>("CloseButton")}));

    // Def holds the default text style; size 12 goes with the 16-pixel font checked above.
    const TDefWin& Def = HelpWindow->Def();
    EXPECT_EQ(Def.FontName, "Arial");
    EXPECT_EQ(Def.FontZise, 12);
    EXPECT_EQ(Def.FontColor, 0x008000);
    EXPECT_EQ(Def.FontStyle, 1);

    // Panel 0 is width:height. Panel 1 is the colour in decimal, 0x008000 = 32768. Panels 2 and 3
    // are the font name and size.
    EXPECT_EQ(HelpWindow->StatusPanel(0), "692:533");
    EXPECT_EQ(HelpWindow->StatusPanel(1), "32768");
    EXPECT_EQ(HelpWindow->StatusPanel(2), "Arial");
    EXPECT_EQ(HelpWindow->StatusPanel(3), "12");
    // Five panels, each 100 pixels wide, laid side by side from x = 0.
    for (int I = 0; I < 5; ++I) {
        auto* P = HelpWindow->StatusBar->findChild<QLabel*>(QStringLiteral("Panel%1").arg(I));
        ASSERT_NE(P, nullptr);
        EXPECT_EQ(P->geometry(), QRect(I * 100, 0, 100, 23));
    }

    // The title frame is its own frameless, always-on-top window, hidden until a wide title is
    // hovered.
    EXPECT_FALSE(HelpWindow->TitleFrame->isVisible());
    EXPECT_EQ(HelpWindow->TitleFrame->size(), QSize(400, 19));
    EXPECT_EQ(HelpWindow->TitleFrame->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0x35));
    EXPECT_TRUE(HelpWindow->TitleFrame->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(HelpWindow->TitleFrame->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(HelpWindow->TitleFrame->TitleLabel->pos(), QPoint(8, 2));
    // The 400 by 18 border starts at (1, 1), inside the 400 by 19 frame.
    EXPECT_EQ(HelpWindow->TitleFrame->Border->geometry(), QRect(1, 1, 400, 18));
}

TEST_F(HelpWindowTest, ListsTopicsInIndexOrder) {
    Create(FixtureIndex);
    QStringList Lines;
    for (int I = 0; I < HelpWindow->TopicList->count(); ++I)
        Lines << HelpWindow->TopicList->item(I)->text();
    // The list follows entry numbers, not file order. three.txt's entry is written first but lists
    // third, and entry 7, marked {0}, is left out.
    EXPECT_EQ(Lines, QStringList({"Начало", LongTitle, "Третий раздел", "Свой стиль", "Широкий",
                                  "Узкий свой", "Без файла"}));
    // PosItem maps a list row to its entry number; only the seven rows shown are compared.
    const auto& Pos = HelpWindow->HelpIndex().PosItem;
    EXPECT_EQ(std::vector<int>(Pos.begin(), Pos.begin() + 7),
              std::vector<int>({0, 1, 3, 5, 6, 8, 9}));
}

TEST_F(HelpWindowTest, ListHeightFollowsTheNumberOfTopicsUpToTheFrame) {
    // For example, 17 topics give 14 × 18 = 252, which fits; 18 would give 266, which is cut to
    // the 254 cap.
    struct TCase {
        int Topics;
        int Height;
    };
    // 14 x (n + 1), at most ListFrame's 272 - 18.
    for (const TCase C : {TCase{0, 14}, {3, 56}, {17, 252}, {18, 254}, {30, 254}}) {
        std::vector<std::string> Index;
        for (int I = 0; I < C.Topics; ++I)
            Index.push_back("[" + std::to_string(I) + "]<Раздел " + std::to_string(I) +
                            ">(start.txt){1}");
        // An entry without the {1} mark is read but not listed, so the index keeps a line while
        // the list stays empty.
        if (Index.empty())
            Index.push_back("[0]<Не в списке>(start.txt)");
        Create(Index);
        EXPECT_EQ(HelpWindow->TopicList->count(), C.Topics);
        EXPECT_EQ(HelpWindow->TopicList->height(), C.Height) << C.Topics << " topics";
    }

    // A taller window gives the list more room: ListFrame is 472 high, so 31 lines fit.
    ShowExposed();
    // The loop left 30 topics, so the list wants 14 × 31 = 434; the taller ListFrame raises the
    // cap to 472 - 18 = 454, so the height is no longer cut.
    HelpWindow->resize(692, 733);
    // The relayout after a resize arrives through events, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([this] { return HelpWindow->TopicList->height() == 434; }, 1000));
    EXPECT_EQ(HelpWindow->ListFrame->height(), 472);
}

TEST_F(HelpWindowTest, ResizeMovesTheAnchoredControlsAndFillsTheStatusBar) {
    Create(FixtureIndex);
    ShowExposed();
    // The window grows 100 each way. Bottom-anchored controls move down 100 (pictures 320 to 420,
    // button 481 to 581), stretched ones grow 100 (TopicText 441 to 541), and the list keeps its
    // topic-based height.
    HelpWindow->resize(792, 633);
    // Panel 0 is refreshed on resize, so it signals that the relayout has run.
    ASSERT_TRUE(QTest::qWaitFor([this] { return HelpWindow->StatusPanel(0) == "792:633"; }, 1000));
    struct TCase {
        QWidget* W;
        QRect R;
    };
    const TCase Cases[] = {
        {HelpWindow->TopicList, {16, 24, 192, 112}},
        {HelpWindow->ListFrame, {8, 16, 208, 372}},
        {HelpWindow->TopicText, {232, 24, 541, 542}},
        {HelpWindow->TextFrame, {224, 16, 558, 558}},
        {HelpWindow->TeamPicture, {16, 420, 88, 146}},
        {HelpWindow->TeamPictureFrame, {8, 412, 106, 162}},
        {HelpWindow->ProjectPicture, {18, 424, 194, 136}},
        {HelpWindow->ProjectPictureFrame, {8, 412, 210, 162}},
        {HelpWindow->StatusBar, {0, 610, 792, 23}},
        {HelpWindow->findChild<QWidget*>("CloseButton"), {678, 581, 104, 24}},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(C.W->geometry(), C.R) << C.W->objectName().toStdString();

    // Back at the design size the geometry returns, and the colour, font and size panels are
    // unchanged by the resizes.
    HelpWindow->resize(692, 533);
    ASSERT_TRUE(QTest::qWaitFor([this] { return HelpWindow->StatusPanel(0) == "692:533"; }, 1000));
    EXPECT_EQ(HelpWindow->TopicText->geometry(), QRect(232, 24, 441, 442));
    EXPECT_EQ(HelpWindow->StatusPanel(1), "32768");
    EXPECT_EQ(HelpWindow->StatusPanel(2), "Arial");
    EXPECT_EQ(HelpWindow->StatusPanel(3), "12");
}

TEST_F(HelpWindowTest, HoveringSelectsTheLineAndShowsTheFrameOnlyForWideTitles) {
    Create(FixtureIndex);
    // The window is put at a known screen place before the frame, a separate top-level window, is
    // placed in screen coordinates.
    HelpWindow->move(40, 30);
    ShowExposed();
    QWidget* V = HelpWindow->TopicList->viewport();

    // Row 2's title fits, so hovering selects the row but shows no frame.
    MoveOver(V, LinePoint(2));
    EXPECT_EQ(HelpWindow->SelItem, 2);
    EXPECT_EQ(HelpWindow->TopicList->currentRow(), 2);
    EXPECT_FALSE(HelpWindow->TitleFrame->isVisible());

    // The long title does not fit the 192-pixel list.
    ASSERT_GT(QFontMetrics(HelpWindow->TopicList->font()).horizontalAdvance(LongTitle), 192);
    MoveOver(V, LinePoint(1));
    EXPECT_EQ(HelpWindow->SelItem, 1);
    EXPECT_EQ(HelpWindow->TopicList->currentRow(), 1);
    ASSERT_TRUE(HelpWindow->TitleFrame->isVisible());
    // The label pads the title with two spaces on each side; the frame is that text's advance plus
    // 15 wide and 19 high.
    const QString Shown = QStringLiteral("  ") + LongTitle + QStringLiteral("  ");
    EXPECT_EQ(HelpWindow->TitleFrame->TitleLabel->text(), Shown);
    // It lies over the line itself: its top is the line's top on the screen.
    const QPoint Line = V->mapToGlobal(
        HelpWindow->TopicList->visualItemRect(HelpWindow->TopicList->item(1)).topLeft());
    const int Width =
        QFontMetrics(HelpWindow->TitleFrame->TitleLabel->font()).horizontalAdvance(Shown) + 15;
    // The frame's left edge is the list's left edge on screen, and its top is the hovered row's
    // top.
    EXPECT_EQ(HelpWindow->TitleFrame->geometry(),
              QRect(HelpWindow->TopicList->mapToGlobal(QPoint(0, 0)).x(), Line.y(), Width, 19));
    // The same top, summed from the window's client origin through the list, viewport and row
    // offsets.
    EXPECT_EQ(HelpWindow->TitleFrame->y(),
              HelpWindow->geometry().top() + HelpWindow->TopicList->y() + V->y() +
                  HelpWindow->TopicList->visualItemRect(HelpWindow->TopicList->item(1)).top());
    EXPECT_EQ(HelpWindow->TitleFrame->Border->width(), Width);

    // Each of these hides it again.
    const std::vector<std::pair<const char*, std::function<void()>>> Hiders = {
        {"text area", [this] { MoveOver(HelpWindow->TopicText->viewport(), QPoint(20, 20)); }},
        {"list frame", [this] { MoveOver(HelpWindow->ListFrame, QPoint(2, 2)); }},
        {"window", [this] { MoveOver(HelpWindow, QPoint(400, 500)); }},
        {"below the lines", [V] { MoveOver(V, QPoint(20, V->height() - 2)); }},
        {"list focus lost",
         [this] {
             // A focus-out is sent directly, so no real focus change is needed.
             QFocusEvent E(QEvent::FocusOut, Qt::TabFocusReason);
             QApplication::sendEvent(HelpWindow->TopicList, &E);
         }},
        {"window closed", [this] { HelpWindow->close(); }},
    };
    // The window is shown again only when an earlier hider closed it; each case starts from a
    // visible frame.
    for (const auto& [Name, Hide] : Hiders) {
        if (!HelpWindow->isVisible())
            ShowExposed();
        MoveOver(V, LinePoint(1));
        ASSERT_TRUE(HelpWindow->TitleFrame->isVisible()) << Name;
        Hide();
        EXPECT_FALSE(HelpWindow->TitleFrame->isVisible()) << Name;
    }
}

TEST_F(HelpWindowTest, ClickingALineOpensItsEntry) {
    Create(FixtureIndex);
    ShowExposed();
    ClickAt(LinePoint(0));
    // The CR LF pairs of the file come back as single newlines, and the trailing line break is not
    // kept.
    EXPECT_EQ(Text(), "Начало: первая строка\nвторая строка");
    // Line 2 is entry 3, not entry 2.
    ClickAt(LinePoint(2));
    EXPECT_EQ(Text(), "Третий раздел");
    // Panel 4 reads FALSE for a topic without its own style.
    EXPECT_EQ(HelpWindow->StatusPanel(4), "FALSE");

    // Below the last line nothing is opened, though a line stays selected.
    ClickAt(QPoint(20, HelpWindow->TopicList->viewport()->height() - 2));
    // Clicking below the last line clears SelItem to -1, but the list's current row stays at 2 and
    // the text is kept.
    EXPECT_EQ(HelpWindow->SelItem, -1);
    EXPECT_EQ(HelpWindow->TopicList->currentRow(), 2);
    EXPECT_EQ(Text(), "Третий раздел");

    // A missing topic file keeps the text shown.
    ClickAt(LinePoint(6));
    // Row 6 is entry 9, whose nofile.txt was never written.
    EXPECT_EQ(Text(), "Третий раздел");
    EXPECT_EQ(HelpWindow->StatusPanel(4), "FALSE");

    // The keyboard opens the line it moves to.
    HelpWindow->TopicList->setFocus();
    HelpWindow->TopicList->setCurrentRow(0);
    // Down moves from row 0 to row 1, which is entry 1, long.txt.
    QTest::keyClick(HelpWindow->TopicList, Qt::Key_Down);
    EXPECT_EQ(Text(), "Длинный раздел");
}

TEST_F(HelpWindowTest, ClickingTheFrameOpensTheLineUnderIt) {
    Create(FixtureIndex);
    ShowExposed();
    QWidget* V = HelpWindow->TopicList->viewport();
    MoveOver(V, LinePoint(1));
    ASSERT_TRUE(HelpWindow->TitleFrame->isVisible());
    // A right-button click on the border opens the row under the frame (row 1) and leaves the
    // window open.
    QTest::mouseClick(HelpWindow->TitleFrame->Border, Qt::RightButton, Qt::NoModifier,
                      QPoint(30, 8));
    EXPECT_EQ(Text(), "Длинный раздел");
    EXPECT_TRUE(HelpWindow->isVisible());

    // With the pointer last seen below the lines, the frame opens nothing.
    ClickAt(LinePoint(0));
    // The last hover is below the lines, so SelItem is -1 and Press keeps entry 0's text.
    MoveOver(V, QPoint(20, V->height() - 2));
    HelpWindow->TitleFrame->Press();
    EXPECT_EQ(Text(), "Начало: первая строка\nвторая строка");
}

TEST_F(HelpWindowTest, AnOwnStyleTopicWidensAndCentresTheWindowAndSetsItsFont) {
    Create(FixtureIndex);
    const int ScreenWidth = QGuiApplication::primaryScreen()->geometry().width();
    // The screen must be wider than 780, so the 770-pixel width is not clamped to the screen less
    // 10.
    ASSERT_GT(ScreenWidth - 10, 770);
    HelpWindow->move(5, 40);

    // Entry 5 asks for width 1000; 230 less gives 770. The window is centred across the screen and
    // keeps y = 40.
    ASSERT_TRUE(HelpWindow->OpenTopic(5)); // width 1000 - 230
    EXPECT_EQ(HelpWindow->width(), 770);
    EXPECT_EQ(HelpWindow->x(), (ScreenWidth - 770) / 2);
    EXPECT_EQ(HelpWindow->y(), 40);
    EXPECT_EQ(HelpWindow->TextFontName(), "DejaVu Sans Mono");
    EXPECT_EQ(HelpWindow->TextFontSize(), 10);
    // Colour 255 holds red in the low byte, so it shows as QColor(255, 0, 0) below.
    EXPECT_EQ(HelpWindow->TextFontColor(), 255);
    // Entry 5's style field is 0, so the font is not bold.
    EXPECT_EQ(HelpWindow->TextFontStyle(), 0u);
    EXPECT_EQ(HelpWindow->TopicText->font().family(), "DejaVu Sans Mono");
    EXPECT_FALSE(HelpWindow->TopicText->font().bold());
    EXPECT_EQ(HelpWindow->TopicText->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(HelpWindow->StatusPanel(4), "TRUE");
    EXPECT_EQ(Text(), "Свой стиль");
    // The widened window lays its controls out again.
    EXPECT_EQ(HelpWindow->TopicText->width(), 441 + 78);

    // A narrower own width never narrows the window; it is centred again.
    HelpWindow->move(0, 40);
    // Entry 8 asks for 730 - 230 = 500, less than the current 770, so the width stays while the
    // window is re-centred.
    ASSERT_TRUE(HelpWindow->OpenTopic(8));
    EXPECT_EQ(HelpWindow->width(), 770);
    EXPECT_EQ(HelpWindow->x(), (ScreenWidth - 770) / 2);
    EXPECT_EQ(HelpWindow->TextFontSize(), 9);
    EXPECT_TRUE(HelpWindow->TopicText->font().bold());

    // A width beyond the screen gives the screen width less 10.
    ASSERT_TRUE(HelpWindow->OpenTopic(6));
    // 3000 - 230 = 2770 exceeds the screen, so the width is the screen width less 10, centred at x
    // = 5.
    EXPECT_EQ(HelpWindow->width(), ScreenWidth - 10);
    EXPECT_EQ(HelpWindow->x(), 5);
    // Entry 6 asks for style 2 and ends as 1, as the SetFontStyle cases below do for any non-zero
    // style.
    EXPECT_EQ(HelpWindow->TextFontStyle(), 1u);

    // A topic without its own style restores the default bold green Arial.
    ASSERT_TRUE(HelpWindow->OpenTopic(3));
    // Returning to the default style restores the font but keeps the window's width.
    EXPECT_EQ(HelpWindow->width(), ScreenWidth - 10);
    EXPECT_EQ(HelpWindow->TextFontName(), "Arial");
    EXPECT_EQ(HelpWindow->TextFontSize(), 12);
    EXPECT_EQ(HelpWindow->TextFontColor(), 0x008000);
    EXPECT_EQ(HelpWindow->TextFontStyle(), 1u);
    EXPECT_EQ(HelpWindow->TopicText->font().pixelSize(), 16);
    EXPECT_EQ(HelpWindow->TopicText->palette().color(QPalette::Text), QColor(0, 0x80, 0));
    EXPECT_EQ(HelpWindow->StatusPanel(4), "FALSE");
}

TEST_F(HelpWindowTest, AMaximisedWindowKeepsItsWidthAndTakesOnlyTheFont) {
    Create(FixtureIndex);
    HelpWindow->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(HelpWindow));
    ASSERT_TRUE(HelpWindow->isMaximized());
    const QRect Before = HelpWindow->geometry();
    // A maximised window keeps its geometry; only the topic's font, size and style are applied.
    ASSERT_TRUE(HelpWindow->OpenTopic(6));
    EXPECT_EQ(HelpWindow->geometry(), Before);
    EXPECT_EQ(HelpWindow->TextFontName(), "DejaVu Serif");
    EXPECT_EQ(HelpWindow->TextFontSize(), 14);
}

TEST_F(HelpWindowTest, SetFontStyleMakesBoldOrClearsPlainBold) {
    Create(FixtureIndex);
    struct TCase {
        uint8_t Start, S;
        unsigned Result;
    };
    // The first call sets a start style and the second sets S. The result is 0 when S is 0 and 1
    // otherwise, whatever the start, and bold follows the result.
    for (const TCase C : {TCase{1, 0, 0}, {0, 0, 0}, {0, 5, 1}, {1, 2, 1}}) {
        HelpWindow->SetFontStyle(C.Start);
        HelpWindow->SetFontStyle(C.S);
        EXPECT_EQ(HelpWindow->TextFontStyle(), C.Result) << int(C.Start) << "," << int(C.S);
        EXPECT_EQ(HelpWindow->TopicText->font().bold(), C.Result == 1);
    }
}

TEST_F(HelpWindowTest, ShowTopicPicksThePictureAndShowsTheTopic) {
    Create(FixtureIndex);
    QWidget* MainWindow = new QWidget;
    // An active window at a known place; the first ShowTopic centres the help window over it.
    MainWindow->setGeometry(100, 150, 500, 400);
    MainWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(MainWindow));
    MainWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainWindow));

    // Which of the team picture, its frame, the project picture and its frame show.
    const auto Pictures = [this] {
        return std::vector<bool>{
            !HelpWindow->TeamPicture->isHidden(), !HelpWindow->TeamPictureFrame->isHidden(),
            !HelpWindow->ProjectPicture->isHidden(), !HelpWindow->ProjectPictureFrame->isHidden()};
    };
    const std::vector<bool> Team = {true, true, false, false};
    const std::vector<bool> Project = {false, false, true, true};

    // The second-picture mode shows the project picture and its frame; the first-picture mode
    // shows the team picture and its frame.
    HelpWindow->ShowTopic(0, HelpModeSecondPicture);
    ASSERT_TRUE(HelpWindow->isVisible());
    EXPECT_EQ(Pictures(), Project);
    EXPECT_EQ(Text(), "Начало: первая строка\nвторая строка");
    EXPECT_EQ(HelpWindow->StatusPanel(4), "FALSE");
    // Centred over the main window the first time it is shown.
    EXPECT_EQ(HelpWindow->geometry().topLeft(),
              QPoint(100 + (500 - 692) / 2, 150 + (400 - 533) / 2));

    // CloseHelp hides the window without deleting it, so later ShowTopic calls reuse it.
    HelpWindow->CloseHelp();
    EXPECT_FALSE(HelpWindow->isVisible());

    // An entry that is not listed opens by its number; 256 is entry 0.
    HelpWindow->ShowTopic(7, HelpModeFirstPicture);
    // Entry 7 has {0} and is not listed, yet ShowTopic opens it by number.
    ASSERT_TRUE(HelpWindow->isVisible());
    EXPECT_EQ(Pictures(), Team);
    EXPECT_EQ(Text(), "Скрытый раздел");
    HelpWindow->ShowTopic(256, HelpModeFirstPicture);
    EXPECT_EQ(Text(), "Начало: первая строка\nвторая строка");
    delete MainWindow;
}

TEST_F(HelpWindowTest, ShowTopicWithAMissingTopicFileShowsNothing) {
    Create(FixtureIndex);
    TMessageRecorder Answerer;
    // Entry 9 has no file and 42 has no entry; neither shows the window or a box, and panel 4
    // stays empty.
    HelpWindow->ShowTopic(9, HelpModeSecondPicture);
    HelpWindow->ShowTopic(42, HelpModeSecondPicture); // no entry at all
    EXPECT_FALSE(HelpWindow->isVisible());
    EXPECT_TRUE(Answerer.Shown.empty());
    EXPECT_EQ(HelpWindow->StatusPanel(4), "");
}

TEST_F(HelpWindowTest, AnUnreadableTopicFileIsReportedWithItsName) {
    // For root, permission bits do not stop reading, so the unreadable case cannot happen.
    if (geteuid() == 0)
        GTEST_SKIP() << "the file system lets root read anything";
    Create(FixtureIndex);
    // The file is made unreadable after the window is built, so only ShowTopic's read fails.
    chmod((Folder.HelpDir() / "three.txt").c_str(), 0);
    TMessageRecorder Answerer;
    HelpWindow->ShowTopic(3, HelpModeSecondPicture);
    EXPECT_FALSE(HelpWindow->isVisible());
    // Exactly one box is shown, and its text names the file that could not be read.
    ASSERT_EQ(Answerer.Shown.size(), 1u);
    EXPECT_NE(Answerer.Shown[0].Text.find("three.txt"), std::string::npos);
}

TEST_F(HelpWindowTest, AMissingIndexWarnsOnceAndLeavesTheListEmpty) {
    std::filesystem::remove(Folder.HelpDir() / "Tempra_121207.lhp");
    // Read by the window itself, or at the program's start and handed to
    // it: one warning either way.
    for (const bool AtStart : {false, true}) {
        SCOPED_TRACE(AtStart ? "read at the start" : "read by the window");
        Reset();
        TMessageRecorder Answerer;
        // Both construction paths are checked: the window reads the index itself, or it receives
        // the result of ReadHelpIndexWarned.
        HelpWindow =
            AtStart ? new THelpWindow(Folder.Paths(), ReadHelpIndexWarned(Folder.Paths().HelpPro))
                    : new THelpWindow(Folder.Paths());
        EXPECT_EQ(Answerer.Texts(), std::vector<std::string>({"Файл справки не найден!"}));
        ASSERT_EQ(Answerer.Shown.size(), 1u);
        EXPECT_EQ(Answerer.Shown[0].Kind, TMsgDlgType::mtWarning);
        EXPECT_EQ(HelpWindow->TopicList->count(), 0);
        // With no topics the list is one 14-pixel row high, and Def still holds the Arial default.
        EXPECT_EQ(HelpWindow->TopicList->height(), 14);
        EXPECT_EQ(HelpWindow->Def().FontName, "Arial");

        HelpWindow->ShowTopic(0, HelpModeSecondPicture);
        EXPECT_FALSE(HelpWindow->isVisible());
        // ShowTopic with no index shows nothing and adds no second warning.
        EXPECT_EQ(Answerer.Shown.size(), 1u);
    }
}

TEST_F(HelpWindowTest, AnIndexStoppedByAnEmptyLineListsNothing) {
    Create({"[0]<Начало>(start.txt){1}", "", "[1]<Второй>(three.txt){1}"});
    EXPECT_TRUE(Warnings.empty());
    // Reading stops at the empty line. Nothing is listed, Def keeps an empty name and size 0, and
    // the list is 296 high, unlike the 14 of an empty list from a complete index.
    EXPECT_EQ(HelpWindow->TopicList->count(), 0);
    EXPECT_EQ(HelpWindow->TopicList->height(), 296);
    EXPECT_EQ(HelpWindow->Def().FontName, "");
    EXPECT_EQ(HelpWindow->Def().FontZise, 0);
    // Entry 0 was read before the stop and still opens by number.
    HelpWindow->ShowTopic(0, HelpModeSecondPicture);
    EXPECT_TRUE(HelpWindow->isVisible());
    // Entry 0 was read before the empty line, so it still opens by number.
    EXPECT_EQ(Text(), "Начало: первая строка\nвторая строка");
}

TEST_F(HelpWindowTest, LongParagraphsWrapAtWords) {
    // Forty six-letter words make one paragraph far wider than the 441-pixel text area.
    std::string Para;
    for (int I = 0; I < 40; ++I)
        Para += "слово ";
    Folder.WriteTopic("start.txt", Para + "\r\nвторой абзац\r\n");
    Create(FixtureIndex);
    HelpWindow->ShowTopic(0, HelpModeFirstPicture);
    // ShowTopic shows the window; waiting for exposure lets the document lay out at the widget's
    // width.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(HelpWindow));
    EXPECT_EQ(HelpWindow->TopicText->document()->blockCount(), 2);
    const QTextBlock First = HelpWindow->TopicText->document()->firstBlock();
    EXPECT_GT(First.layout()->lineCount(), 1);
    // Each layout line, once trimmed, starts with a whole word, so no word is split across lines.
    for (int I = 0; I < First.layout()->lineCount(); ++I) {
        const QTextLine L = First.layout()->lineAt(I);
        const QString Piece = First.text().mid(L.textStart(), L.textLength()).trimmed();
        EXPECT_TRUE(Piece.isEmpty() || Piece.split(' ').first() == "слово") << I;
    }
}

} // namespace
