#pragma once
// The gradient fill shared by the button, the caption strip and the progress
// bar: two to six colours in equal bands, one pixel line per position.

#include "controls/canvas.h"
#include "controls/colors.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <span>
#include <stdexcept>

// The colours of one control's fill, as the button's looks, the caption strip
// and the progress bar all hold them.
struct TGradientColors {
    // First to last (the windows' Color1 .. Color6).
    std::array<TColor, 6> Colors{clGray, clWhite, clGray, clGray, clGray, clGray};
    // How many of Colors are used; only the low 8 bits count, and outside 1..6
    // means 1: a solid fill in Colors[0].
    int Count = 3;
    // True: colours change from left to right (vertical lines).
    bool Horizontal = false;

    // Grey-white-grey from top to bottom.
    TGradientColors() = default;
    // The colours given, at most six, the rest grey; Count is how many were given.
    TGradientColors(std::initializer_list<TColor> First, bool Horizontal = false);

    // Count as the fill reads it: 1 to 6.
    int Used() const;

    bool operator==(const TGradientColors&) const = default;
};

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

// The control fill: one used colour is a solid rectangle in Colors[0] with the
// canvas's current pen; otherwise the gradient of the used colours. Leaves the
// brush clear after a solid fill when ClearBrush.
void FillGradientOrSolid(TCanvas& Canvas, const TRect& Rect, const TGradientColors& Gradient,
                         bool ClearBrush);
