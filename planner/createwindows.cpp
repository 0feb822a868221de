#include "planner/createwindows.h"

#include "planner/birthdaylist.h"
#include "planner/mainwindow.h"
#include "planner/messagebox.h"
#include "planner/picturechooser.h"
#include "planner/repeatchooser.h"
#include "planner/tasklist.h"

void CreateWindows() {
    CreatePlannerMessageBox();
    CreateChooserWindows();
}

void CreateListWindows() {
    if (BirthdayList == nullptr)
        BirthdayList = new TBirthdayList(MainWindow);
    if (TaskList == nullptr)
        TaskList = new TTaskList(MainWindow);
}

void CreateChooserWindows() {
    // Each chooser belongs to the list that opens it, so it stays above it.
    PictureChooser = new TPictureChooser(
        BirthdayList != nullptr ? static_cast<QWidget*>(BirthdayList) : MainWindow);
    RepeatChooser =
        new TRepeatChooser(TaskList != nullptr ? static_cast<QWidget*>(TaskList) : MainWindow);
}
