/*
 * Tests TGradientButton's three looks and its input handling. Look tests render a lone button with
 * Grab or RenderLook(mode) and compare pixel columns with the gradient arithmetic. Input tests use
 * a fixture that puts two buttons in a shown, active window. It replaces the tick source with
 * TFakeClock, so the press delay ends at once. At the first clock reading of a wait it records the
 * button's picture, the window's copy and the shown mode. Focus, not hover, chooses between the
 * leave and enter looks.
 */
#include "controls/buttonstyles.h"
#include "controls/gradientbutton.h"
#include "tests/controls/fakeclock.h"
#include "tests/controls/pixels.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Column 2 of a grab: beside the centred text and inside a one-pixel frame.
std::vector<TColor> Column(const QImage& Image, int X) {
    // The column is sampled top to bottom at X, giving one entry per row.
    std::vector<TColor> C;
    for (int Y = 0; Y < Image.height(); ++Y)
        C.push_back(Px(Image, X, Y));
    return C;
}

TEST(GradientButtonLook, DefaultLeaveLookRows) {
    TGradientButton B;
    B.setObjectName("GradientButton1");
    // Radius 1 leaves out the blue frame drawn at radius 0, so rows 0 and 23 show the bare
    // gradient.
    B.SetRadius(1);
    const auto Col = Column(Grab(B), 2);
    ASSERT_EQ(Col.size(), 24u);
    for (int Y = 0; Y <= 12; ++Y)
        EXPECT_EQ(Col[Y], Grey(128 + 127 * Y / 12)) << Y;
    EXPECT_EQ(Col[1], Grey(138));
    EXPECT_EQ(Col[12], Grey(255));
    EXPECT_EQ(Col[13], Grey(243));
    EXPECT_EQ(Col[23], Grey(128));
}

TEST(GradientButtonLook, RadiusZeroDrawsTheFrameRadiusOneDoesNot) {
    TGradientButton B;
    B.setObjectName("GradientButton1");
    // At radius 0 a one-pixel blue frame covers corners and edge midpoints of the 104 x 24 button.
    // Inside it, (1,1) is gradient row 1, which is 138.
    const QImage Framed = Grab(B);
    for (QPoint P : {QPoint(0, 0), QPoint(103, 0), QPoint(0, 23), QPoint(103, 23), QPoint(50, 0),
                     QPoint(0, 12), QPoint(103, 12), QPoint(50, 23)})
        EXPECT_EQ(Px(Framed, P.x(), P.y()), clBlue) << P.x() << "," << P.y();
    EXPECT_EQ(Px(Framed, 1, 1), Grey(138));
    B.SetRadius(1);
    const QImage Open = Grab(B);
    // Without the frame, (0,0) is gradient row 0 (128) and (103,12) is the white middle row.
    EXPECT_EQ(Px(Open, 0, 0), Grey(128));
    EXPECT_EQ(Px(Open, 103, 12), Grey(255));
}

TEST(GradientButtonLook, EnterAndPressLooks) {
    TGradientButton B;
    B.setObjectName("GradientButton1");
    // RenderLook draws a chosen mode without changing the shown one. The enter gradient runs from
    // light down to grey 128, so row 1 is 255 - 127/12 ≈ 244.
    const QImage Enter = B.RenderLook(bmEnter);
    EXPECT_EQ(Px(Enter, 0, 0), clFuchsia);
    EXPECT_EQ(Px(Enter, 2, 1), Grey(244));
    EXPECT_EQ(Px(Enter, 2, 12), Grey(128));
    const QImage Press = B.RenderLook(bmPress);
    EXPECT_EQ(Px(Press, 0, 0), clFuchsia);
    EXPECT_EQ(Px(Press, 2, 1), RGBToColor(244, 10, 10));
    EXPECT_EQ(Px(Press, 2, 12), Grey(128));
    // The press look goes red, grey 128, red. Row 22 is step 10 of 11 back toward red: 128 + 127 *
    // 10/11 ≈ 243.5 gives 243, and 128 - 128 * 10/11 ≈ 11.6 gives 11.
    EXPECT_EQ(Px(Press, 2, 22), RGBToColor(243, 11, 11));
}

