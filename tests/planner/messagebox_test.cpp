/*
 * Tests the planner's message box in two layers: pure functions first, then the live window.
 * SplitMessage and LineEndPos cut a text at "$", "!" and "?" markers into lines. LinesAsMessage
 * turns newline text into such a text, and MaxTextWidth finds the widest line. MsgLayout turns the
 * widest line, line count, line height and button count into window, text box and button geometry.
 * The window tests show the box returned by PlannerMessageBox() through ShowPlannerMessageBox, and
 * OnShown registers a callback that inspects and closes the modal box before that call returns its
 * answer. The picture set is global, so each fixture test resets it on entry and exit.
 */
#include "controls/gradientbutton.h"
#include "lib/messages.h"
#include "planner/messagebox.h"
#include "planner/messagelayout.h"
#include "platform/windowservices.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using Lines = std::vector<std::string>;

// ---- Splitting, without a window -------------------------------------------

struct TSplitCase {
    const char* Text;
    Lines Expected;
};

// Lets gtest print a case as its quoted text instead of the raw bytes of the struct.
void PrintTo(const TSplitCase& C, std::ostream* Os) {
    *Os << '"' << C.Text << '"';
}

class SplitMessageTest : public ::testing::TestWithParam<TSplitCase> {};

TEST_P(SplitMessageTest, LinesAndMarkers) {
    // The whole vector is compared, so a stray empty last line fails as surely as a wrong break.
    EXPECT_EQ(SplitMessage(GetParam().Text), GetParam().Expected);
}

// Trace of "a$$b": the first "$" gives "a", the second "$" then stands at the start of the rest
// and gives the empty line, and "b" is left. A text ending in a marker, as "конец$" or "a$b$",
// yields no empty last line, yet "" and "$" each give one empty line.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitMessageTest,
    ::testing::Values(
        // "$" ends a line and is dropped.
        TSplitCase{"Файл инициализации программы не найден.$Продолжение возможно.",
                   {"Файл инициализации программы не найден.", "Продолжение возможно."}},
        // "!" and "?" stay at the end of their lines.
        TSplitCase{"Стоп! Продолжить? Да или нет", {"Стоп!", " Продолжить?", " Да или нет"}},
        // A "$" anywhere wins over an earlier "!".
        TSplitCase{"Стоп! всё$дальше", {"Стоп! всё", "дальше"}},
        // A "!" anywhere wins over an earlier "?".
        TSplitCase{"a?b!c", {"a?b!", "c"}}, TSplitCase{"конец$", {"конец"}},
        TSplitCase{"конец!", {"конец!"}}, TSplitCase{"конец?", {"конец?"}},
        TSplitCase{"a$b$", {"a", "b"}}, TSplitCase{"one line", {"one line"}}, TSplitCase{"", {""}},
        TSplitCase{"$", {""}}, TSplitCase{"a$$b", {"a", "", "b"}}, TSplitCase{"!", {"!"}}));

TEST(LineEndPos, MarkerPrecedenceAndPositions) {
    // 0 means no marker, so the text is one line.
    EXPECT_EQ(LineEndPos("abc"), 0u);
    EXPECT_EQ(LineEndPos(""), 0u);
    // The result is the index just past the chosen marker: "$" sits at index 5, so 6, though "?"
    // and "!" come earlier.
    EXPECT_EQ(LineEndPos("a?b!c$d"), 6u);
    // With no "$", the "!" at index 3 wins over the "?" at index 1, giving 4.
    EXPECT_EQ(LineEndPos("a?b!c"), 4u);
    // A marker in the last byte gives the full length, 3, so nothing is left for another line.
    EXPECT_EQ(LineEndPos("ab?"), 3u);
    // Positions are bytes: a Cyrillic letter takes two.
    EXPECT_EQ(LineEndPos("Да$"), 5u);
}

