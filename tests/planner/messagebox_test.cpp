#include "lib/messages.h"
#include "platform/windowservices.h"
#include "planner/messagelayout.h"
#include "controls/gradientbutton.h"
#include "planner/messagebox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// ---- Splitting, without a window -------------------------------------------

struct TSplitCase {
    const char* Text;
    Lines Expected;
};

void PrintTo(const TSplitCase& C, std::ostream* Os) {
    *Os << '"' << C.Text << '"';
}

class SplitMessageTest : public ::testing::TestWithParam<TSplitCase> {};

TEST_P(SplitMessageTest, LinesAndMarkers) {
    EXPECT_EQ(SplitMessage(GetParam().Text), GetParam().Expected);
}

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

TEST(GetPos, MarkerPrecedenceAndPositions) {
    EXPECT_EQ(GetPos("abc"), 0u);
    EXPECT_EQ(GetPos(""), 0u);
    EXPECT_EQ(GetPos("a?b!c$d"), 6u);
    EXPECT_EQ(GetPos("a?b!c"), 4u);
    EXPECT_EQ(GetPos("ab?"), 3u);
    // Positions are bytes: a Cyrillic letter takes two.
    EXPECT_EQ(GetPos("Да$"), 5u);
}

// More than ten lines and more than 255 bytes before a marker keep every
// byte of the text, in order.
TEST(SplitMessage, LongTextsLoseNothing) {
    std::string Many;
    Lines ManyLines;
    for (int I = 1; I <= 13; ++I) {
        Many += "line " + std::to_string(I) + "$";
        ManyLines.push_back("line " + std::to_string(I));
    }
    EXPECT_EQ(SplitMessage(Many), ManyLines);

    std::string Wide(300, 'x');
    EXPECT_EQ(SplitMessage(Wide + "!" + "tail"), (Lines{Wide + "!", "tail"}));
    EXPECT_EQ(GetPos(Wide + "$"), 301u);

    // 200 Cyrillic letters are 400 bytes; a position held in 8 bits would cut
    // inside a letter.
    std::string Cyr;
    for (int I = 0; I < 200; ++I)
        Cyr += "ж";
    EXPECT_EQ(SplitMessage(Cyr + "$" + Cyr + "?" + "!"), (Lines{Cyr, Cyr + "?!"}));
    EXPECT_EQ(SplitMessage(Cyr + "?x"), (Lines{Cyr + "?", "x"}));
}

TEST(MaxTextWidth, WidestLineByTheCallback) {
    auto SevenPerByte = [](const std::string& S) { return int(S.size()) * 7; };
    EXPECT_EQ(MaxTextWidth({"ab", "abcd", "a"}, SevenPerByte), 28);
    EXPECT_EQ(MaxTextWidth({""}, SevenPerByte), 0);
}

// ---- Geometry, without a window --------------------------------------------

struct TLayoutCase {
    const char* Name;
    int MaxLen, Count, H, N;
    TMsgLayout Expected;
};

void PrintTo(const TLayoutCase& C, std::ostream* Os) {
    *Os << C.Name;
}

void PrintTo(const TMsgLayout& L, std::ostream* Os) {
    *Os << L.Width << "x" << L.Height << " box " << L.BoxWidth << "x" << L.BoxHeight
        << " buttons at top " << L.ButtonTop << ", left";
    for (int X : L.ButtonLefts)
        *Os << " " << X;
}

class MsgLayoutTest : public ::testing::TestWithParam<TLayoutCase> {};

TEST_P(MsgLayoutTest, Geometry) {
    const TLayoutCase& C = GetParam();
    EXPECT_EQ(MsgLayout(C.MaxLen, C.Count, C.H, C.N), C.Expected) << C.Name;
}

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

// Runs Inside on the dialog once it is up, then makes sure it is closed, so a
// failed check cannot leave the test waiting in the modal loop.
void OnShown(std::function<void(TPlannerMessageBox&)> Inside) {
    OnNextModal([Inside](QWidget* Shown) {
        auto* W = qobject_cast<TPlannerMessageBox*>(Shown);
        if (W == nullptr) {
            ADD_FAILURE() << "the modal window is not the dialog";
            Shown->close();
            return;
        }
        Inside(*W);
        if (W->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            W->reject();
        }
    });
}

TGradientButton* Button(TPlannerMessageBox& W, const char* Name) {
    return W.findChild<TGradientButton*>(Name);
}

class MessageDlgWindow : public ::testing::Test {
protected:
    void SetUp() override {
        CreatePlannerMessageBox();
        VxMdMode = mdmFunny;
        VxMessageDlgResult = mdrNone;
    }
    void TearDown() override { VxMdMode = mdmFunny; }
};

