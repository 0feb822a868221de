/*
 * A birthday grid dialog built on TListDialog with a fixed layout. A press in its glyph column
 * asks a picture chooser for the named row's picture. The list creates that chooser on first use
 * and then keeps it.
 */
#include "planner/birthdaylist.h"

#include "core/listsave.h"
#include "planner/picturechooser.h"
#include "planner/stringgrid.h"

TBirthdayList::TBirthdayList(TPlannerData& Data, std::function<void()> Saved, QWidget* Parent)
    : TListDialog(TListKind::Birthdays, Data, std::move(Saved), Parent) {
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
}

TPictureChooser* TBirthdayList::PictureChooser() {
    // Created once; every later call returns the same chooser.
    if (FPictureChooser == nullptr)
        FPictureChooser = new TPictureChooser(this);
    return FPictureChooser;
}

bool TBirthdayList::ChooserCol(int Col) const {
    return Col == HColGlyph;
}

void TBirthdayList::OpenChooserAt(int Col, int Row) {
    if (Col != HColGlyph)
        return;
    const std::string Name = Grid->Cells[HColName][Row];
    // A row without a name opens nothing and skips ChooserClosed.
    if (Name.empty())
        return;
    // When the chooser gives no picture the cell keeps its old value, but ChooserClosed still
    // runs.
    if (const auto Picture = PictureChooser()->ChoosePicture(Name))
        Grid->Cells[HColGlyph][Row] = *Picture;
    ChooserClosed(Col, Row);
}