// More than ten lines and more than 255 bytes before a marker keep every
// byte of the text, in order.
TEST(SplitMessage, LongTextsLoseNothing) {
    // Thirteen lines each ended by "$"; the last "$" closes the text, so there are thirteen lines
    // and no empty one.
    std::string Many;
    Lines ManyLines;
    for (int I = 1; I <= 13; ++I) {
        Many += "line " + std::to_string(I) + "$";
        ManyLines.push_back("line " + std::to_string(I));
    }
    EXPECT_EQ(SplitMessage(Many), ManyLines);

    // Three hundred bytes put the marker past 255, where an 8-bit position would wrap.
    std::string Wide(300, 'x');
    EXPECT_EQ(SplitMessage(Wide + "!" + "tail"), (Lines{Wide + "!", "tail"}));
    // 300 bytes plus the "$" itself give 301.
    EXPECT_EQ(LineEndPos(Wide + "$"), 301u);

    // 200 Cyrillic letters are 400 bytes; a position held in 8 bits would cut
    // inside a letter.
    std::string Cyr;
    for (int I = 0; I < 200; ++I)
        Cyr += "ж";
    // The rest after the "$" holds a "?" and then a "!" in its last byte; "!" outranks "?", so the
    // rest stays one line, "?!" included.
    EXPECT_EQ(SplitMessage(Cyr + "$" + Cyr + "?" + "!"), (Lines{Cyr, Cyr + "?!"}));
    // With only "?", the split falls just after it at byte 401, leaving "x".
    EXPECT_EQ(SplitMessage(Cyr + "?x"), (Lines{Cyr + "?", "x"}));
}

// A note of two sentences on two lines (the starter's word that there is no
// daily timer) stays two lines in the box, never one line a screen wide.
TEST(LinesAsMessage, LineBreaksStayLines) {
    using Lines = std::vector<std::string>;
    const std::string First =
        "Нет пользовательского сеанса systemd: ежедневный таймер не установлен.";
    const std::string Second =
        "Ежедневник по-прежнему проверяет дни рождения и дела при каждом входе в систему.";
    // A trailing newline gives no empty third line.
    EXPECT_EQ(SplitMessage(LinesAsMessage(First + "\n" + Second + "\n")), (Lines{First, Second}));
    // "\r\n\n" counts as one break, so no empty line appears between the sentences.
    EXPECT_EQ(SplitMessage(LinesAsMessage(First + "\r\n\n" + Second)), (Lines{First, Second}));
    EXPECT_EQ(SplitMessage(LinesAsMessage(First)), (Lines{First}));
}

TEST(MaxTextWidth, WidestLineByTheCallback) {
    // Width comes from the callback alone, so this fake of seven pixels a byte gives exact
    // numbers.
    auto SevenPerByte = [](const std::string& S) { return int(S.size()) * 7; };
    // The widest line, "abcd", is 4 bytes times 7, so 28.
    EXPECT_EQ(MaxTextWidth({"ab", "abcd", "a"}, SevenPerByte), 28);
    EXPECT_EQ(MaxTextWidth({""}, SevenPerByte), 0);
}

// ---- Geometry, without a window --------------------------------------------

struct TLayoutCase {
    const char* Name;
    // Widest text line in pixels, number of lines, line height and number of buttons, in the order
    // MsgLayout takes them.
    int MaxLen, Count, H, N;
    // Window width and height, text box width and height, top of the button row and the left edge
    // of each button.
    TMsgLayout Expected;
};

void PrintTo(const TLayoutCase& C, std::ostream* Os) {
    *Os << C.Name;
}

// Prints a layout in words, so a failed comparison shows which number differs.
void PrintTo(const TMsgLayout& L, std::ostream* Os) {
    *Os << L.Width << "x" << L.Height << " box " << L.BoxWidth << "x" << L.BoxHeight
        << " buttons at top " << L.ButtonTop << ", left";
    for (int X : L.ButtonLefts)
        *Os << " " << X;
}

class MsgLayoutTest : public ::testing::TestWithParam<TLayoutCase> {};

TEST_P(MsgLayoutTest, Geometry) {
    const TLayoutCase& C = GetParam();
    // Worked numbers from the cases: buttons are 120 wide on a 128 step, so three need 3*120+2*8 =
    // 376 plus 20 a side, 416. The text box is Count*H high, the window that plus 54 but never
    // under 94, and the button row 34 above the bottom, so 94 gives 60.
    EXPECT_EQ(MsgLayout(C.MaxLen, C.Count, C.H, C.N), C.Expected) << C.Name;
}

