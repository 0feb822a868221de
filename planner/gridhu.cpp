/*
 * Redraws the birthday pane's picture BMH from globals: the background, the heading HanH, then one
 * line per named row of BH. Each line holds the name, days left, age and glyph pictures, each in
 * that row's own colour and size.
 */
#include "gridhu.h"

#include "check.h"
#include "mainu.h"

void PaintH() {
    if (BMH == nullptr)
        return;
    TCanvas& C = BMH->Canvas;
    TCanvasPaint Paint(C, &BMH->Image);
    C.Brush.Color = MainColor;
    C.Rectangle(0, 0, 538, 400);
    C.Font.Color = FontColorHanH;
    C.Font.SetSize(FontSizeHanH);
    C.TextOut(2, 5, QString::fromStdString(HanH));
    // Rows start one sample-letter height plus 5 pixels below the heading. Each row then advances
    // by that letter's height in the age font, the last font set.
    int Y = 5 + C.TextHeight(QStringLiteral("Д")) + 5;
    for (const TBH& Row : BH) {
        if (Row.Name.empty())
            continue;
        C.Font.Color = Row.FontColorName;
        C.Font.SetSize(Row.FontSizeName);
        C.TextOut(2, Y, QString::fromStdString(Row.Name));
        C.Font.Color = Row.FontColorRest;
        C.Font.SetSize(Row.FontSizeRest);
        C.TextOut(345, Y, QString::fromStdString(Row.Rest));
        C.Font.Color = Row.FontColorAge;
        C.Font.SetSize(Row.FontSizeAge);
        C.TextOut(465, Y, QStringLiteral("Уже ") + QString::fromStdString(Row.Age));
        if (Row.Glyph == "Heart") {
            C.Draw(280, Y, *BMPH);
        } else if (Row.Glyph == "Cookie") {
            C.Draw(280, Y, *BMPC);
        } else if (Row.Glyph == "Heart+") {
            C.Draw(280, Y, *BMPH);
            C.Draw(310, Y, *BMPC);
        }
        Y += C.TextHeight(QStringLiteral("Д"));
    }
    if (Main != nullptr)
        Main->PaintBox1->update();
}
