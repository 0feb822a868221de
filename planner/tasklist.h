#pragma once
// The task list, in which the user keeps the tasks in a grid and sets how
// each repeats through the repetition chooser.

#include "planner/listdialog.h"

class TRepeatChooser;
struct TRepeatChoice;

class TTaskList : public TListDialog {
    Q_OBJECT

public:
    TTaskList(TPlannerData& Data, std::function<void()> Saved, QWidget* Parent);

    // A press in a repetition column of a described row opens the
    // repetition chooser.
    void OpenChooserAt(int Col, int Row) override;
    bool ChooserCol(int Col) const override;

    // Made when first asked for; owned by the list, so it stays above it.
    TRepeatChooser* RepeatChooser();

private:
    TRepeatChooser* FRepeatChooser = nullptr;

    // The repetition row Row shows, for the chooser to open on.
    TRepeatChoice RowRepeat(int Row) const;
};
