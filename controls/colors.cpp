/*
 * Turns colour values into plain 0x00BBGGRR values and into QColor. System colours are looked up
 * in the application's current palette.
 */
#include "controls/colors.h"

#include <QGuiApplication>
#include <QPalette>

TColor ColorToRGB(TColor C) {
    if ((C & clSystemColor) == 0)
        return C & 0xFFFFFF;
    QPalette Pal = QGuiApplication::palette();
    QColor Q;
    switch (C & 0xFF) {
    case 5:
        Q = Pal.color(QPalette::Base);
        break;
    case 8:
        Q = Pal.color(QPalette::Text);
        break;
    case 13:
        Q = Pal.color(QPalette::Highlight);
        break;
    case 14:
        Q = Pal.color(QPalette::HighlightedText);
        break;
    case 18:
        Q = Pal.color(QPalette::ButtonText);
        break;
    case 15:
    // Index 15, and any index not listed above, gives the button colour.
    default:
        Q = Pal.color(QPalette::Button);
        break;
    }
    return FromQColor(Q);
}

QColor ToQColor(TColor C) {
    TColor P = ColorToRGB(C);
    return QColor(Red(P), Green(P), Blue(P));
}

TColor FromQColor(const QColor& C) {
    return RGBToColor(C.red(), C.green(), C.blue());
}