TEST(GradientButtonLook, EmptyTextTakesTheComponentName) {
    TGradientButton B;
    B.setObjectName("GradientButton7");
    EXPECT_EQ(B.Text(), "");
    Grab(B);
    // An empty text is filled from the object name only once the button paints. An explicit text
    // set afterwards is kept.
    EXPECT_EQ(B.Text(), "GradientButton7");
    B.SetText("Выход");
    Grab(B);
    EXPECT_EQ(B.Text(), "Выход");
}

struct TColorsCase {
    int Colors;
    // Used is the 1-based palette entry expected in the bottom row.
    int Used; // 1: solid Color1
};

TEST(GradientButtonLook, ColorsUsesTheLowEightBits) {
    const std::array<TColor, 6> Palette = {clRed, clBlue, clLime, clYellow, clAqua, clFuchsia};
    // Only the low byte counts, so 258 acts as 2 and 262 as 6. The values 0, 1, 7, 255 and -1 (low
    // byte 255) all give solid Color1.
    const TColorsCase Cases[] = {{0, 1}, {7, 1}, {255, 1}, {-1, 1}, {1, 1},   {2, 2},
                                 {3, 3}, {4, 4}, {5, 5},   {6, 6},  {258, 2}, {262, 6}};
    for (const TColorsCase& C : Cases) {
        TGradientButton B;
        B.setObjectName("B");
        B.SetRadius(1);
        TGradientColors G;
        G.Colors = Palette;
        G.Count = C.Colors;
        B.ParamLeave().SetGradient(G);
        const auto Col = Column(Grab(B), 2);
        EXPECT_EQ(Col[1], C.Used == 1 ? clRed : Col[1]) << C.Colors;
        if (C.Used == 1) {
            for (int Y = 1; Y <= 22; ++Y)
                EXPECT_EQ(Col[Y], clRed) << C.Colors << " row " << Y;
        } else {
            // A real gradient starts with Color1 in row 0 and ends with the last used colour in
            // row 23.
            EXPECT_EQ(Col[0], clRed) << C.Colors;
            EXPECT_EQ(Col[23], Palette[C.Used - 1]) << C.Colors;
        }
    }
}

TEST(GradientButtonLook, CommonBevelOverridesEveryLooksWidth) {
    TGradientButton B;
    B.setObjectName("B");
    for (TButtonMode M : {bmLeave, bmEnter, bmPress})
        B.Param(M).SetBevelWidth(5);
    B.SetCommonBevel(2);
    for (TButtonMode M : {bmLeave, bmEnter, bmPress}) {
        const QImage I = B.RenderLook(M);
        const TColor Frame = B.Param(M).BevelColor();
        // A two-pixel pen centred on the outline at 0 and 103 / 0 and 23.
        EXPECT_EQ(Px(I, 0, 10), Frame) << M;
        EXPECT_NE(Px(I, 1, 10), Frame) << M;
        EXPECT_EQ(Px(I, 102, 10), Frame) << M;
        EXPECT_EQ(Px(I, 103, 10), Frame) << M;
        EXPECT_EQ(Px(I, 2, 0), Frame) << M;
        EXPECT_NE(Px(I, 2, 1), Frame) << M;
        EXPECT_EQ(Px(I, 2, 22), Frame) << M;
        EXPECT_EQ(Px(I, 2, 23), Frame) << M;
    }
    // With the common bevel at 0, each look's own width of 5 applies again. A five-pixel pen
    // centred on column 0 reaches column 2 but not column 3.
    B.SetCommonBevel(0);
    const QImage Own = B.RenderLook(bmLeave);
    EXPECT_EQ(Px(Own, 2, 10), clBlue);
    EXPECT_NE(Px(Own, 3, 10), clBlue);
}

struct TTextCase {
    TAlignment Align;
    int PenWidth;
    int CommonBevel;
};

