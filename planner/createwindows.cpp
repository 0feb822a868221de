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
    CreatePlannerMessageBox();
    CreateListWindows();
    BirthdayPictureWindow = new TBirthdayPictureWindow(MainWindow);
    TaskPictureWindow = new TTaskPictureWindow(MainWindow);
    OptionsDialog = new TOptionsDialog(MainWindow);
    CreateHelpWindow();
    CreateChooserWindows();
}

void CreateListWindows() {
    BirthdayList = new TBirthdayList(MainWindow);
    TaskList = new TTaskList(MainWindow);
}

void CreateChooserWindows() {
    // Each chooser belongs to the list that opens it, so it stays above it.
    PictureChooser = new TPictureChooser(BirthdayList != nullptr ? static_cast<QWidget*>(BirthdayList) : MainWindow);
    RepeatChooser = new TRepeatChooser(TaskList != nullptr ? static_cast<QWidget*>(TaskList) : MainWindow);
}
