/*
 * Tests the gradient helpers from pure arithmetic up to pixels. Band widths and channel values are
 * checked against worked numbers. ForEachGradientLine output is checked both as raw lines and as
 * final colours per position. DrawGradient paints onto a green image through TCanvas and
 * TCanvasPaint, so any pixel still green was not drawn. The pixels are read back with Px.
 */
#include "controls/canvas.h"
#include "controls/gradient.h"
#include "tests/controls/pixels.h"

#include <array>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

// Final colour of each position, as the lines overwrite each other.
std::map<int, TColor> Fill(int Mass, std::vector<TColor> Colors) {
    // The map keeps only the last colour written to each position, so where two bands meet the
    // later band wins, and size() counts distinct positions rather than lines.
    std::map<int, TColor> Rows;
    ForEachGradientLine(Mass, Colors, [&](int Stelle, TColor C) { Rows[Stelle] = C; });
    return Rows;
}

struct TBandCase {
    int Mass, Bands, Width;
};

TEST(GradientBandWidth, RoundsHalfToEven) {
    // Cases are {Mass, Bands, Width}: 25/2 = 12.5 gives 12, 27/2 = 13.5 gives 14, 23/2 = 11.5
    // gives 12, 3/2 = 1.5 gives 2, -3/2 = -1.5 gives -2, and 2/5 = 0.4 gives 0.
    const TBandCase Cases[] = {{24, 2, 12}, {25, 2, 12}, {27, 2, 14}, {24, 5, 5},
                               {23, 2, 12}, {2, 5, 0},   {3, 2, 2},   {-3, 2, -2}};
    for (const TBandCase& C : Cases)
        EXPECT_EQ(GradientBandWidth(C.Mass, C.Bands), C.Width) << C.Mass << "/" << C.Bands;
}

TEST(GradientChannel, ExtendedPrecisionKeepsThirdsBelowOne) {
    // 3 * (1/3 as double) rounds to 1 in double but not in extended precision.
    EXPECT_EQ(GradientChannel(0, 3, 1, 3), 0);
    // Two steps of three from 0 toward 3 land just below 2 and truncate to 1; only the full step
    // reaches 3 exactly.
    EXPECT_EQ(GradientChannel(0, 3, 2, 3), 1);
    EXPECT_EQ(GradientChannel(0, 3, 3, 3), 3);
    // One third of the way from 255 down to 0 subtracts just under 85, which leaves 170.
    EXPECT_EQ(GradientChannel(255, 0, 1, 3), 170);
}

TEST(GradientFill, DefaultButtonRows) {
    const auto Rows = Fill(24, {clGray, clWhite, clGray});
    ASSERT_EQ(Rows.size(), 24u);
    EXPECT_EQ(Rows.at(0), Grey(128));
    EXPECT_EQ(Rows.at(1), Grey(138));
    EXPECT_EQ(Rows.at(12), Grey(255));
    // The last band runs from row 12 to row 23, which is 11 steps rather than 12. So row 13 is 255
    // - 127/11 ≈ 243.5, truncated to 243.
    EXPECT_EQ(Rows.at(13), Grey(243));
    EXPECT_EQ(Rows.at(23), Grey(128));
    // The first band has 12 steps, so the integer expression 128 + 127 * J / 12 matches the
    // truncated interpolation, e.g. row 1 gives 138.
    for (int J = 0; J <= 12; ++J)
        EXPECT_EQ(Rows.at(J), Grey(128 + 127 * J / 12)) << J;
}

TEST(GradientFill, BandsMeetOnTheSharedColour) {
    std::vector<std::pair<int, TColor>> Lines;
    const std::vector<TColor> Colors{clBlack, clRed, clBlue};
    // This test collects into a vector rather than Fill's map, so the doubled line at the band
    // boundary stays visible.
    ForEachGradientLine(24, Colors, [&](int S, TColor C) { Lines.emplace_back(S, C); });
    // 13 lines in the first band, 12 in the last; position 12 drawn by both.
    ASSERT_EQ(Lines.size(), 25u);
    EXPECT_EQ(Lines[12], std::make_pair(12, clRed));
    EXPECT_EQ(Lines[13], std::make_pair(12, clRed));
    EXPECT_EQ(Lines.back(), std::make_pair(23, clBlue));
}

TEST(GradientFill, OddExtentRoundsTheBandAndStretchesTheLast) {
    const auto Rows = Fill(25, {clBlack, clWhite, clBlack});
    ASSERT_EQ(Rows.size(), 25u);
    EXPECT_EQ(Rows.at(12), clWhite);
    EXPECT_EQ(Rows.at(24), clBlack);
    // Last band spans 12 steps: 255 - 255 * 6 / 12.
    EXPECT_EQ(Rows.at(18), Grey(127));
}

