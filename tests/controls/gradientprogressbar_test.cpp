/*
 * Tests TGradientProgressBar. FilledWidth is checked against a table of worked values. The painted
 * bar is checked pixel by pixel and against Picture(), which holds the bar without any text
 * overlay. Position changes, Max changes, colour counts and the text drawn over the bar are also
 * covered.
 */
#include "controls/gradientprogressbar.h"
#include "tests/controls/pixels.h"

#include <QTest>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct TWidthCase {
    std::uint32_t Position, Max;
    int LES, Width;
};

TEST(ProgressBarWidth, ExtendedPrecisionTable) {
    // The fill is Position/Max of LES, truncated: 7 * 324 / 2030 ≈ 1.12 gives 1, and 6 gives ≈
    // 0.96, so 0. A Max of 0 gives 0, and full 32-bit values still give the whole width.
    const TWidthCase Cases[] = {
        {1, 2030, 324, 0},      {6, 2030, 324, 0},   {7, 2030, 324, 1},
        {2030, 2030, 324, 324}, {50, 100, 246, 123}, {100, 100, 246, 246},
        {0, 100, 246, 0},       {1, 3, 3, 1},        {5, 0, 246, 0},
        {0, 0, 246, 0},         {50, 100, -4, -4},   {4294967295u, 4294967295u, 500, 500},
    };
    for (const TWidthCase& C : Cases)
        EXPECT_EQ(TGradientProgressBar::FilledWidth(C.Position, C.Max, C.LES), C.Width)
            << C.Position << "/" << C.Max << " x " << C.LES;
}

constexpr TColor Track = clWhite;
constexpr TColor Back = clSilver;

// Default bar 256 x 24, margin 5: track (5,5)-(251,19), LES 246.
TEST(ProgressBarPicture, HalfFull) {
    TGradientProgressBar Bar;
    Bar.SetPosition(50);
    const QImage I = Grab(Bar);
    EXPECT_EQ(Px(I, 0, 0), clBlack); // outer frame
    EXPECT_EQ(Px(I, 255, 23), clBlack);
    EXPECT_EQ(Px(I, 2, 2), Back);
    EXPECT_EQ(Px(I, 250, 12), clBlack); // track frame, right
    EXPECT_EQ(Px(I, 251, 12), Back);
    // Gradient on rows 5..18 of columns 5..127: grey - white - grey, band width 7.
    EXPECT_EQ(Px(I, 5, 5), Grey(128));
    // Half of LES 246 is 123 filled columns, 5..127. Rows 5..18 are 14 rows in two bands of 7, so
    // row 12 is white.
    EXPECT_EQ(Px(I, 127, 12), Grey(255));
    EXPECT_EQ(Px(I, 60, 18), Grey(128));
    EXPECT_EQ(Px(I, 128, 12), Track);
    EXPECT_EQ(Px(I, 128, 5), clBlack); // track frame, top
    // With no text the grab and the stored picture match exactly.
    EXPECT_EQ(I, Bar.Picture());
}

TEST(ProgressBarPicture, EmptyAndFull) {
    TGradientProgressBar Bar;
    QImage I = Grab(Bar);
    for (int X = 6; X <= 249; ++X)
        ASSERT_EQ(Px(I, X, 12), Track) << X;
    EXPECT_EQ(Px(I, 5, 12), clBlack);

    Bar.SetPosition(100);
    I = Grab(Bar);
    // At full the gradient reaches column 250 and covers the right track frame that shows black at
    // half.
    EXPECT_EQ(Px(I, 250, 12), Grey(255)); // reaches W - m
    EXPECT_EQ(Px(I, 250, 5), Grey(128));
    EXPECT_EQ(Px(I, 251, 12), Back);
}

TEST(ProgressBarPosition, RefusedAndClampedValues) {
    TGradientProgressBar Bar;
    Bar.SetPosition(30);
    const QImage Before = Bar.Picture();
    // 101 exceeds Max 100 and is refused: neither the position nor the picture changes.
    Bar.SetPosition(101);
    EXPECT_EQ(Bar.Position(), 30u);
    EXPECT_EQ(Bar.Picture(), Before);

    Bar.Inc(5);
    EXPECT_EQ(Bar.Position(), 35u);
    Bar.Inc(1000);
    EXPECT_EQ(Bar.Position(), 100u);
    Bar.SetPosition(99);
    Bar.Inc(std::numeric_limits<std::uint32_t>::max()); // must not wrap round
    EXPECT_EQ(Bar.Position(), 100u);
}

