/*
 * Test helpers: read one pixel as a TColor, grab a widget as RGB32, and build an equal-channel
 * grey.
 */
#pragma once
// Pixel reading for the drawn-control tests.

#include "controls/colors.h"

#include <QImage>
#include <QWidget>

inline TColor Px(const QImage& Image, int X, int Y) {
    return FromQColor(QColor(Image.pixel(X, Y)));
}

inline QImage Grab(QWidget& W) {
    return W.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline TColor Grey(int V) {
    return RGBToColor(V, V, V);
}