TEST(GradientButtonLook, TextPlacement) {
    const TTextCase Cases[] = {{taLeftJustify, 0, 0},  {taLeftJustify, 1, 0},
                               {taLeftJustify, 3, 0},  {taLeftJustify, 5, 0},
                               {taLeftJustify, 5, 2},  {taRightJustify, 3, 0},
                               {taRightJustify, 0, 0}, {taCenter, 3, 0}};
    for (const TTextCase& C : Cases) {
        TGradientButton B;
        B.SetText("Сохранить");
        B.SetAlignment(C.Align);
        B.ParamEnter().SetBevelWidth(C.PenWidth);
        B.SetCommonBevel(C.CommonBevel);
        TCanvas M;
        M.Font = B.ParamEnter().Font();
        const int Tw = M.TextWidth("Сохранить");
        const int Th = M.TextHeight("Сохранить");
        // A nonzero common bevel replaces the look's pen width. The inset from the side is half
        // that width, at least 1, plus one. Pen 5 gives x = 3, and pen 0 or 1 gives x = 2.
        const int W = C.CommonBevel != 0 ? C.CommonBevel : C.PenWidth;
        const int HW = W / 2 == 0 ? 1 : W / 2;
        const int X = C.Align == taLeftJustify    ? HW + 1
                      : C.Align == taRightJustify ? 104 - Tw - HW - 1
                                                  : (104 - Tw) / 2;
        // Vertical placement is (24 - Th) / 2 in every case.
        EXPECT_EQ(B.TextPos(bmEnter), QPoint(X, (24 - Th) / 2)) << C.Align << " " << W;
    }
    TGradientButton B;
    B.SetAlignment(taLeftJustify);
    B.ParamLeave().SetBevelWidth(3);
    // TextPos uses the given mode's own bevel: the leave width of 3 gives a half-width of 1, so x
    // = 2.
    EXPECT_EQ(B.TextPos(bmLeave).x(), 2);
}

TEST(GradientButtonLook, DisabledTextIsGrey) {
    // The darkest channel over the whole frameless, all-white button can only come from the text.
    // Enabled text must be dark, and disabled text must be a mid grey.
    auto DarkestInText = [](bool Enabled) {
        TGradientButton B;
        B.SetText("ШШШШШ");
        B.SetRadius(1);
        B.ParamLeave().SetGradient({clWhite, clWhite, clWhite});
        B.setEnabled(Enabled);
        const QImage I = Grab(B);
        int Darkest = 255;
        for (int Y = 0; Y < I.height(); ++Y)
            for (int X = 0; X < I.width(); ++X) {
                const QColor C(I.pixel(X, Y));
                Darkest = std::min({Darkest, C.red(), C.green(), C.blue()});
            }
        return Darkest;
    };
    EXPECT_LT(DarkestInText(true), 100);
    const int Disabled = DarkestInText(false);
    EXPECT_GE(Disabled, 128);
    EXPECT_LT(Disabled, 200);
}

// A shown, active window with two buttons; clock replaced so the press
// feedback runs instantly and can be observed while it waits.
class GradientButtonInput : public ::testing::Test {
protected:
    void SetUp() override {
        Host = std::make_unique<QWidget>();
        Host->resize(300, 60);
        B = new TGradientButton(Host.get());
        B->setObjectName("GradientButton1");
        B->move(10, 10);
        Other = new TGradientButton(Host.get());
        Other->setObjectName("GradientButton2");
        Other->move(150, 10);
        // This runs on every clock reading, but only the first reading of a wait records state.
        // That captures what is shown while the press delay runs.
        Clock.OnRead = [this] {
            if (Clock.Reads == 1) {
                SeenDuringWait = Grab(*B);
                OnScreenDuringWait = Screen();
                ModeDuringWait = B->ShownMode();
            }
        };
        Host->show();
        Host->activateWindow();
        // If the window never becomes active, SetUp stops here and the test does not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Host.get()));
        // Focus on the other button puts B in its leave look to start with.
        Other->setFocus();
        // Showing and focusing may read the clock, so the count is reset to measure only the
        // test's own readings.
        Clock.Reads = 0;
    }