// In "three_lines" 300 pixels of text give a window 376 wide, and the one button is centred at
// (376-120)/2 = 128. In "odd_spare" the spare width is 289-248 = 41, and 20 is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, MsgLayoutTest,
    ::testing::Values(
        // Short text with "Ok": the buttons' width decides; height at its minimum.
        TLayoutCase{"short_ok", 84, 1, 40, 1, {160, 94, 84, 40, 60, {20}}},
        TLayoutCase{"tiny_ok", 10, 1, 13, 1, {160, 94, 10, 13, 60, {20}}},
        // One pixel taller than the minimum allows.
        TLayoutCase{"tall_ok", 84, 1, 41, 1, {160, 95, 84, 41, 61, {20}}},
        // One pixel wider than the buttons: the text decides, button centred.
        TLayoutCase{"wide_ok", 85, 1, 13, 1, {161, 94, 85, 13, 60, {20}}},
        TLayoutCase{"three_lines", 300, 3, 16, 1, {376, 102, 300, 48, 68, {128}}},
        TLayoutCase{"yes_no_cancel", 50, 1, 13, 3, {416, 94, 50, 13, 60, {20, 148, 276}}},
        TLayoutCase{"seven_buttons",
                    50,
                    1,
                    13,
                    7,
                    {928, 94, 50, 13, 60, {20, 148, 276, 404, 532, 660, 788}}},
        // Odd spare width: the block starts at the lower half.
        TLayoutCase{"odd_spare", 213, 2, 20, 2, {289, 94, 213, 40, 60, {20, 148}}},
        // No button: the plain text width stays.
        TLayoutCase{"no_button", 100, 2, 20, 0, {160, 94, 100, 40, 60, {}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ---- The window -------------------------------------------------------------

namespace {

using enum TMessageBoxButton;

// Runs Inside on the box once it is up, then makes sure it is closed, so a
// failed check cannot leave the test waiting in the modal loop.
void OnShown(std::function<void(TPlannerMessageBox&)> Inside) {
    // The callback gets whatever window opened modally; Inside is copied into it, so the caller's
    // function object may go out of scope first.
    OnNextModal([Inside](QWidget* Shown) {
        auto* W = qobject_cast<TPlannerMessageBox*>(Shown);
        // A different modal window is closed too, so the test still leaves its loop.
        if (W == nullptr) {
            ADD_FAILURE() << "the modal window is not the message box";
            Shown->close();
            return;
        }
        Inside(*W);
        // Each caller closes the box itself; reject here only ends a case that forgot to.
        if (W->isVisible()) {
            ADD_FAILURE() << "the message box was left open";
            W->reject();
        }
    });
}

TGradientButton* Button(TPlannerMessageBox& W, const char* Name) {
    // Finds buttons by object name, so the tests check the names the box gives its children, not
    // only its fields.
    return W.findChild<TGradientButton*>(Name);
}

class PlannerMessageBoxTest : public ::testing::Test {
protected:
    // The picture set outlives one show; resetting it before and after each test keeps a case that
    // changes it from leaking into the next.
    void SetUp() override { SetMessageBoxPictureSet(TMessageBoxPictureSet::Funny); }
    void TearDown() override { SetMessageBoxPictureSet(TMessageBoxPictureSet::Funny); }
};

// In placing order.
const char* const ButtonNames[7] = {"OkButton",    "YesButton",   "NoButton",    "CancelButton",
                                    "AbortButton", "RetryButton", "IgnoreButton"};

} // namespace

TEST_F(PlannerMessageBoxTest, ControlsAndPictures) {
    // The box from PlannerMessageBox() is the one later shows use, so these checks cover the box
    // the other tests drive.
    TPlannerMessageBox& W = *PlannerMessageBox();
    TGradientButton* const Named[7] = {W.OkButton,    W.YesButton,   W.NoButton,    W.CancelButton,
                                       W.AbortButton, W.RetryButton, W.IgnoreButton};
    const char* Texts[7] = {"Ok", "Yes", "No", "Cancel", "Abort", "Retry", "Ingnore"};
    for (int I = 0; I < 7; ++I) {
        TGradientButton* B = Button(W, ButtonNames[I]);
        ASSERT_NE(B, nullptr) << ButtonNames[I];
        EXPECT_EQ(W.Buttons[I], B);
        EXPECT_EQ(Named[I], B);
        EXPECT_EQ(B->Text(), Texts[I]);
        // Every button is 120 by 24; with MsgLayout's step of 128 this leaves 8 pixels between
        // buttons.
        EXPECT_EQ(B->size(), QSize(120, 24));
        // The idle gradient's second colour is blue and the idle text is white.
        EXPECT_EQ(B->ParamLeave().Gradient().Colors[1], clBlue) << "dialog button style";
        EXPECT_EQ(B->ParamLeave().Font().Color, clWhite);
    }
    ASSERT_EQ(W.findChild<QWidget*>("TextArea"), W.TextArea);
    // The text starts 56 pixels in, right of the 48-pixel picture, and 8 down.
    EXPECT_EQ(W.TextArea->pos(), QPoint(56, 8));

    // Picture sizes as drawn; the two smaller vista pictures sit at 8, 8.
    struct {
        QLabel* Field;
        const char* Name;
        QSize Size;
        QPoint At;
    } const Pictures[8] = {
        {W.InformationPicture, "InformationPicture", {48, 48}, {0, 0}},
        {W.ConfirmationPicture, "ConfirmationPicture", {48, 48}, {0, 0}},
        {W.WarningPicture, "WarningPicture", {48, 48}, {0, 0}},
        {W.ErrorPicture, "ErrorPicture", {48, 48}, {0, 0}},
        {W.VistaInformationPicture, "VistaInformationPicture", {48, 47}, {0, 0}},
        {W.VistaConfirmationPicture, "VistaConfirmationPicture", {32, 32}, {8, 8}},
        {W.VistaWarningPicture, "VistaWarningPicture", {48, 45}, {0, 0}},
        {W.VistaErrorPicture, "VistaErrorPicture", {41, 42}, {8, 8}},
    };
    // Pictures holds the four pictures of the first set, then the four of the other, each in the
    // same style order.
    for (int I = 0; I < 8; ++I) {
        const auto& P = Pictures[I];
        auto* L = W.findChild<QLabel*>(P.Name);
        ASSERT_NE(L, nullptr) << P.Name;
        EXPECT_EQ(W.Pictures[I], L) << P.Name;
        EXPECT_EQ(P.Field, L) << P.Name;
        EXPECT_EQ(L->pos(), P.At) << P.Name;
        EXPECT_EQ(L->size(), QSize(48, 48)) << P.Name;
        // Each label stays 48 by 48 while its pixmap keeps its drawn size, which may be smaller.
        EXPECT_EQ(L->pixmap().size(), P.Size) << P.Name;
    }
    // The box stays above other windows, and its font is bold.
    EXPECT_TRUE(W.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(W.font().bold());
}

// A button set, where its buttons come to stand, the one clicked and the
// answer. The texts are short, so the buttons decide the width.
struct TButtonCase {
    const char* Name;
    const char* Text;
    TMessageBoxStyle Style;
    // The set as given to ButtonSet, in any order.
    TMessageBoxButtons Shown;
    // Expected window size; with these short texts it is the button block plus 20 on each side.
    QSize Size;
    // The shown buttons, left to right, and where each stands.
    std::vector<std::pair<const char*, QPoint>> Placed;
    // Object name of the button to click, whose answer must come back.
    const char* Clicked;
    TMessageBoxAnswer Answer;
};

void PrintTo(const TButtonCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class PlannerMessageBoxButtons : public PlannerMessageBoxTest,
                                 public ::testing::WithParamInterface<TButtonCase> {};

TEST_P(PlannerMessageBoxButtons, PlacedInOrderCentredAndAnswering) {
    const TButtonCase& C = GetParam();
    // Guards the premise that the text is narrower than the buttons and a line at most 40 high
    // (40+54 = 94), so size comes from the buttons alone.
    ASSERT_LE(MsgTextLeft + PlannerMessageBox()->TextWidth(C.Text) + 20, C.Size.width());
    ASSERT_LE(PlannerMessageBox()->LineHeight(), 40);
    // C is captured by reference because the callback runs while ShowPlannerMessageBox below is
    // still waiting.
    OnShown([&C](TPlannerMessageBox& W) {
        EXPECT_EQ(W.size(), C.Size);
        const QRect Screen = QGuiApplication::primaryScreen()->geometry();
        // Centred on the primary screen and lifted 20 pixels; integer halves round down.
        EXPECT_EQ(W.pos(), QPoint((Screen.width() - C.Size.width()) / 2,
                                  (Screen.height() - C.Size.height()) / 2 - 20));
        // Walks all seven names, so a button not listed in Placed must be hidden and disabled.
        for (const char* Name : ButtonNames) {
            TGradientButton* B = Button(W, Name);
            auto Place = std::find_if(C.Placed.begin(), C.Placed.end(), [Name](const auto& P) {
                return std::string_view(P.first) == Name;
            });
            const bool Expected = Place != C.Placed.end();
            EXPECT_EQ(B->isVisible(), Expected) << Name;
            EXPECT_EQ(B->isEnabled(), Expected) << Name;
            if (Expected) {
                EXPECT_EQ(B->pos(), Place->second) << Name;
                // The button row stands 34 above the window's bottom edge whatever its height.
                EXPECT_EQ(B->y(), W.height() - 34) << Name;
            }
        }
        // The click must close the box; OnShown fails the test if it does not.
        QTest::mouseClick(Button(W, C.Clicked), Qt::LeftButton);
    });
    EXPECT_EQ(ShowPlannerMessageBox("ignored", C.Text, C.Style, C.Shown), C.Answer);
    // The answer returned and the one kept on the box must agree, and the click must set Answered.
    EXPECT_EQ(PlannerMessageBox()->Answer(), C.Answer);
    EXPECT_TRUE(PlannerMessageBox()->Answered());
    // None of these texts has a marker, so each is one line.
    EXPECT_EQ(PlannerMessageBox()->Lines().size(), 1u);
}

// Placed lists buttons in the order Ok, Yes, No, Cancel, Abort, Retry, Ignore however ButtonSet
// got them, each 128 right of the one before.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlannerMessageBoxButtons,
    ::testing::Values(
        TButtonCase{"ok",
                    "Ok.",
                    TMessageBoxStyle::Information,
                    ButtonSet(Ok),
                    QSize(160, 94),
                    {{"OkButton", {20, 60}}},
                    "OkButton",
                    TMessageBoxAnswer::Ok},
        // Given in any order, shown in placing order.
        TButtonCase{"yes_no_cancel",
                    "Сохранить изменения?",
                    TMessageBoxStyle::Confirmation,
                    ButtonSet(Cancel, No, Yes),
                    QSize(416, 94),
                    {{"YesButton", {20, 60}}, {"NoButton", {148, 60}}, {"CancelButton", {276, 60}}},
                    "NoButton",
                    TMessageBoxAnswer::No},
        TButtonCase{"retry_before_ignore",
                    "Диск занят.",
                    TMessageBoxStyle::Warning,
                    ButtonSet(Ignore, Retry),
                    QSize(288, 94),
                    {{"RetryButton", {20, 60}}, {"IgnoreButton", {148, 60}}},
                    "IgnoreButton",
                    TMessageBoxAnswer::Ignore},
        TButtonCase{"ok_cancel",
                    "Текст",
                    TMessageBoxStyle::Information,
                    ButtonSet(Ok, Cancel),
                    QSize(288, 94),
                    {{"OkButton", {20, 60}}, {"CancelButton", {148, 60}}},
                    "CancelButton",
                    TMessageBoxAnswer::Cancel},
        TButtonCase{"all_seven",
                    "Текст",
                    TMessageBoxStyle::Error,
                    ButtonSet(Ok, Yes, No, Cancel, Abort, Retry, Ignore),
                    QSize(928, 94),
                    {{"OkButton", {20, 60}},
                     {"YesButton", {148, 60}},
                     {"NoButton", {276, 60}},
                     {"CancelButton", {404, 60}},
                     {"AbortButton", {532, 60}},
                     {"RetryButton", {660, 60}},
                     {"IgnoreButton", {788, 60}}},
                    "AbortButton",
                    TMessageBoxAnswer::Abort}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(PlannerMessageBoxTest, FirstShownButtonTakesEnter) {
    OnShown([](TPlannerMessageBox& W) {
        // The box must be active before a focus widget exists; otherwise the key would go nowhere.
        W.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&W));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // Focus lands on Yes, the first shown in placing order, so Return answers Yes.
        EXPECT_EQ(QApplication::focusWidget(), W.YesButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(ShowPlannerMessageBox("", "?", TMessageBoxStyle::Confirmation, ButtonSet(Yes, No)),
              TMessageBoxAnswer::Yes);
}

// A screen reader reads the box as an alert named as its caption is said,
// with its text once, the lines without their markers and in Russian
// letters, and named buttons; the screen keeps the text as it is.
TEST_F(PlannerMessageBoxTest, ScreenReadersReadTheTextAndTheButtons) {
    // Title and text as passed in, then the caption on screen, the accessible name and what the
    // text area speaks.
    struct TCase {
        std::string Title, Text;
        TMessageBoxStyle Style;
        QString Caption, Name, Spoken;
    };
    const TCase Cases[] = {
        {"206", "Ошибка цифpового символа.", TMessageBoxStyle::Error, "Error [206]", "Ошибка 206",
         "Ошибка цифрового символа."},
        {"", "Файл инициализации программы не найден.$Продолжение возможно.",
         TMessageBoxStyle::Warning, "Warning", "Предупреждение",
         "Файл инициализации программы не найден. Продолжение возможно."},
        {"", "Первая строка.\nВторая строка.", TMessageBoxStyle::Information, "Information",
         "Информация", "Первая строка.\nВторая строка."},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Text);
        // Captured by reference, as the callback runs within this loop step while the box is up.
        OnShown([&](TPlannerMessageBox& W) {
            QAccessibleInterface* Box = QAccessible::queryAccessibleInterface(&W);
            ASSERT_NE(Box, nullptr);
            EXPECT_EQ(Box->role(), QAccessible::AlertMessage);
            EXPECT_EQ(W.windowTitle(), C.Caption);
            // The accessible name is the style in Russian plus the title, while the caption stays
            // English: "Error [206]" is read as "Ошибка 206".
            EXPECT_EQ(Box->text(QAccessible::Name), C.Name);
            // An empty description keeps the text from being read twice, once through the text
            // area being enough.
            EXPECT_TRUE(Box->text(QAccessible::Description).isEmpty());
            // Text() returns the text unchanged, markers and all; only the spoken name loses them.
            EXPECT_EQ(W.Text(), C.Text);
            QAccessibleInterface* Area = QAccessible::queryAccessibleInterface(W.TextArea);
            ASSERT_NE(Area, nullptr);
            EXPECT_EQ(Area->role(), QAccessible::StaticText);
            // In the second case the "$" turns into a space; in the third the newline is kept.
            EXPECT_EQ(Area->text(QAccessible::Name), C.Spoken);
            QAccessibleInterface* Ok = QAccessible::queryAccessibleInterface(W.OkButton);
            EXPECT_EQ(Ok->role(), QAccessible::Button);
            EXPECT_EQ(Ok->text(QAccessible::Name), QString("Ok"));
            W.close();
        });
        ShowPlannerMessageBox(C.Title, C.Text, C.Style, ButtonSet(Ok));
    }
}

TEST_F(PlannerMessageBoxTest, ClosingWithoutAButtonAnswersNone) {
    // Close box.
    OnShown([](TPlannerMessageBox& W) { W.close(); });
    // A close with no button returns None and leaves Answered false.
    EXPECT_EQ(
        ShowPlannerMessageBox("", "Текст", TMessageBoxStyle::Information, ButtonSet(Ok, Cancel)),
        TMessageBoxAnswer::None);
    EXPECT_EQ(PlannerMessageBox()->Answer(), TMessageBoxAnswer::None);
    EXPECT_FALSE(PlannerMessageBox()->Answered());

    // Escape, after an earlier answer.
    OnShown([](TPlannerMessageBox& W) { QTest::mouseClick(W.OkButton, Qt::LeftButton); });
    // Ok is answered first, so the next show must clear it rather than keep it.
    ASSERT_EQ(ShowPlannerMessageBox("", "Текст", TMessageBoxStyle::Information, ButtonSet(Ok)),
              TMessageBoxAnswer::Ok);
    // Escape on the focused widget sends the box away without a button, again None.
    OnShown(
        [](TPlannerMessageBox&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    EXPECT_EQ(ShowPlannerMessageBox("", "Текст", TMessageBoxStyle::Information, ButtonSet(Ok)),
              TMessageBoxAnswer::None);
    // The stored answer is reset too, not only the returned one.
    EXPECT_EQ(PlannerMessageBox()->Answer(), TMessageBoxAnswer::None);
}

struct TStyleCase {
    TMessageBoxStyle Style;
    TMessageBoxPictureSet Set;
    // Title passed in; only the Error style shows it, in brackets.
    const char* Title;
    const char* Caption;
    // Window background of the style, the same under both picture sets.
    QColor Color;
    const char* Picture;
};

void PrintTo(const TStyleCase& C, std::ostream* Os) {
    *Os << C.Caption << (C.Set == TMessageBoxPictureSet::Funny ? " funny" : " vista");
}

class PlannerMessageBoxStyle : public PlannerMessageBoxTest,
                               public ::testing::WithParamInterface<TStyleCase> {};

TEST_P(PlannerMessageBoxStyle, CaptionColourPicture) {
    const TStyleCase C = GetParam();
    // Set before the show so the box picks its picture from it; TearDown restores the default.
    SetMessageBoxPictureSet(C.Set);
    OnShown([C](TPlannerMessageBox& W) {
        EXPECT_EQ(W.windowTitle().toStdString(), C.Caption);
        EXPECT_EQ(W.palette().color(QPalette::Window), C.Color);
        // Exactly one of the eight pictures is visible: the one for this style in this set.
        for (QLabel* P : W.Pictures)
            EXPECT_EQ(P->isVisible(), P->objectName() == C.Picture)
                << P->objectName().toStdString();
        W.reject();
    });
    ShowPlannerMessageBox(C.Title, "Текст", C.Style, ButtonSet(Ok));
}

// Only the error style shows the title, and only when there is one.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlannerMessageBoxStyle,
    ::testing::Values(TStyleCase{TMessageBoxStyle::Information, TMessageBoxPictureSet::Funny, "7",
                                 "Information", QColor(198, 250, 251), "InformationPicture"},
                      TStyleCase{TMessageBoxStyle::Confirmation, TMessageBoxPictureSet::Funny, "7",
                                 "Confirmation", QColor(211, 251, 198), "ConfirmationPicture"},
                      TStyleCase{TMessageBoxStyle::Warning, TMessageBoxPictureSet::Funny, "7",
                                 "Warning", QColor(251, 251, 198), "WarningPicture"},
                      TStyleCase{TMessageBoxStyle::Error, TMessageBoxPictureSet::Funny, "7",
                                 "Error [7]", QColor(250, 203, 199), "ErrorPicture"},
                      TStyleCase{TMessageBoxStyle::Error, TMessageBoxPictureSet::Funny, "", "Error",
                                 QColor(250, 203, 199), "ErrorPicture"},
                      TStyleCase{TMessageBoxStyle::Information, TMessageBoxPictureSet::Vista, "7",
                                 "Information", QColor(198, 250, 251), "VistaInformationPicture"},
                      TStyleCase{TMessageBoxStyle::Confirmation, TMessageBoxPictureSet::Vista, "7",
                                 "Confirmation", QColor(211, 251, 198), "VistaConfirmationPicture"},
                      TStyleCase{TMessageBoxStyle::Warning, TMessageBoxPictureSet::Vista, "7",
                                 "Warning", QColor(251, 251, 198), "VistaWarningPicture"},
                      TStyleCase{TMessageBoxStyle::Error, TMessageBoxPictureSet::Vista, "7",
                                 "Error [7]", QColor(250, 203, 199), "VistaErrorPicture"}));

// Every line of a text longer than ten lines is measured, sized and drawn.
TEST_F(PlannerMessageBoxTest, ManyLinesAreAllShown) {
    // Fourteen lines joined by "$" with no marker after the last, so no empty line.
    std::string Text;
    for (int I = 1; I <= 14; ++I)
        Text += "Строка " + std::to_string(I) + (I < 14 ? "$" : "");
    // Taken before the show, as the text area height must be a whole number of these.
    int H = PlannerMessageBox()->LineHeight();
    OnShown([H](TPlannerMessageBox& W) {
        ASSERT_EQ(W.Lines().size(), 14u);
        EXPECT_EQ(W.Lines()[13], "Строка 14");
        EXPECT_EQ(W.TextArea->height(), 14 * H);
        EXPECT_EQ(W.TextArea->width(), W.WidestLine());
        // 54 pixels beyond the lines, the same 54 MsgLayout adds to Count*H.
        EXPECT_EQ(W.height(), 14 * H + 54);
        EXPECT_EQ(W.OkButton->y(), W.height() - 34);

        // Something dark is drawn in the band of the last line.
        QImage Box = W.TextArea->grab().toImage();
        bool Ink = false;
        // Only the band of the fourteenth line, rows 13*H to 14*H, is searched; a pixel with gray
        // under 100 counts as ink and stops both loops.
        for (int Y = 13 * H; Y < 14 * H && !Ink; ++Y)
            for (int X = 0; X < Box.width() && !Ink; ++X)
                Ink = qGray(Box.pixel(X, Y)) < 100;
        EXPECT_TRUE(Ink) << "the fourteenth line is not drawn";
        W.reject();
    });
    ShowPlannerMessageBox("", Text, TMessageBoxStyle::Information, ButtonSet(Ok));
}

TEST_F(PlannerMessageBoxTest, SetTextAndFitToText) {
    TPlannerMessageBox& W = *PlannerMessageBox();
    // "!" and "?" both break and stay in their lines, giving three lines.
    W.SetText("Первая!Вторая?Третья");
    EXPECT_EQ(W.Text(), "Первая!Вторая?Третья");
    EXPECT_EQ(W.Lines(), (Lines{"Первая!", "Вторая?", "Третья"}));
    int Widest = 0;
    // Recomputes the widest line with TextWidth to check that WidestLine uses the same measure.
    for (const std::string& S : W.Lines())
        Widest = std::max(Widest, W.TextWidth(S));
    EXPECT_EQ(W.WidestLine(), Widest);

    W.FitToText();
    int H = W.LineHeight();
    // Worked numbers: width is the widest line plus 60; three lines of height H give a text area
    // 3*H high and a window 3*H+54, but never under 94.
    EXPECT_EQ(W.width(), W.WidestLine() + 60);
    EXPECT_EQ(W.height(), std::max(3 * H + 54, 94));
    EXPECT_EQ(W.TextArea->size(), QSize(W.WidestLine(), 3 * H));
}

// The pending number, in the caption, with its text and one Ok; a number
// outside the table shows message 1.
TEST_F(PlannerMessageBoxTest, PendingMessageShownAsAnErrorAndCleared) {
    // Loads the message table before any number is looked up.
    LoadMsg();
    struct {
        // Includes numbers past the table and below zero, to check the fallback to message 1.
        int32_t Number;
        const char* Caption;
        const char* Text;
    } const Cases[] = {
        {206, "Error [206]", "Ошибка цифpового символа."}, // Latin "p"
        {400, "Error [1]", "Номер ошибки не определен."},
        {100000, "Error [1]", "Номер ошибки не определен."},
        {-5, "Error [1]", "Номер ошибки не определен."},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Number);
        // PendingMessage is global; the show reads it and sets it back to 0.
        PendingMessage = C.Number;
        OnShown([&C](TPlannerMessageBox& W) {
            EXPECT_EQ(W.windowTitle(), C.Caption);
            EXPECT_EQ(W.Text(), C.Text);
            // In each case the box shows as an error with Ok as its only visible button.
            EXPECT_TRUE(W.ErrorPicture->isVisible());
            for (TGradientButton* B : W.Buttons)
                EXPECT_EQ(B->isVisible(), B == W.OkButton) << B->objectName().toStdString();
            QTest::mouseClick(W.OkButton, Qt::LeftButton);
        });
        ShowPendingMessageInPlannerBox();
        EXPECT_EQ(PendingMessage, 0);
        EXPECT_EQ(PlannerMessageBox()->Answer(), TMessageBoxAnswer::Ok);
    }
}

TEST_F(PlannerMessageBoxTest, NoPendingMessageShowsNothing) {
    // A known answer, Yes, is left on the box first, so the check below can tell whether a show
    // reset it.
    OnShown([](TPlannerMessageBox& W) { QTest::mouseClick(W.YesButton, Qt::LeftButton); });
    ShowPlannerMessageBox("", "?", TMessageBoxStyle::Confirmation, ButtonSet(Yes));
    ASSERT_EQ(PlannerMessageBox()->Answer(), TMessageBoxAnswer::Yes);

    PendingMessage = 0;
    bool Shown = false;
    // A guard: if a box were shown, this records it and closes it.
    OnNextModal([&Shown](QWidget* W) {
        Shown = true;
        W->close();
    });
    ShowPendingMessageInPlannerBox();
    // The callback is still waiting, so no modal window opened.
    EXPECT_TRUE(NextModalPending());
    // Clearing it keeps it from firing on a window in a later test.
    OnNextModal({});
    EXPECT_FALSE(Shown);
    // Answer stays Yes, which shows no new box was put up.
    EXPECT_EQ(PlannerMessageBox()->Answer(), TMessageBoxAnswer::Yes);
    EXPECT_EQ(PendingMessage, 0);
}
