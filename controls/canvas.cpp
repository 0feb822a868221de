/*
 * Draws lines, rectangles, text and images through a QPainter using the pixel rules in the header.
 * Every line, outline, fill and text background goes through Span, which fills an inclusive pixel
 * rectangle, so nothing is antialiased. TCanvasPaint makes a QPainter for a device and attaches it
 * for one scope. Drawing calls without an attached painter do nothing, but text measuring still
 * works. Pen, brush and font are public fields that each call reads as it finds them.
 */
#include "controls/canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <utility>

int TFont::Size() const {
    // A non-negative Height is returned unchanged as the size.
    if (Height >= 0)
        return Height;
    // The +48 rounds to the nearest point; for example -11 gives (792 + 48) / 96 = 8.
    return (-Height * 72 + 48) / 96;
}

void TFont::SetSize(int Points) {
    // The +36 rounds to the nearest pixel; for example 8 points gives (768 + 36) / 72 = 11, stored
    // as -11.
    Height = -((Points * 96 + 36) / 72);
}

QFont TFont::ToQFont() const {
    QFont F(QString::fromStdString(Name));
    // Height 0 keeps Qt's default size; any other height becomes a pixel size with its sign
    // dropped.
    if (Height != 0)
        F.setPixelSize(std::abs(Height));
    F.setBold((Style & fsBold) != 0);
    F.setItalic((Style & fsItalic) != 0);
    F.setUnderline((Style & fsUnderline) != 0);
    F.setStrikeOut((Style & fsStrikeOut) != 0);
    return F;
}

void TCanvas::Attach(QPainter* Painter) {
    FPainter = Painter;
    // Antialiasing is turned off so that fillRect covers whole pixels only.
    if (FPainter != nullptr)
        FPainter->setRenderHint(QPainter::Antialiasing, false);
}

void TCanvas::Detach() {
    FPainter = nullptr;
}

void TCanvas::Span(int X1, int Y1, int X2, int Y2, TColor Color) {
    // A reversed span draws nothing. Equal bounds still draw one pixel row or column, because the
    // bounds are inclusive.
    if (FPainter == nullptr || X2 < X1 || Y2 < Y1)
        return;
    FPainter->fillRect(QRect(X1, Y1, X2 - X1 + 1, Y2 - Y1 + 1), ToQColor(Color));
}

void TCanvas::LineTo(int X, int Y) {
    const QPoint From = FPenPos;
    FPenPos = QPoint(X, Y);
    // The pen position moves even when nothing is drawn, so the next LineTo starts from here.
    if (Pen.Style == psClear || From == FPenPos)
        return;
    // Width 0 counts as 1. A centres the pen: width 3 gives A = 1, so it covers p-1 to p+1.
    const int W = Pen.Width < 1 ? 1 : Pen.Width;
    const int A = W / 2;
    int X0 = From.x();
    int Y0 = From.y();
    if (Y0 == Y) {
        // The end point is left out: the span runs up to one short of X.
        const int Lo = X > X0 ? X0 : X + 1;
        const int Hi = X > X0 ? X - 1 : X0;
        Span(Lo, Y0 - A, Hi, Y0 - A + W - 1, Pen.Color);
        return;
    }
    if (X0 == X) {
        const int Lo = Y > Y0 ? Y0 : Y + 1;
        const int Hi = Y > Y0 ? Y - 1 : Y0;
        Span(X0 - A, Lo, X0 - A + W - 1, Hi, Pen.Color);
        return;
    }
    // Bresenham, end point excluded; a wide pen stamps a square per point.
    const int Dx = std::abs(X - X0);
    const int Dy = -std::abs(Y - Y0);
    const int Sx = X0 < X ? 1 : -1;
    const int Sy = Y0 < Y ? 1 : -1;
    int Error = Dx + Dy;
    // The loop stamps a point before it steps and stops on reaching (X, Y), so the end point is
    // never stamped.
    while (X0 != X || Y0 != Y) {
        Span(X0 - A, Y0 - A, X0 - A + W - 1, Y0 - A + W - 1, Pen.Color);
        const int E2 = 2 * Error;
        if (E2 >= Dy) {
            Error += Dy;
            X0 += Sx;
        }
        if (E2 <= Dx) {
            Error += Dx;
            Y0 += Sy;
        }
    }
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    if (X2 < X1)
        std::swap(X1, X2);
    if (Y2 < Y1)
        std::swap(Y1, Y2);
    // A rectangle with zero width or height draws nothing, not even its outline.
    if (X2 == X1 || Y2 == Y1)
        return;
    if (Pen.Style == psClear) {
        // Without a pen the platform fills one pixel less to the right and below.
        if (Brush.Style == bsSolid)
            Span(X1, Y1, X2 - 2, Y2 - 2, Brush.Color);
        return;
    }
    if (Brush.Style == bsSolid)
        Span(X1, Y1, X2 - 1, Y2 - 1, Brush.Color);
    const int W = Pen.Width < 1 ? 1 : Pen.Width;
    const int A = W / 2;
    const int L = X1 - A;
    const int T = Y1 - A;
    // R and B place the right and bottom edges centred on X2-1 and Y2-1. With width 1, L = X1 and
    // R = X2-1; with width 3, L = X1-1 and R = X2.
    const int R = X2 - 1 - A + W - 1;
    const int B = Y2 - 1 - A + W - 1;
    Span(L, T, R, T + W - 1, Pen.Color);
    Span(L, Y2 - 1 - A, R, B, Pen.Color);
    Span(L, T, L + W - 1, B, Pen.Color);
    Span(X2 - 1 - A, T, R, B, Pen.Color);
}

void TCanvas::FillRect(const TRect& R) {
    Span(R.Left, R.Top, R.Right - 1, R.Bottom - 1, Brush.Color);
}

void TCanvas::TextOut(int X, int Y, const QString& Text) {
    const QFont F = Font.ToQFont();
    const QFontMetrics Fm(F);
    // The width is measured even without a painter, so the pen position always advances.
    const int W = Fm.horizontalAdvance(Text);
    if (FPainter != nullptr && !Text.isEmpty()) {
        if (Brush.Style == bsSolid)
            Span(X, Y, X + W - 1, Y + Fm.height() - 1, Brush.Color);
        FPainter->setFont(F);
        FPainter->setPen(ToQColor(Font.Color));
        // drawText takes a baseline, so adding the ascent turns the cell's top-left corner into
        // that baseline.
        FPainter->drawText(QPoint(X, Y + Fm.ascent()), Text);
    }
    FPenPos = QPoint(X + W, Y);
}

int TCanvas::TextWidth(const QString& Text) const {
    return QFontMetrics(Font.ToQFont()).horizontalAdvance(Text);
}

// Only the font decides the height; the text argument is not used.
int TCanvas::TextHeight(const QString&) const {
    return QFontMetrics(Font.ToQFont()).height();
}

void TCanvas::Draw(int X, int Y, const QImage& Picture) {
    if (FPainter != nullptr)
        FPainter->drawImage(X, Y, Picture);
}

TCanvasPaint::TCanvasPaint(TCanvas& Canvas, QPaintDevice* Device)
    : FCanvas(Canvas), FPainter(std::make_unique<QPainter>(Device)) {
    // The painter is created on Device before it is attached. In the destructor, Detach runs
    // before the unique_ptr ends the painter, so the canvas never keeps a pointer to a painter
    // that is gone.
    FCanvas.Attach(FPainter.get());
}

TCanvasPaint::~TCanvasPaint() {
    FCanvas.Detach();
}
