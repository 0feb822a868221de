/*
 * Computes and draws gradient fills. ForEachGradientLine splits the extent into one band per pair
 * of neighbouring colours and reports each line's position and mixed colour. DrawGradient turns
 * each report into a one-pixel line across Rect, with the pen changed only for the fill.
 * FillGradientOrSolid uses the gradient's Used count to pick a solid rectangle or the gradient.
 */
#include "controls/gradient.h"

#include <algorithm>
#include <cmath>
#include <vector>

TGradientColors::TGradientColors(std::initializer_list<TColor> First, bool Horizontal)
    : Count(static_cast<int>(First.size())), Horizontal(Horizontal) {
    if (First.size() > Colors.size())
        throw std::invalid_argument("a gradient holds at most six colours");
    std::copy(First.begin(), First.end(), Colors.begin());
    // Unused entries are set to grey, and Count keeps the number of colours given.
    std::fill(Colors.begin() + Count, Colors.end(), clGray);
}

int TGradientColors::Used() const {
    // Only the low byte counts: Count 259 reads as 3, and 0 or 7 reads as 1.
    const int N = Count & 0xFF;
    return N < 1 || N > 6 ? 1 : N;
}

int GradientBandWidth(int Mass, int Bands) {
    // nearbyint rounds half to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(static_cast<double>(Mass) / Bands));
}

int GradientChannel(int C0, int C1, int J, int Bis) {
    const double Faktor = static_cast<double>(J) / Bis;
    // Extended precision keeps e.g. 3 * (1/3) just below 1, so it truncates to 0.
    const long double V = static_cast<long double>(C0) + static_cast<long double>(C1 - C0) * Faktor;
    // C0 = 0, C1 = 255, J = 1 and Bis = 2 gives 127.5, which truncates to 127.
    return static_cast<int>(std::trunc(V));
}

void ForEachGradientLine(int Mass, std::span<const TColor> Colors,
                         const std::function<void(int, TColor)>& Line) {
    // M + 1 colours give M bands, so at least two colours are needed.
    const int M = static_cast<int>(Colors.size()) - 1;
    if (M <= 0)
        throw EMathError("Ошибка смешения цветов.");
    const int FaColorsH = GradientBandWidth(Mass, M);
    for (int K = 0; K < M; ++K) {
        // The last band takes the remainder so that it ends at Mass-1. With Mass 24 and three
        // colours, the band width is 12: band 0 covers 0..12 and band 1 (Bis 11) covers 12..23, so
        // position 12 gets the second colour.
        int Bis = K == M - 1 ? Mass - K * FaColorsH - 1 : FaColorsH;
        if (Bis == 0)
            Bis = 1;
        // A negative span means earlier bands already passed the end, so this band is skipped.
        if (Bis < 0)
            continue;
        const TColor A = Colors[K];
        const TColor B = Colors[K + 1];
        for (int J = 0; J <= Bis; ++J) {
            const int R = GradientChannel(Red(A), Red(B), J, Bis);
            const int G = GradientChannel(Green(A), Green(B), J, Bis);
            const int Bl = GradientChannel(Blue(A), Blue(B), J, Bis);
            Line(K * FaColorsH + J, RGBToColor(R, G, Bl));
        }
    }
}

void DrawGradient(TCanvas& Canvas, const TRect& Rect, bool Horicontal,
                  std::span<const TColor> Colors) {
    if (Colors.size() < 2)
        throw EMathError("Ошибка смешения цветов.");
    const int Mass = Horicontal ? Rect.Right - Rect.Left : Rect.Bottom - Rect.Top;
    std::vector<TColor> Plain(Colors.begin(), Colors.end());
    // System colours are resolved once to RGB before mixing, because mixing reads the channels
    // directly.
    for (TColor& C : Plain)
        C = ColorToRGB(C);
    const TPen Saved = Canvas.Pen;
    // A solid pen of width 1 makes each LineTo cover exactly one pixel line. The pen's width,
    // style and colour are put back afterwards.
    Canvas.Pen.Width = 1;
    Canvas.Pen.Style = psSolid;
    ForEachGradientLine(Mass, Plain, [&](int Stelle, TColor Color) {
        Canvas.Pen.Color = Color;
        if (Horicontal) {
            Canvas.MoveTo(Rect.Left + Stelle, Rect.Top);
            // LineTo leaves out its end point, so each line covers Top..Bottom-1, within Rect.
            Canvas.LineTo(Rect.Left + Stelle, Rect.Bottom);
        } else {
            Canvas.MoveTo(Rect.Left, Rect.Top + Stelle);
            Canvas.LineTo(Rect.Right, Rect.Top + Stelle);
        }
    });
    Canvas.Pen.Width = Saved.Width;
    Canvas.Pen.Style = Saved.Style;
    Canvas.Pen.Color = Saved.Color;
}

void FillGradientOrSolid(TCanvas& Canvas, const TRect& Rect, const TGradientColors& Gradient,
                         bool ClearBrush) {
    const int N = Gradient.Used();
    if (N == 1) {
        Canvas.Brush.Style = bsSolid;
        Canvas.Brush.Color = Gradient.Colors[0];
        // The solid case also draws an outline with whatever pen the canvas holds.
        Canvas.Rectangle(Rect);
        if (ClearBrush)
            Canvas.Brush.Style = bsClear;
        return;
    }
    DrawGradient(Canvas, Rect, Gradient.Horizontal,
                 std::span(Gradient.Colors).first(static_cast<std::size_t>(N)));
}
