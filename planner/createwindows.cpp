#include "planner/createwindows.h"

#include "planner/birthdaylist.h"
#include "planner/tasklist.h"
#include "planner/helpwindow.h"
#include "planner/mainwindow.h"
#include "planner/birthdaypicturewindow.h"
#include "planner/taskpicturewindow.h"
#include "planner/optionsdialog.h"
#include "planner/picturechooser.h"
#include "planner/repeatchooser.h"
#include "planner/messagebox.h"

void CreateWindows() {
    CreateVxMessageDlgF();
    CreateListWindows();
    Form1 = new TForm1(Main);
    Form2 = new TForm2(Main);
    Form3 = new TForm3(Main);
    CreateHelpF();
    CreateChooserWindows();
}

void CreateListWindows() {
    GridHF = new TGridHF(Main);
    GridJF = new TGridJF(Main);
}

void CreateChooserWindows() {
    // Each chooser belongs to the list that opens it, so it stays above it.
    Form4 = new TForm4(GridHF != nullptr ? static_cast<QWidget*>(GridHF) : Main);
    Form5 = new TForm5(GridJF != nullptr ? static_cast<QWidget*>(GridJF) : Main);
}