TEST(ProgressBarPosition, LoweringMaxFillsTheBarAtTheNextPaint) {
    TGradientProgressBar Bar;
    Bar.SetPosition(80);
    // SetMax alone does not clamp; the next paint pulls the position down to 40 and draws the bar
    // full.
    Bar.SetMax(40);
    EXPECT_EQ(Bar.Position(), 80u); // nothing redrawn yet
    const QImage I = Grab(Bar);
    EXPECT_EQ(Bar.Position(), 40u);
    EXPECT_EQ(Px(I, 250, 12), Grey(255));
}

TEST(ProgressBarPosition, MaxZeroDrawsAnEmptyTrack) {
    TGradientProgressBar Bar;
    Bar.SetMax(0);
    // With Max 0, Inc cannot move the position off 0.
    Bar.Inc(3);
    EXPECT_EQ(Bar.Position(), 0u);
    const QImage I = Grab(Bar);
    EXPECT_EQ(Px(I, 6, 12), Track);
    EXPECT_EQ(Px(I, 249, 12), Track);
}

TEST(ProgressBarPicture, SetupnoteBarFirstColumnAtSeven) {
    TGradientProgressBar Bar;
    Bar.resize(328, 24);
    Bar.SetMargin(2);
    // Width 328 with margin 2 gives LES 324, the 2030 row of the table. The unfilled track takes
    // BrushGradient's colour, and the area outside it takes BrushBackground's.
    Bar.SetGradient({clBlack, clRed, clBlack});
    Bar.BrushBackground().Color = clFuchsia;
    Bar.BrushGradient().Color = 0x78E4CC;
    Bar.SetPosition(0);
    Bar.SetMax(2030);
    for (std::uint32_t P = 1; P <= 6; ++P) {
        Bar.Inc(1);
        EXPECT_EQ(Px(Grab(Bar), 3, 11), 0x78E4CC) << P;
    }
    // The 7th step is the first whose fill is one column, column 2. Its 20 rows make two bands of
    // 10.
    Bar.Inc(1);
    const QImage I = Grab(Bar);
    // Rows 2..21: band width 10, row 12 pure red; column 2 only.
    EXPECT_EQ(Px(I, 2, 12), clRed);
    EXPECT_EQ(Px(I, 3, 12), 0x78E4CC);
    EXPECT_EQ(Px(I, 1, 12), clFuchsia);
}

TEST(ProgressBarPicture, ColorsOutsideOneToSixIsSolidWithABlackFrame) {
    // Counts 0 and 7 both fall outside 1..6. The filled part becomes solid Color1 with a black
    // frame round it.
    for (int N : {0, 7}) {
        TGradientProgressBar Bar;
        TGradientColors G;
        G.Colors[0] = clRed;
        G.Count = N;
        Bar.SetGradient(G);
        Bar.SetPosition(50);
        const QImage I = Grab(Bar);
        EXPECT_EQ(Px(I, 5, 12), clBlack) << N;
        EXPECT_EQ(Px(I, 127, 12), clBlack) << N;
        EXPECT_EQ(Px(I, 60, 5), clBlack) << N;
        EXPECT_EQ(Px(I, 60, 18), clBlack) << N;
        EXPECT_EQ(Px(I, 60, 12), clRed) << N;
        EXPECT_EQ(Px(I, 128, 12), Track) << N;
    }
}

TEST(ProgressBarText, PositionAsTextOverTheBarNotInThePicture) {
    TGradientProgressBar Bar;
    Bar.SetVisibleText(true);
    Bar.SetOutTextAsPosition(true);
    Bar.SetPosition(42);
    const QImage I = Grab(Bar);
    EXPECT_EQ(Bar.AText, "42");
    // The text makes the grab differ from Picture(), but columns 10 and 240 stay equal.
    EXPECT_NE(I, Bar.Picture());
    // The text lies in the middle only.
    for (int Y = 0; Y < 24; ++Y) {
        EXPECT_EQ(I.pixel(10, Y), Bar.Picture().pixel(10, Y));
        EXPECT_EQ(I.pixel(240, Y), Bar.Picture().pixel(240, Y));
    }

    Bar.SetOutTextAsPosition(false);
    Bar.AText.clear();
    // With the position text off, an empty AText draws nothing. A text set afterwards survives
    // SetPosition and is drawn.
    EXPECT_EQ(Grab(Bar), Bar.Picture());
    Bar.AText = "Копирование";
    Bar.SetPosition(43);
    EXPECT_EQ(Bar.AText, "Копирование");
    EXPECT_NE(Grab(Bar), Bar.Picture());
}

TEST(ProgressBarText, HiddenTextDrawsNothing) {
    TGradientProgressBar Bar;
    Bar.SetOutTextAsPosition(true);
    Bar.SetPosition(42);
    // Visible text is off by default, so no text is drawn even with the position text on.
    EXPECT_EQ(Grab(Bar), Bar.Picture());
}

} // namespace
