#pragma once
// The birthday list, in which the user keeps the birthdays in a grid and
// picks each person's picture through the picture chooser.

#include "planner/listdialog.h"

class TPictureChooser;

class TBirthdayList : public TListDialog {
    Q_OBJECT

public:
    TBirthdayList(TPlannerData& Data, std::function<void()> Saved, QWidget* Parent);

    // A press in the picture column of a named row opens the picture chooser.
    void OpenChooserAt(int Col, int Row) override;
    bool ChooserCol(int Col) const override;

    // Made when first asked for; owned by the list, so it stays above it.
    TPictureChooser* PictureChooser();

private:
    TPictureChooser* FPictureChooser = nullptr;
};
