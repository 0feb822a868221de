#pragma once
// A canvas with the pen, brush and font the drawing routines expect, and the
// pixel rules our drawings are measured in (QPainter's differ):
// - a line from A to B covers A but not B;
// - Rectangle(X1, Y1, X2, Y2) outlines the pixels X1..X2-1 and Y1..Y2-1 and
//   fills the inside with the brush;
// - a pen of width w is centred on the outline: at position p it covers
//   p - w/2 .. p - w/2 + w - 1; width 0 draws one pixel.
// All shapes are drawn as filled pixel spans, so nothing is antialiased.
// Pen, brush and font persist between paints, so a routine draws with what
// the previous one left.

#include "controls/colors.h"

#include <QFont>
#include <QPoint>
#include <QString>
#include <memory>
#include <string>

class QImage;
class QPaintDevice;
class QPainter;

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TRect&) const = default;
};

inline TRect Rect(int Left, int Top, int Right, int Bottom) {
    return {Left, Top, Right, Bottom};
}

enum TPenStyle { psSolid, psClear };
enum TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    bool operator==(const TPen&) const = default;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    bool operator==(const TBrush&) const = default;
};

constexpr unsigned fsBold = 1;
constexpr unsigned fsItalic = 2;
constexpr unsigned fsUnderline = 4;
constexpr unsigned fsStrikeOut = 8;

// Height < 0 is the character height in pixels (the way the windows give
// fonts, e.g. -11); Size is in points at 96 dots per inch (8 points = -11).
struct TFont {
    std::string Name = "Tahoma";
    int Height = -11;
    TColor Color = clBlack;
    unsigned Style = 0;

    int Size() const;
    void SetSize(int Points);
    QFont ToQFont() const;
    bool operator==(const TFont&) const = default;
};

class TCanvas {
public:
    TPen Pen;
    TBrush Brush;
    TFont Font;

    // Drawing needs an attached painter; measuring text does not.
    void Attach(QPainter* Painter);
    void Detach();
    QPainter* Painter() const { return FPainter; }

    void MoveTo(int X, int Y) { FPenPos = QPoint(X, Y); }
    void LineTo(int X, int Y);
    QPoint PenPos() const { return FPenPos; }

    // Outline with the pen, inside filled with the brush unless it is clear.
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    // The brush alone, on Left..Right-1 x Top..Bottom-1.
    void FillRect(const TRect& R);

    // (X, Y) is the top-left corner of the text cell; a solid brush paints
    // the cell's background first.
    void TextOut(int X, int Y, const QString& Text);
    int TextWidth(const QString& Text) const;
    int TextHeight(const QString& Text) const;

    void Draw(int X, int Y, const QImage& Picture);

private:
    // Inclusive pixel span, clipped by the painter's device.
    void Span(int X1, int Y1, int X2, int Y2, TColor Color);

    QPainter* FPainter = nullptr;
    QPoint FPenPos;
};

// Binds a canvas to a new QPainter on Device for one scope.
class TCanvasPaint {
public:
    TCanvasPaint(TCanvas& Canvas, QPaintDevice* Device);
    ~TCanvasPaint();
    TCanvasPaint(const TCanvasPaint&) = delete;
    TCanvasPaint& operator=(const TCanvasPaint&) = delete;

private:
    TCanvas& FCanvas;
    std::unique_ptr<QPainter> FPainter;
};