const char* const ButtonNames[7] = {"VxColorPanel1", "VxColorPanel2", "VxColorPanel3",
                                    "VxColorPanel4", "VxColorPanel5", "VxColorPanel6",
                                    "VxColorPanel7"};

} // namespace

TEST_F(MessageDlgWindow, ControlsAndPictures) {
    TPlannerMessageBox& W = *PlannerMessageBox;
    const char* Texts[7] = {"Ok", "Yes", "No", "Cancel", "Abort", "Retry", "Ingnore"};
    for (int I = 0; I < 7; ++I) {
        TGradientButton* B = Button(W, ButtonNames[I]);
        ASSERT_NE(B, nullptr) << ButtonNames[I];
        EXPECT_EQ(Btn[I], B);
        EXPECT_EQ(B->Text(), Texts[I]);
        EXPECT_EQ(B->size(), QSize(120, 24));
        EXPECT_EQ(B->ParamLeave().Color2(), clBlue) << "dialog button style";
        EXPECT_EQ(B->ParamLeave().Font().Color, clWhite);
    }
    ASSERT_NE(W.findChild<QWidget*>("PaintBox1"), nullptr);
    EXPECT_EQ(W.PaintBox1->pos(), QPoint(56, 8));

    // Picture sizes as drawn; the two smaller vista pictures sit at 8, 8.
    const QSize Sizes[8] = {{48, 48}, {48, 48}, {48, 48}, {48, 48},
                            {48, 47}, {32, 32}, {48, 45}, {41, 42}};
    const QPoint At[8] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {8, 8}, {0, 0}, {8, 8}};
    for (int I = 0; I < 8; ++I) {
        std::string Name = "Image" + std::to_string(I + 1);
        auto* L = W.findChild<QLabel*>(QString::fromStdString(Name));
        ASSERT_NE(L, nullptr) << Name;
        EXPECT_EQ(Images[I], L);
        EXPECT_EQ(L->pos(), At[I]) << Name;
        EXPECT_EQ(L->size(), QSize(48, 48)) << Name;
        EXPECT_EQ(L->pixmap().size(), Sizes[I]) << Name;
    }
    EXPECT_TRUE(W.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(W.font().bold());
}

TEST_F(MessageDlgWindow, ShortTextWithOk) {
    // A short text is well inside 84 x 40 pixels in any usual font.
    ASSERT_LE(PlannerMessageBox->TextWidth("Ok."), 84);
    ASSERT_LE(PlannerMessageBox->LineHeight(), 40);
    OnShown([](TPlannerMessageBox& W) {
        EXPECT_EQ(W.size(), QSize(160, 94));
        TGradientButton* Ok = Button(W, "VxColorPanel1");
        EXPECT_EQ(Ok->pos(), QPoint(20, 60));
        EXPECT_TRUE(Ok->isVisible());
        for (int I = 1; I < 7; ++I) {
            EXPECT_FALSE(Btn[I]->isVisible()) << I;
            EXPECT_FALSE(Btn[I]->isEnabled()) << I;
        }
        EXPECT_EQ(W.windowTitle(), "Information");
        EXPECT_EQ(W.palette().color(QPalette::Window), QColor(198, 250, 251));
        EXPECT_TRUE(Images[0]->isVisible());
        QRect Screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(W.pos(), QPoint((Screen.width() - 160) / 2, (Screen.height() - 94) / 2 - 20));
        QTest::mouseClick(Ok, Qt::LeftButton);
    });
    VxMessageDlg("ignored", "Ok.", mdsInformation, MdBtn(mdbOk));
    EXPECT_EQ(VxMessageDlgResult, mdrOk);
    EXPECT_TRUE(Flag);
    EXPECT_EQ(CountString, 1);
}

TEST_F(MessageDlgWindow, YesNoCancelInOrderCentred) {
    OnShown([](TPlannerMessageBox& W) {
        QPoint Yes = Button(W, "VxColorPanel2")->pos();
        QPoint No = Button(W, "VxColorPanel3")->pos();
        QPoint Cancel = Button(W, "VxColorPanel4")->pos();
        EXPECT_EQ(Yes.x(), (W.width() - 3 * 120 - 2 * 8) / 2);
        EXPECT_EQ(No.x(), Yes.x() + 128);
        EXPECT_EQ(Cancel.x(), No.x() + 128);
        EXPECT_EQ(Yes.y(), W.height() - 34);
        EXPECT_EQ(Cancel.y(), Yes.y());
        EXPECT_FALSE(Button(W, "VxColorPanel1")->isVisible());
        QTest::mouseClick(Button(W, "VxColorPanel3"), Qt::LeftButton);
    });
    VxMessageDlg("", "Сохранить изменения?", mdsConfirmation,
                 MdBtn(mdbCancel) | MdBtn(mdbNo) | MdBtn(mdbYes));
    EXPECT_EQ(VxMessageDlgResult, mdrNo);
}

