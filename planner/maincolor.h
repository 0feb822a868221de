#pragma once
// The main window's colour; also the background of the panes' pictures, of
// the picture windows and of the options dialog.

#include "lib/colorvalue.h"

constexpr TColor MainColor = RGBToColor(181, 183, 164);
