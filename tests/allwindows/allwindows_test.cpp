// The windows of all three programs in one binary. Linking it is most of the
// test; the check below keeps their Qt class names apart too, which
// qobject_cast and style sheets go by.

#include "launcher/launcherwindow.h"
#include "planner/birthdaypicturewindow.h"
#include "planner/mainwindow.h"
#include "planner/optionsdialog.h"
#include "planner/taskpicturewindow.h"
#include "setupnote/datachoicewindow.h"
#include "setupnote/notewindow.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

TEST(AllWindows, EveryWindowClassHasANameOfItsOwn) {
    const std::set<std::string> Names = {
        TMainWindow::staticMetaObject.className(),
        TBirthdayPictureWindow::staticMetaObject.className(),
        TTaskPictureWindow::staticMetaObject.className(),
        TOptionsDialog::staticMetaObject.className(),
        TNoteWindow::staticMetaObject.className(),
        TDataChoiceWindow::staticMetaObject.className(),
        TLauncherWindow::staticMetaObject.className(),
    };
    EXPECT_EQ(Names.size(), 7u);
}
