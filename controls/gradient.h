#pragma once
// The gradient fill shared by the button, the caption strip and the progress
// bar: two to six colours in equal bands, one pixel line per position.

#include "controls/canvas.h"
#include "controls/colors.h"

#include <functional>
#include <span>
#include <stdexcept>

// Raised for a fill that cannot mix colours (fewer than two given).
class EMathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Width of one band: Mass / Bands rounded to nearest, ties to even.
int GradientBandWidth(int Mass, int Bands);

// One channel of line J of a band of span Bis from C0 to C1.
int GradientChannel(int C0, int C1, int J, int Bis);

// Calls Line(Stelle, Color) for every line of the fill in drawing order; a
// position can come twice (where bands meet, or when the extent is smaller
// than the number of bands), the later colour wins. Colors must be plain RGB.
void ForEachGradientLine(int Mass, std::span<const TColor> Colors,
                         const std::function<void(int Stelle, TColor Color)>& Line);

// Fills Rect on Canvas; Horicontal: colours change from left to right.
// Throws EMathError "Ошибка смешения цветов." for fewer than two colours.
void DrawGradient(TCanvas& Canvas, const TRect& Rect, bool Horicontal,
                  std::span<const TColor> Colors);

// The control fill: Colors outside 1..6 is 1, which is a solid rectangle in
// Color1 with the canvas's current pen; otherwise the gradient of the first
// Colors entries. Leaves the brush clear after a solid fill when ClearBrush.
void FillGradientOrSolid(TCanvas& Canvas, const TRect& Rect, bool Horicontal,
                         std::span<const TColor> Colors6, int Colors, bool ClearBrush);
