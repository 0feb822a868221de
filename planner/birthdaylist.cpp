#include "planner/birthdaylist.h"

#include "lib/messages.h"
#include "lib/shortstring.h"
#include "core/check.h"
#include "core/datafiles.h"
#include "platform/windowservices.h"
#include "core/listsave.h"
#include "planner/listsavebutton.h"
#include "planner/mainwindow.h"
#include "core/safefile.h"
#include "planner/stringgrid.h"
#include "planner/picturechooser.h"
#include "controls/gradientbutton.h"
#include "planner/messagebox.h"

TBirthdayList* BirthdayList = nullptr;

void PaintBirthdayPane() {
    if (BirthdayPane == nullptr)
        return;
    TCanvas& C = BirthdayPane->Canvas;
    TCanvasPaint Paint(C, &BirthdayPane->Image);
    C.Brush.Color = MainColor;
    C.Rectangle(0, 0, 538, 400);
    C.Font.Color = BirthdayHeadingColor;
    C.Font.SetSize(BirthdayHeadingSize);
    C.TextOut(2, 5, QString::fromStdString(BirthdayHeading));
    int Y = 5 + C.TextHeight(QStringLiteral("Д")) + 5;
    for (const TBirthdayRow& Row : BirthdayRows) {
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
            C.Draw(280, Y, *HeartPicture);
        } else if (Row.Glyph == "Cookie") {
            C.Draw(280, Y, *CookiePicture);
        } else if (Row.Glyph == "Heart+") {
            C.Draw(280, Y, *HeartPicture);
            C.Draw(310, Y, *CookiePicture);
        }
        Y += C.TextHeight(QStringLiteral("Д"));
    }
    if (MainWindow != nullptr)
        MainWindow->BirthdayPaneView->update();
}

TBirthdayList::TBirthdayList(QWidget* Parent) : TListDialog(Parent) {
    Build({"BirthdayList",
           "Список дней рождения",
           QSize(610, 306),
           RGBToColor(218, 230, 231),
           QRect(0, 0, 609, 258),
           RGBToColor(219, 239, 209),
           HColCount,
           {24, 307, 64, 64, 64, 64},
           500,
           388});
    connect(StringGrid1, &TStringGrid::mouseDown, this, &TBirthdayList::StringGrid1MouseDown);
    connect(VxColorPanel1, &TGradientButton::clicked, this, &TBirthdayList::VxColorPanel1Click);
    connect(VxColorPanel2, &TGradientButton::clicked, this, &TBirthdayList::VxColorPanel2Click);
}

void TBirthdayList::StringGrid1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    int Col = 0, Row = 0;
    if (!StringGrid1->MouseToCell(X, Y, Col, Row) || Col != HColGlyph)
        return;
    const std::string Name = StringGrid1->Cells[HColName][Row];
    if (Name.empty() || PictureChooser == nullptr)
        return;
    PictureChooser->setWindowTitle(QString::fromStdString(Name));
    Glyph.clear();
    ExecModal(PictureChooser);
    if (!Glyph.empty())
        StringGrid1->Cells[HColGlyph][Row] = Glyph;
}

void TBirthdayList::VxColorPanel1Click() {
    if (!SaveListGrid(StringGrid1, HolyDay, BirthdayPictures, SaveBirthdayGrid))
        return;
    Check();
    FillBirthdayGrid();
    PaintBirthdayPane();
}

void TBirthdayList::VxColorPanel2Click() {
    close();
}

void FillBirthdayGrid() {
    if (BirthdayList == nullptr)
        return;
    BirthdayList->StringGrid1->SetAllCells(BirthdayGridCells(HolyDay, BirthdayPictures));
}
