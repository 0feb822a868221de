/*
 * Draws a progress bar by rendering a background, a track and a gradient fill into the off-screen
 * image BM. paintEvent copies BM to the screen and centres an optional text on top. SetPosition
 * and Inc draw at once through MyPaint, which repaints synchronously when the control is shown and
 * otherwise only refreshes BM, so Picture() stays current. The setters of Max, the text flags,
 * margin, brushes and gradient do not draw; their values show at the next paint. RenderPicture
 * gets the fill width from FilledWidth after pulling Position back under Max.
 */
#include "controls/gradientprogressbar.h"

#include "controls/gradient.h"

#include <QPainter>
#include <cmath>

// The opaque-paint attribute holds because paintEvent copies a picture the full size of the
// control, covering every pixel.
TGradientProgressBar::TGradientProgressBar(QWidget* Parent) : QWidget(Parent) {
    resize(256, 24);
    BM = QImage(256, 24, QImage::Format_RGB32);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGradientProgressBar::SetMax(std::uint32_t Value) {
    if (FMax != Value)
        FMax = Value;
}

void TGradientProgressBar::SetPosition(std::uint32_t AValue) {
    if (AValue == FPosition || AValue > FMax)
        return;
    FPosition = AValue;
    MyPaint();
}

void TGradientProgressBar::Inc(std::uint32_t Add) {
    // Summed wide, so a huge step cannot wrap round to a small position.
    const std::uint64_t Sum = std::uint64_t{FPosition} + Add;
    SetPosition(Sum > FMax ? FMax : static_cast<std::uint32_t>(Sum));
    MyPaint();
}

void TGradientProgressBar::SetVisibleText(bool Value) {
    if (FVisibleText != Value)
        FVisibleText = Value;
}

void TGradientProgressBar::SetOutTextAsPosition(bool Value) {
    if (FOutTextAsPosition != Value)
        FOutTextAsPosition = Value;
}

// With Position 50, Max 100 and LES 246 the quotient 0.5 gives 123 pixels; a width above LES is
// cut to LES.
int TGradientProgressBar::FilledWidth(std::uint32_t Position, std::uint32_t Max, int LES) {
    if (Max == 0)
        return 0;
    // Extended precision, quotient first: 1/2030 * 324 stays below 1.
    const long double Q = static_cast<long double>(Position) / static_cast<long double>(Max);
    const long double P = Q * static_cast<long double>(LES);
    const long long W = static_cast<long long>(std::trunc(P));
    return W > LES ? LES : static_cast<int>(W);
}

void TGradientProgressBar::AGrad(int X, int Y, int AWidth, int AHeight) {
    FillGradientOrSolid(FBMCanvas, Rect(X, Y, AWidth, AHeight), FGradient, false);
}

void TGradientProgressBar::DrawGradient(const TRect& Rect, std::span<const TColor> Colors) {
    ::DrawGradient(FBMCanvas, Rect, FGradient.Horizontal, Colors);
}

// A zero or negative size leaves BM null, and then nothing is drawn. With the default margin 5 and
// width 256 the track is 246 pixels wide.
void TGradientProgressBar::RenderPicture() {
    const int W = width();
    const int H = height();
    if (BM.size() != QSize(W, H))
        BM = QImage(W > 0 ? W : 0, H > 0 ? H : 0, QImage::Format_RGB32);
    if (BM.isNull())
        return;
    const int M = FMargin;
    TCanvasPaint Paint(FBMCanvas, &BM);
    FBMCanvas.Brush = FBrushBackground;
    FBMCanvas.Rectangle(0, 0, W, H);
    const int LES = W - 2 * M;
    FBMCanvas.Brush = FBrushGradient;
    FBMCanvas.Rectangle(M, M, W - M, H - M);
    // Max may have been lowered below the position since the last draw.
    if (FPosition > FMax)
        FPosition = FMax;
    const int Filled = FilledWidth(FPosition, FMax, LES);
    if (Filled > 0)
        AGrad(M, M, M + Filled, H - M);
}

void TGradientProgressBar::MyPaint() {
    if (isVisible())
        repaint();
    else
        RenderPicture();
}

// painting is emitted before the picture is rendered, so values its handlers set, such as AText,
// appear in this same paint.
void TGradientProgressBar::paintEvent(QPaintEvent*) {
    TCanvasPaint Paint(FCanvas, this);
    emit painting();
    RenderPicture();
    FCanvas.Draw(0, 0, BM);
    if (FOutTextAsPosition)
        AText = std::to_string(FPosition);
    if (!FVisibleText)
        return;
    const QString S = QString::fromStdString(AText);
    FCanvas.Font = FFont;
    const int Y = (height() - FCanvas.TextHeight(S)) / 2;
    const int X = (width() - FCanvas.TextWidth(S)) / 2;
    FCanvas.Brush.Style = bsClear;
    FCanvas.TextOut(X, Y, S);
}
