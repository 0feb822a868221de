#pragma once
// Colours as the windows of all three programs give them: 0x00BBGGRR, red in
// the low byte. Values with the high bit set name a system colour.

#include <QColor>
#include <cstdint>

using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

// System colours: the low byte is the index of the system's colour table.
constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnText = clSystemColor | 18;

constexpr TColor RGBToColor(int R, int G, int B) {
    return static_cast<TColor>((R & 0xFF) | ((G & 0xFF) << 8) | ((B & 0xFF) << 16));
}
constexpr int Red(TColor C) {
    return C & 0xFF;
}
constexpr int Green(TColor C) {
    return (C >> 8) & 0xFF;
}
constexpr int Blue(TColor C) {
    return (C >> 16) & 0xFF;
}

// A plain 0x00BBGGRR value; system colours become the system's current colour.
TColor ColorToRGB(TColor C);

QColor ToQColor(TColor C);
TColor FromQColor(const QColor& C);