TEST_F(MessageDlgWindow, RetryBeforeIgnore) {
    OnShown([](TPlannerMessageBox& W) {
        TGradientButton* Retry = Button(W, "VxColorPanel6");
        TGradientButton* Ignore = Button(W, "VxColorPanel7");
        EXPECT_TRUE(Retry->isVisible());
        EXPECT_TRUE(Ignore->isVisible());
        EXPECT_EQ(Retry->x(), (W.width() - 248) / 2);
        EXPECT_EQ(Ignore->x(), Retry->x() + 128);
        QTest::mouseClick(Ignore, Qt::LeftButton);
    });
    VxMessageDlg("", "Диск занят.", mdsWarning, MdBtn(mdbIgnore) | MdBtn(mdbRetry));
    EXPECT_EQ(VxMessageDlgResult, mdrIgnore);
}

TEST_F(MessageDlgWindow, FirstShownButtonTakesEnter) {
    OnShown([](TPlannerMessageBox& W) {
        W.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&W));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), Button(W, "VxColorPanel2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    VxMessageDlg("", "?", mdsConfirmation, MdBtn(mdbYes) | MdBtn(mdbNo));
    EXPECT_EQ(VxMessageDlgResult, mdrYes);
}

TEST_F(MessageDlgWindow, ClosingWithoutAButtonAnswersNone) {
    // Close box.
    OnShown([](TPlannerMessageBox& W) { W.close(); });
    VxMessageDlg("", "Текст", mdsInformation, MdBtn(mdbOk) | MdBtn(mdbCancel));
    EXPECT_EQ(VxMessageDlgResult, mdrNone);
    EXPECT_FALSE(Flag);

    // Escape, after an earlier answer.
    OnShown(
        [](TPlannerMessageBox& W) { QTest::mouseClick(Button(W, "VxColorPanel1"), Qt::LeftButton); });
    VxMessageDlg("", "Текст", mdsInformation, MdBtn(mdbOk));
    ASSERT_EQ(VxMessageDlgResult, mdrOk);
    OnShown([](TPlannerMessageBox&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    VxMessageDlg("", "Текст", mdsInformation, MdBtn(mdbOk));
    EXPECT_EQ(VxMessageDlgResult, mdrNone);
}

struct TStyleCase {
    TVxMdStyle Style;
    TVxMdMode Mode;
    const char* Caption;
    QColor Color;
    int Picture; // 1..8
};

void PrintTo(const TStyleCase& C, std::ostream* Os) {
    *Os << C.Caption << (C.Mode == mdmFunny ? " funny" : " vista");
}

class MessageDlgStyle : public MessageDlgWindow,
                        public ::testing::WithParamInterface<TStyleCase> {};

TEST_P(MessageDlgStyle, CaptionColourPicture) {
    const TStyleCase C = GetParam();
    VxMdMode = C.Mode;
    OnShown([C](TPlannerMessageBox& W) {
        EXPECT_EQ(W.windowTitle().toStdString(), C.Caption);
        EXPECT_EQ(W.palette().color(QPalette::Window), C.Color);
        for (int I = 0; I < 8; ++I)
            EXPECT_EQ(Images[I]->isVisible(), I + 1 == C.Picture) << "Image" << I + 1;
        W.reject();
    });
    VxMessageDlg("7", "Текст", C.Style, MdBtn(mdbOk));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageDlgStyle,
    ::testing::Values(
        TStyleCase{mdsInformation, mdmFunny, "Information", QColor(198, 250, 251), 1},
        TStyleCase{mdsConfirmation, mdmFunny, "Confirmation", QColor(211, 251, 198), 2},
        TStyleCase{mdsWarning, mdmFunny, "Warning", QColor(251, 251, 198), 3},
        TStyleCase{mdsError, mdmFunny, "Error [7]", QColor(250, 203, 199), 4},
        TStyleCase{mdsInformation, mdmVista, "Information", QColor(198, 250, 251), 5},
        TStyleCase{mdsConfirmation, mdmVista, "Confirmation", QColor(211, 251, 198), 6},
        TStyleCase{mdsWarning, mdmVista, "Warning", QColor(251, 251, 198), 7},
        TStyleCase{mdsError, mdmVista, "Error [7]", QColor(250, 203, 199), 8}));

TEST_F(MessageDlgWindow, ErrorWithoutTitleIsPlainError) {
    OnShown([](TPlannerMessageBox& W) {
        EXPECT_EQ(W.windowTitle(), "Error");
        W.reject();
    });
    VxMessageDlg("", "Текст", mdsError, MdBtn(mdbOk));
}

// Every line of a text longer than ten lines is measured, sized and drawn.
TEST_F(MessageDlgWindow, ManyLinesAreAllShown) {
    std::string Text;
    for (int I = 1; I <= 14; ++I)
        Text += "Строка " + std::to_string(I) + (I < 14 ? "$" : "");
    int H = PlannerMessageBox->LineHeight();
    OnShown([H](TPlannerMessageBox& W) {
        EXPECT_EQ(CountString, 14);
        ASSERT_EQ(ArrString.size(), 14u);
        EXPECT_EQ(ArrString[13], "Строка 14");
        EXPECT_EQ(W.PaintBox1->height(), 14 * H);
        EXPECT_EQ(W.PaintBox1->width(), MaxLenString);
        EXPECT_EQ(W.height(), 14 * H + 54);
        EXPECT_EQ(Btn[0]->y(), W.height() - 34);

        // Something dark is drawn in the band of the last line.
        QImage Box = W.PaintBox1->grab().toImage();
        bool Ink = false;
        for (int Y = 13 * H; Y < 14 * H && !Ink; ++Y)
            for (int X = 0; X < Box.width() && !Ink; ++X)
                Ink = qGray(Box.pixel(X, Y)) < 100;
        EXPECT_TRUE(Ink) << "the fourteenth line is not drawn";
        W.reject();
    });
    VxMessageDlg("", Text, mdsInformation, MdBtn(mdbOk));
}

TEST_F(MessageDlgWindow, GetInStringAndSetSizeOnTheGlobals) {
    Mess = "Первая!Вторая?Третья";
    GetInString();
    EXPECT_EQ(CountString, 3);
    EXPECT_EQ(ArrString, (Lines{"Первая!", "Вторая?", "Третья"}));
    int Widest = 0;
    for (const std::string& S : ArrString)
        Widest = std::max(Widest, PlannerMessageBox->TextWidth(S));
    EXPECT_EQ(MaxLenString, Widest);

    SetSize();
    int H = PlannerMessageBox->LineHeight();
    EXPECT_EQ(PlannerMessageBox->width(), MaxLenString + 60);
    EXPECT_EQ(PlannerMessageBox->height(), std::max(3 * H + 54, 94));
    EXPECT_EQ(PlannerMessageBox->PaintBox1->size(), QSize(MaxLenString, 3 * H));
}

TEST_F(MessageDlgWindow, MessErrNewShowsThePendingMessage) {
    LoadMsg();
    PendingMessage = 206;
    OnShown([](TPlannerMessageBox& W) {
        EXPECT_EQ(W.windowTitle(), "Error [206]");
        EXPECT_EQ(Mess, "Ошибка цифpового символа."); // Latin "p"
        EXPECT_TRUE(Images[3]->isVisible());
        EXPECT_TRUE(Btn[0]->isVisible());
        for (int I = 1; I < 7; ++I)
            EXPECT_FALSE(Btn[I]->isVisible()) << I;
        QTest::mouseClick(Btn[0], Qt::LeftButton);
    });
    MessErrNew();
    EXPECT_EQ(PendingMessage, 0);
    EXPECT_EQ(VxMessageDlgResult, mdrOk);
}

TEST_F(MessageDlgWindow, MessErrNewOutsideTheTableShowsMessageOne) {
    LoadMsg();
    for (int32_t Number : {400, 100000, -5}) {
        PendingMessage = Number;
        OnShown([](TPlannerMessageBox& W) {
            EXPECT_EQ(W.windowTitle(), "Error [1]");
            EXPECT_EQ(Mess, "Номер ошибки не определен.");
            W.reject();
        });
        MessErrNew();
        EXPECT_EQ(PendingMessage, 0) << Number;
    }
}

TEST_F(MessageDlgWindow, MessErrNewWithoutPendingMessageShowsNothing) {
    PendingMessage = 0;
    VxMessageDlgResult = mdrYes;
    bool Shown = false;
    OnNextModal([&Shown](QWidget* W) {
        Shown = true;
        W->close();
    });
    MessErrNew();
    EXPECT_TRUE(NextModalPending());
    OnNextModal({});
    EXPECT_FALSE(Shown);
    EXPECT_EQ(VxMessageDlgResult, mdrYes);
    EXPECT_EQ(PendingMessage, 0);
}
