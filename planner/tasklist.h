#pragma once
// The task side of the planner's windows: the pane's row drawing and the
// task list, in which the user keeps the tasks in a grid and sets how each
// repeats through the repetition chooser.

#include "planner/listdialog.h"
#include <cstddef>
#include <functional>
#include <string>

class TStringGrid;
class TGradientButton;

// Draws the heading TaskHeading and the task rows TaskRows into the task pane's picture
// TaskPane; the pane shows it at its next repaint.
void PaintTaskPane();

// Where a task name wider than MaxWidth is broken: the number of bytes of
// its first line (the space included), or 0 when the name fits or has no
// space to break at. Width measures a UTF-8 text.
std::size_t TaskNameBreak(const std::string& Name, int MaxWidth,
                          const std::function<int(const std::string&)>& Width);

class TTaskList : public TListDialog {
    Q_OBJECT

public:
    explicit TTaskList(QWidget* Parent = nullptr);

    // A press in a repetition column of a described row opens the
    // repetition chooser.
    void StringGrid1MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // Save: checks every row, rebuilds the records, writes the data files,
    // runs the event check, refills the grid and redraws the pane. A bad
    // cell is selected and shown as message 206, and nothing changes.
    void VxColorPanel1Click();
    void VxColorPanel2Click();
};

extern TTaskList* TaskList;

// Fills the task grid from Job and TaskRepeats: the slots in use packed and numbered
// from row 1.
void FillTaskGrid();
