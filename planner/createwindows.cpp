#include "planner/createwindows.h"

#include "planner/birthdaylist.h"
#include "planner/tasklist.h"
#include "planner/helpwindow.h"
#include "planner/mainwindow.h"
#include "planner/birthdaypicturewindow.h"
#include "planner/taskpicturewindow.h"
#include "planner/optionsdialog.h"
#include "planner/messagebox.h"

void CreateWindows() {
    CreatePlannerMessageBox();
    CreateListWindows();
    BirthdayPictureWindow = new TBirthdayPictureWindow(MainWindow);
    TaskPictureWindow = new TTaskPictureWindow(MainWindow);
    OptionsDialog = new TOptionsDialog(MainWindow);
    CreateHelpWindow();
}

void CreateListWindows() {
    BirthdayList = new TBirthdayList(MainWindow);
    TaskList = new TTaskList(MainWindow);
}
