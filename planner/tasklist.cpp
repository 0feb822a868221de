#include "planner/tasklist.h"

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
#include "planner/repeatchooser.h"
#include "controls/gradientbutton.h"
#include "planner/messagebox.h"

#include <QComboBox>
#include <algorithm>

TTaskList* TaskList = nullptr;

std::size_t TaskNameBreak(const std::string& Name, int MaxWidth,
                          const std::function<int(const std::string&)>& Width) {
    if (Width(Name) <= MaxWidth)
        return 0;
    // The shortest prefix that is too wide, grown a whole character at a time
    // so that no prefix ends inside a Cyrillic letter.
    std::size_t K = 0;
    while (K < Name.size()) {
        ++K;
        while (K < Name.size() && (static_cast<unsigned char>(Name[K]) & 0xC0) == 0x80)
            ++K;
        if (Width(Name.substr(0, K)) > MaxWidth)
            break;
    }
    // Positions count from 1: the space at position P is Name[P - 1].
    const std::size_t Before = Name.rfind(' ', K - 1);
    if (Before != std::string::npos)
        return Before + 1;
    const std::size_t After = Name.find(' ', K);
    if (After != std::string::npos)
        return After + 1;
    return 0;
}

void PaintTaskPane() {
    if (TaskPane == nullptr)
        return;
    TCanvas& C = TaskPane->Canvas;
    TCanvasPaint Paint(C, &TaskPane->Image);
    C.Brush.Color = MainColor;
    C.Rectangle(0, 0, 538, 1000);
    C.Font.Color = TaskHeadingColor;
    C.Font.SetSize(TaskHeadingSize);
    C.TextOut(2, 5, QString::fromStdString(TaskHeading));
    int Y = 5 + C.TextHeight(QStringLiteral("Д")) + 5;
    const auto Width = [&C](const std::string& S) {
        return C.TextWidth(QString::fromStdString(S));
    };
    for (const TTaskRow& Row : TaskRows) {
        if (Row.Name.empty())
            continue;
        C.Font.Color = Row.FontColorName;
        C.Font.SetSize(Row.FontSizeName);
        // A name without any space stays on one line; the picture cuts it.
        const std::size_t P = TaskNameBreak(Row.Name, 330, Width);
        if (P == 0) {
            C.TextOut(2, Y, QString::fromStdString(Row.Name));
        } else {
            C.TextOut(2, Y, QString::fromStdString(Row.Name.substr(0, P)));
            Y += C.TextHeight(QStringLiteral("Д"));
            C.TextOut(2, Y, QString::fromStdString(Row.Name.substr(P)));
        }
        C.Font.Color = Row.FontColorRest;
        C.Font.SetSize(Row.FontSizeRest);
        C.TextOut(350, Y, QString::fromStdString(Row.Rest));
        C.Font.Color = Row.FontColorDate;
        C.Font.SetSize(Row.FontSizeDate);
        C.TextOut(420, Y, QString::fromStdString(Row.Date));
        C.Font.Color = Row.FontColorTime;
        C.Font.SetSize(Row.FontSizeTime);
        C.TextOut(500, Y, QString::fromStdString(Row.Time));
        if (Row.Rep.Rep)
            C.Draw(403, Y, *RepeatPicture);
        C.Font.SetSize(
            std::max({Row.FontSizeName, Row.FontSizeRest, Row.FontSizeDate, Row.FontSizeTime}));
        Y += C.TextHeight(QStringLiteral("Д"));
    }
    if (MainWindow != nullptr)
        MainWindow->TaskPaneView->update();
}

TTaskList::TTaskList(QWidget* Parent) : TListDialog(Parent) {
    Build({"TaskList",
           "Список дел",
           QSize(1088, 305),
           RGBToColor(232, 232, 217),
           QRect(1, 0, 1085, 260),
           RGBToColor(228, 224, 175),
           JColCount,
           {22, 697, 40, 64, 52, 39, 37, 64, 47},
           977,
           865});
    connect(StringGrid1, &TStringGrid::mouseDown, this, &TTaskList::StringGrid1MouseDown);
    connect(VxColorPanel1, &TGradientButton::clicked, this, &TTaskList::VxColorPanel1Click);
    connect(VxColorPanel2, &TGradientButton::clicked, this, &TTaskList::VxColorPanel2Click);
}

void TTaskList::StringGrid1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    int Col = 0, Row = 0;
    if (!StringGrid1->MouseToCell(X, Y, Col, Row) || (Col != JColRep && Col != JColPeriod))
        return;
    const std::string Name = StringGrid1->Cells[JColName][Row];
    if (Name.empty() || RepeatChooser == nullptr)
        return;
    RepeatChooser->setWindowTitle(QString::fromStdString(Name));
    RepJ.clear();
    ExecModal(RepeatChooser);
    // Cancel and the close box leave RepJ empty: no cell changes then, whatever
    // answer DopJobResult still holds from an earlier opening.
    if (RepJ.empty())
        return;
    switch (DopJobResult) {
    case 1:
        StringGrid1->Cells[JColRep][Row] = RepJ;
        break;
    case 2:
        StringGrid1->Cells[JColRep][Row] = RepJ;
        StringGrid1->Cells[JColPeriod][Row] = RepeatChooser->ComboBox1->currentText().toStdString();
        break;
    case 3:
        StringGrid1->Cells[JColRep][Row] = RepJ;
        StringGrid1->Cells[JColPeriod][Row] = MonthlyText;
        break;
    default:
        break;
    }
}

void TTaskList::VxColorPanel1Click() {
    if (!SaveListGrid(StringGrid1, Job, TaskRepeats, SaveTaskGrid))
        return;
    Check();
    FillTaskGrid();
    PaintTaskPane();
}

void TTaskList::VxColorPanel2Click() {
    close();
}

void FillTaskGrid() {
    if (TaskList == nullptr)
        return;
    TaskList->StringGrid1->SetAllCells(TaskGridCells(Job, TaskRepeats));
}