    void Enter(QWidget* W) {
        // The enter event is sent straight to the widget at local point (5,5); no real pointer
        // moves.
        QEnterEvent E(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(W, &E);
    }

    // What the window system holds for the button, not a fresh rendering.
    QImage Screen() {
        // B is a direct child of Host, so its x() and y() are already window coordinates for
        // grabWindow.
        return Host->screen()
            ->grabWindow(Host->winId(), B->x(), B->y(), B->width(), B->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<QWidget> Host;
    TGradientButton* B = nullptr;
    QImage OnScreenDuringWait;
    TGradientButton* Other = nullptr;
    // The clock starts 10 ms before midnight and steps 7 ms, so a press delay crosses the wrap to
    // tick 0. It is a member, so its tick source is installed before SetUp.
    TFakeClock Clock{86399990, 7};
    QImage SeenDuringWait;
    TButtonMode ModeDuringWait = bmLeave;
};

TEST_F(GradientButtonInput, FocusDecidesTheLook) {
    EXPECT_EQ(B->ShownMode(), bmLeave);
    B->setFocus();
    EXPECT_EQ(B->ShownMode(), bmEnter);
    // The whole shown picture must equal the enter rendering, not just its mode.
    EXPECT_EQ(Grab(*B), B->RenderLook(bmEnter));
    Other->setFocus();
    EXPECT_EQ(B->ShownMode(), bmLeave);
    EXPECT_EQ(Grab(*B), B->RenderLook(bmLeave));
}

// Each step changes the picture of the shown button, and the window shows
// the change once the event loop has run, without an update() of the caller.
TEST_F(GradientButtonInput, SettersRepaintTheShownButton) {
    struct TStep {
        const char* Setter;
        std::function<void()> Change;
    };
    // Each setter alone must visibly change B's picture, and the window must catch up without help
    // from the caller.
    const TStep Steps[] = {
        {"SetPanelMode", [this] { B->SetPanelMode(pmPanel); }},
        {"SetCommonBevel", [this] { B->SetCommonBevel(3); }},
        {"SetRadius", [this] { B->SetRadius(1); }},
        {"SetText", [this] { B->SetText("Выход"); }},
        {"SetAlignment", [this] { B->SetAlignment(taLeftJustify); }},
        {"SetParamLeave",
         [this] {
             TParameters Red = B->ParamLeave();
             Red.SetGradient({clRed});
             B->SetParamLeave(Red);
         }},
    };
    B->setFocus();
    // B is focused, so it first shows the enter look: row 1 is 244.
    ASSERT_EQ(Px(Screen(), 2, 1), Grey(244));
    for (const TStep& S : Steps) {
        const QImage Before = Screen();
        S.Change();
        // The fresh rendering is compared with the window copy from before the change, which shows
        // that the setter altered the picture.
        EXPECT_NE(Grab(*B), Before) << S.Setter << " changes nothing";
        // qWaitFor keeps running the event loop until the window's copy matches the fresh
        // rendering.
        EXPECT_TRUE(QTest::qWaitFor([this] { return Screen() == Grab(*B); })) << S.Setter;
    }
    // Panel mode set in the first step keeps the leave look. That is why the red leave gradient is
    // what shows, solid at this point right of the left-justified text.
    EXPECT_EQ(Px(Screen(), 95, 3), clRed);
}

TEST_F(GradientButtonInput, PointerEnteringTakesTheFocusLeavingKeepsIt) {
    // Pointer entry takes the focus and with it the enter look; the leave event takes away
    // neither.
    Enter(B);
    EXPECT_TRUE(B->hasFocus());
    EXPECT_EQ(B->ShownMode(), bmEnter);
    QEvent Leave(QEvent::Leave);
    QApplication::sendEvent(B, &Leave);
    EXPECT_TRUE(B->hasFocus());
    EXPECT_EQ(B->ShownMode(), bmEnter);
}

TEST_F(GradientButtonInput, EnterAndSpaceShowThePressThenClickOnce) {
    QSignalSpy Clicks(B, &TGradientButton::clicked);
    B->setFocus();
    for (Qt::Key K : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        Clicks.clear();
        // Resetting per key makes the capture at the first reading belong to this key's wait.
        Clock.Reads = 0;
        SeenDuringWait = QImage();
        QTest::keyClick(B, K);
        EXPECT_EQ(Clicks.count(), 1);
        EXPECT_EQ(ModeDuringWait, bmPress);
        EXPECT_EQ(SeenDuringWait, B->RenderLook(bmPress));
        // The window already held the press look during the wait, so the repaint reached the
        // screen before the delay.
        EXPECT_EQ(OnScreenDuringWait, B->RenderLook(bmPress));
        // After the delay the window is back to the enter look.
        EXPECT_EQ(Screen(), B->RenderLook(bmEnter));
        EXPECT_EQ(B->ShownMode(), bmEnter);
        EXPECT_FALSE(B->Pressing());
    }
    Clicks.clear();
    QTest::keyClick(B, Qt::Key_A);
    QTest::keyClick(B, Qt::Key_Space, Qt::ControlModifier);
    // A bare Space press counts as the single click expected below; A and Ctrl+Space add none.
    QTest::keyPress(B, Qt::Key_Space, {}, -1);
    // A held Space (auto-repeat) presses once, not once per repeat.
    QKeyEvent Repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
    QApplication::sendEvent(B, &Repeat);
    EXPECT_EQ(Clicks.count(), 1);
    // In panel mode Space no longer clicks.
    B->SetPanelMode(pmPanel);
    QTest::keyClick(B, Qt::Key_Space);
    EXPECT_EQ(Clicks.count(), 1);
}

// What a screen reader meets: a push button named by its caption that can be
// pressed, or in panel mode a plain text.
TEST_F(GradientButtonInput, AccessibleAsAPushButton) {
    B->SetText("Сохранить");
    QSignalSpy Clicks(B, &TGradientButton::clicked);
    QAccessibleInterface* A = QAccessible::queryAccessibleInterface(B);
    ASSERT_NE(A, nullptr);
    EXPECT_EQ(A->role(), QAccessible::Button);
    EXPECT_EQ(A->text(QAccessible::Name), QString("Сохранить"));
    EXPECT_TRUE(A->state().focusable);
    QAccessibleActionInterface* Actions = A->actionInterface();
    ASSERT_NE(Actions, nullptr);
    ASSERT_TRUE(Actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The press action does not click synchronously; QTRY_COMPARE spins the event loop until the
    // click arrives.
    Actions->doAction(QAccessibleActionInterface::pressAction());
    // The press comes from the event loop, as a click would.
    EXPECT_EQ(Clicks.count(), 0);
    QTRY_COMPARE(Clicks.count(), 1);

    // An explicit accessible name replaces the caption as the name.
    B->setAccessibleName("Сохранить список");
    EXPECT_EQ(A->text(QAccessible::Name), QString("Сохранить список"));

    // A disabled button offers no press action. In panel mode it reports itself as static text
    // with no press action.
    B->setEnabled(false);
    EXPECT_FALSE(Actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    B->setEnabled(true);
    B->SetPanelMode(pmPanel);
    EXPECT_EQ(A->role(), QAccessible::StaticText);
    EXPECT_FALSE(Actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

TEST_F(GradientButtonInput, PressWaitsDelayPressAcrossMidnight) {
    // From 10 ms before midnight in 7 ms steps, 17 steps make only 119 ms, below 120. 18 steps
    // make 126 ms, which is 19 readings counting the first.
    B->SetDelayPress(120);
    QTest::mousePress(B, Qt::LeftButton, {}, QPoint(5, 5));
    // Readings every 7 ms from 10 ms before midnight: 18 steps reach 126.
    EXPECT_EQ(Clock.Reads, 19);
    // The release ends the press so the button is not left held down.
    QTest::mouseRelease(B, Qt::LeftButton, {}, QPoint(5, 5));
}

TEST_F(GradientButtonInput, MouseButtons) {
    QSignalSpy Clicks(B, &TGradientButton::clicked);
    QSignalSpy Downs(B, &TGradientButton::mouseDown);
    QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(Clicks.count(), 1);
    // A left click shows the press look during the delay, clicks once and ends in the enter look.
    EXPECT_EQ(ModeDuringWait, bmPress);
    EXPECT_EQ(SeenDuringWait, B->RenderLook(bmPress));
    EXPECT_EQ(OnScreenDuringWait, B->RenderLook(bmPress));
    EXPECT_EQ(B->ShownMode(), bmEnter);

    for (Qt::MouseButton Button : {Qt::RightButton, Qt::MiddleButton}) {
        Clicks.clear();
        Clock.Reads = 0;
        // The mode is reset so a bmPress left from the left click cannot pass the check.
        ModeDuringWait = bmLeave;
        QTest::mouseClick(B, Button, {}, QPoint(20, 10));
        EXPECT_EQ(Clicks.count(), 0) << Button;
        EXPECT_EQ(ModeDuringWait, bmPress) << Button;
    }
    EXPECT_EQ(Downs.count(), 3);
    // mouseDown fires for all three buttons in order, so entry 1 is the right button.
    EXPECT_EQ(Downs.at(1).at(0).value<Qt::MouseButton>(), Qt::RightButton);

    // Released outside the control: no click.
    Clicks.clear();
    QTest::mousePress(B, Qt::LeftButton, {}, QPoint(5, 5));
    // X = 200 lies outside the 104-pixel-wide button, so the release cancels the click.
    QTest::mouseRelease(B, Qt::LeftButton, {}, QPoint(200, 5));
    EXPECT_EQ(Clicks.count(), 0);
}

TEST_F(GradientButtonInput, DisabledButtonNeitherFocusesNorClicks) {
    QSignalSpy Clicks(B, &TGradientButton::clicked);
    B->setEnabled(false);
    Enter(B);
    B->setFocus();
    EXPECT_FALSE(B->hasFocus());
    QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(B, Qt::Key_Return);
    EXPECT_EQ(Clicks.count(), 0);
    // No clock reading means no press delay ran at all.
    EXPECT_EQ(Clock.Reads, 0);
    EXPECT_EQ(B->ShownMode(), bmLeave);
}

TEST_F(GradientButtonInput, PanelModeKeepsTheLeaveLook) {
    QSignalSpy Clicks(B, &TGradientButton::clicked);
    B->SetPanelMode(pmPanel);
    // Panel mode turns tab stop off; entering still takes the focus but leaves the leave look.
    EXPECT_FALSE(B->TabStop());
    Enter(B);
    EXPECT_TRUE(B->hasFocus());
    EXPECT_EQ(B->ShownMode(), bmLeave);
    QTest::keyClick(B, Qt::Key_Return);
    EXPECT_EQ(Clicks.count(), 0);
    QTest::mouseClick(B, Qt::RightButton, {}, QPoint(5, 5));
    // A right click in panel mode starts no press delay.
    EXPECT_EQ(Clock.Reads, 0);
    // The base click still fires on a left release.
    QTest::mouseClick(B, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Clicks.count(), 1);
    EXPECT_EQ(Grab(*B), B->RenderLook(bmLeave));
    B->SetPanelMode(pmButton);
    // Returning to button mode does not turn the tab stop back on.
    EXPECT_FALSE(B->TabStop());
}

TEST(ButtonStyles, LooksOfTheNamedStyles) {
    TGradientButton B;
    B.setObjectName("B");
    TGradientColors Five = B.ParamEnter().Gradient();
    Five.Count = 5;
    // The enter gradient is set to 5 colours first, so the style must bring it back to 3.
    B.ParamEnter().SetGradient(Five);
    ApplyMainWindowStyle(&B);
    EXPECT_EQ(B.ParamLeave().BevelColor(), RGBToColor(193, 207, 230));
    EXPECT_EQ(B.ParamEnter().BevelColor(), RGBToColor(215, 169, 85));
    EXPECT_EQ(B.ParamEnter().Gradient().Count, 3);
    EXPECT_EQ(B.ParamPress().BevelWidth(), 3);
    // The leave bevel colour shows on the left edge at (1,10).
    EXPECT_EQ(Px(B.RenderLook(bmLeave), 1, 10), RGBToColor(193, 207, 230));

    ApplyDialogStyle(&B);
    EXPECT_EQ(B.ParamLeave().Gradient().Colors[1], clBlue);
    EXPECT_EQ(B.ParamEnter().Font().Color, clWhite);
    EXPECT_EQ(B.ParamPress().Font().Color, clBlack);
    EXPECT_EQ(B.ParamLeave().BevelWidth(), 0);

    ApplyFlatGreyStyle(&B);
    EXPECT_EQ(B.ParamLeave().BevelColor(), clBlue);
    EXPECT_EQ(B.ParamLeave().BevelWidth(), 0);
    EXPECT_EQ(B.ParamLeave().Font().Color, clBlack);
    EXPECT_EQ(B.ParamLeave().Font().Height, -11);
    // The flat grey style also sets the press delay to 50.
    EXPECT_EQ(B.DelayPress(), 50);
}

} // namespace
