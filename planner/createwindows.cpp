/*
 * Creates the message dialog up front, and on request the two list windows under MainWindow, each
 * only while its pointer is still null.
 */
#include "planner/createwindows.h"

#include "planner/birthdaylist.h"
#include "planner/mainwindow.h"
#include "planner/messagebox.h"
#include "planner/tasklist.h"

void CreateWindows() {
    CreatePlannerMessageBox();
}

void CreateListWindows() {
    if (BirthdayList == nullptr)
        BirthdayList = new TBirthdayList(MainWindow);
    if (TaskList == nullptr)
        TaskList = new TTaskList(MainWindow);
}
