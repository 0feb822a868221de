#pragma once
// The birthday side of the planner's windows: the pane's row drawing and the
// birthday list, in which the user keeps the birthdays in a grid and picks
// each person's picture through the picture chooser.

#include "planner/listdialog.h"

class TStringGrid;
class TGradientButton;

// Draws the heading BirthdayHeading and the birthday rows BirthdayRows into the birthday pane's
// picture BirthdayPane; the pane shows it at its next repaint.
void PaintBirthdayPane();

class TBirthdayList : public TListDialog {
    Q_OBJECT

public:
    explicit TBirthdayList(QWidget* Parent = nullptr);

    // A press in the picture column of a named row opens the picture chooser.
    void StringGrid1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // Save: checks every row, rebuilds the records, writes the data files,
    // runs the event check, refills the grid and redraws the pane. A bad
    // cell is selected and shown as message 206, and nothing changes.
    void VxColorPanel1Click();
    void VxColorPanel2Click();
};

extern TBirthdayList* BirthdayList;

// Fills the birthday grid from HolyDay and BirthdayPictures: the slots in use packed and
// numbered from row 1.
void FillBirthdayGrid();
