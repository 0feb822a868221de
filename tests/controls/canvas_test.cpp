/*
 * Tests TCanvas pixel rules by painting into a 12 x 10 image and reading it back as text rows
 * compared with hand-drawn expectations. They show that rectangles stop one pixel short of their
 * right and bottom corner, where wide pens fall, that a clear pen shrinks the fill, that lines
 * include their start but not their end, and how font size and height convert.
 */
#include "controls/canvas.h"
#include "tests/controls/pixels.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Lime differs from the red pen and blue brush, so each pixel maps to exactly one symbol; any
// other colour, such as a blended edge, shows as '?'.
constexpr TColor Bg = clLime;

// Draws on a 12 x 10 picture and returns it as rows of '#' (pen), 'o'
// (brush) and '.' (untouched).
std::vector<std::string> Draw(const std::function<void(TCanvas&)>& Paint) {
    QImage Image(12, 10, QImage::Format_RGB32);
    Image.fill(ToQColor(Bg));
    TCanvas Canvas;
    Canvas.Pen.Color = clRed;
    Canvas.Brush.Color = clBlue;
    {
        // The block ends P's lifetime before any pixel is read back.
        TCanvasPaint P(Canvas, &Image);
        Paint(Canvas);
    }
    std::vector<std::string> Rows;
    for (int Y = 0; Y < Image.height(); ++Y) {
        std::string Row;
        for (int X = 0; X < Image.width(); ++X) {
            const TColor C = Px(Image, X, Y);
            Row += C == clRed ? '#' : C == clBlue ? 'o' : C == Bg ? '.' : '?';
        }
        Rows.push_back(Row);
    }
    return Rows;
}

TEST(Canvas, RectangleOutlinesUpToOneShortOfTheCorner) {
    // Rectangle(1, 1, 6, 5) outlines columns 1 to 5 and rows 1 to 4, and the brush fills only the
    // inside, columns 2 to 4 and rows 2 to 3.
    const auto Rows = Draw([](TCanvas& C) { C.Rectangle(1, 1, 6, 5); });
    const std::vector<std::string> Want = {
        "............", ".#####......", ".#ooo#......", ".#ooo#......", ".#####......",
        "............", "............", "............", "............", "............"};
    EXPECT_EQ(Rows, Want);
}

TEST(Canvas, WidePenIsCentredOnTheOutline) {
    // With width 3 the outline at columns 2 and 8 and rows 2 and 7 spreads one pixel each way,
    // giving columns 1 to 3 and 7 to 9 and rows 1 to 3 and 6 to 8.
    const auto W3 = Draw([](TCanvas& C) {
        C.Pen.Width = 3;
        C.Brush.Style = bsClear;
        C.Rectangle(2, 2, 9, 8);
    });
    const std::vector<std::string> Want3 = {
        "............", ".#########..", ".#########..", ".#########..", ".###...###..",
        ".###...###..", ".#########..", ".#########..", ".#########..", "............"};
    EXPECT_EQ(W3, Want3);
    // An even width leans to the top left: p - 1 .. p.
    const auto W2 = Draw([](TCanvas& C) {
        C.Pen.Width = 2;
        C.Brush.Style = bsClear;
        C.Rectangle(0, 0, 12, 10);
    });
    // With width 2 the right edge at column 11 covers columns 10 and 11, and the bottom edge at
    // row 9 covers rows 8 and 9; the left and top edges lose their outer pixel off the image.
    EXPECT_EQ(W2[0], "############");
    EXPECT_EQ(W2[1], "#.........##");
    EXPECT_EQ(W2[8], "############");
    EXPECT_EQ(W2[9], "############");
}

TEST(Canvas, ClearPenFillsOnePixelLess) {
    const auto Rows = Draw([](TCanvas& C) {
        C.Pen.Style = psClear;
        C.Rectangle(0, 0, 4, 3);
    });
    // With no pen, Rectangle(0, 0, 4, 3) fills columns 0 to 2 and rows 0 to 1, one short of where
    // an outline would have reached.
    EXPECT_EQ(Rows[0], "ooo.........");
    EXPECT_EQ(Rows[1], "ooo.........");
    EXPECT_EQ(Rows[2], "............");
}

TEST(Canvas, LinesCoverTheStartButNotTheEnd) {
    const auto Rows = Draw([](TCanvas& C) {
        // In every direction the start pixel is drawn and the end pixel is not, so a line from a
        // point to itself draws nothing.
        C.MoveTo(1, 0);
        C.LineTo(5, 0); // right
        C.MoveTo(5, 2);
        C.LineTo(1, 2); // left: 2..5
        C.MoveTo(8, 1);
        C.LineTo(8, 4); // down: rows 1..3
        C.MoveTo(3, 5);
        C.LineTo(3, 5); // empty
        C.MoveTo(0, 6);
        C.LineTo(3, 9); // diagonal: (0,6) (1,7) (2,8)
    });
    EXPECT_EQ(Rows[0], ".####.......");
    EXPECT_EQ(Rows[1], "........#...");
    EXPECT_EQ(Rows[2], "..####..#...");
    EXPECT_EQ(Rows[3], "........#...");
    EXPECT_EQ(Rows[4], "............");
    EXPECT_EQ(Rows[5], "............");
    EXPECT_EQ(Rows[6], "#...........");
    EXPECT_EQ(Rows[7], ".#..........");
    EXPECT_EQ(Rows[8], "..#.........");
    EXPECT_EQ(Rows[9], "............");
}

TEST(Canvas, FontSizeAndHeightAgree) {
    TFont F;
    // A default font has height -11, reported as size 8; size 10 sets height -13, and the Qt font
    // takes 13 pixels, the height's magnitude.
    EXPECT_EQ(F.Height, -11);
    EXPECT_EQ(F.Size(), 8);
    F.SetSize(10);
    EXPECT_EQ(F.Height, -13);
    EXPECT_EQ(F.ToQFont().pixelSize(), 13);
}

} // namespace
