#pragma once
// Colours as the windows of all three programs give them (lib/colorvalue.h), and
// values with the high bit set, which name a system colour.

#include "lib/colorvalue.h"

#include <QColor>

// System colours: the low byte is the index of the system's colour table.
constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnText = clSystemColor | 18;

// A plain 0x00BBGGRR value; system colours become the system's current colour.
TColor ColorToRGB(TColor C);

QColor ToQColor(TColor C);
TColor FromQColor(const QColor& C);