TEST(GradientFill, ExtentSmallerThanTheBands) {
    // Five bands over two positions round to width 0. The last band, aqua to fuchsia, stretches
    // over both positions and overwrites what the earlier bands drew at 0.
    const auto Rows = Fill(2, {clRed, clLime, clBlue, clYellow, clAqua, clFuchsia});
    ASSERT_EQ(Rows.size(), 2u);
    EXPECT_EQ(Rows.at(0), clAqua);
    EXPECT_EQ(Rows.at(1), clFuchsia);
}

TEST(GradientFill, EmptyOrNegativeExtentIsHarmless) {
    EXPECT_NO_THROW(Fill(0, {clRed, clBlue}));
    EXPECT_TRUE(Fill(-5, {clRed, clBlue}).empty());
}

TEST(DrawGradient, FewerThanTwoColoursRaisesAndDrawsNothing) {
    QImage Image(10, 10, QImage::Format_RGB32);
    Image.fill(Qt::green);
    TCanvas Canvas;
    TCanvasPaint Paint(Canvas, &Image);
    // Both an empty list and a single colour must throw before anything is painted. The green
    // pixel checked afterwards proves nothing was drawn.
    for (std::vector<TColor> Colors : {std::vector<TColor>{}, std::vector<TColor>{clRed}}) {
        try {
            DrawGradient(Canvas, Rect(0, 0, 10, 10), false, Colors);
            FAIL() << "no exception for " << Colors.size() << " colours";
        } catch (const EMathError& E) {
            EXPECT_STREQ(E.what(), "Ошибка смешения цветов.");
        }
    }
    Canvas.Detach();
    EXPECT_EQ(Image.pixel(5, 5), QColor(Qt::green).rgb());
}

TEST(DrawGradient, DrawsLinesInsideTheRectAndRestoresThePen) {
    QImage Image(12, 8, QImage::Format_RGB32);
    Image.fill(Qt::green);
    TCanvas Canvas;
    Canvas.Pen = {clLime, 4, psClear};
    {
        TCanvasPaint Paint(Canvas, &Image);
        const std::vector<TColor> Colors{clBlack, clWhite};
        DrawGradient(Canvas, Rect(2, 1, 10, 7), true, Colors);
    }
    EXPECT_EQ(Canvas.Pen, (TPen{clLime, 4, psClear}));
    // Vertical lines from column 2 (black) to column 9 (white), rows 1..6.
    EXPECT_EQ(Px(Image, 2, 1), clBlack);
    EXPECT_EQ(Px(Image, 9, 6), clWhite);
    // Columns 2..9 form one band of 7 steps, so column 5 is step 3: 255 * 3 / 7 = 109. The right
    // and bottom edges of the rect are not drawn.
    EXPECT_EQ(Px(Image, 5, 3), Grey(255 * 3 / 7));
    EXPECT_EQ(Px(Image, 1, 3), FromQColor(Qt::green));
    EXPECT_EQ(Px(Image, 10, 3), FromQColor(Qt::green));
    EXPECT_EQ(Px(Image, 5, 0), FromQColor(Qt::green));
    EXPECT_EQ(Px(Image, 5, 7), FromQColor(Qt::green));
}

TEST(GradientColors, GivenColoursThenGrey) {
    const TGradientColors Default;
    EXPECT_EQ(Default, TGradientColors({clGray, clWhite, clGray}));
    EXPECT_FALSE(Default.Horizontal);
    const TGradientColors Two({clRed, clBlue}, true);
    // Unused slots are padded with clGray up to six, while Count records how many colours were
    // given.
    EXPECT_EQ(Two.Colors, (std::array<TColor, 6>{clRed, clBlue, clGray, clGray, clGray, clGray}));
    EXPECT_EQ(Two.Count, 2);
    EXPECT_TRUE(Two.Horizontal);
    EXPECT_EQ(TGradientColors({clRed}).Colors[1], clGray);
    // Seven colours do not fit the six slots.
    EXPECT_THROW(TGradientColors({clRed, clRed, clRed, clRed, clRed, clRed, clRed}),
                 std::invalid_argument);
}

TEST(DrawGradient, SystemColoursAreResolved) {
    QImage Image(4, 4, QImage::Format_RGB32);
    TCanvas Canvas;
    TCanvasPaint Paint(Canvas, &Image);
    // clBtnFace is a system colour; the pixel must equal its resolved RGB, not the raw value.
    const std::vector<TColor> Colors{clBtnFace, clBtnFace};
    DrawGradient(Canvas, Rect(0, 0, 4, 4), false, Colors);
    Canvas.Detach();
    EXPECT_EQ(Px(Image, 1, 1), ColorToRGB(clBtnFace));
}

} // namespace
