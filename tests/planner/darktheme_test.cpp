// Under a dark desktop theme every text of the planner's windows stays
// readable: where the design fixes a text or background colour, the window
// fixes its partner too, so no theme can pair light text with the design's
// light cells.

#include "planner/birthdaylist.h"
#include "planner/helpwindow.h"
#include "planner/mainwindow.h"
#include "planner/messagebox.h"
#include "planner/optionsdialog.h"
#include "planner/picturechooser.h"
#include "planner/repeatchooser.h"
#include "planner/tasklist.h"
#include "tests/planner/planner_fixture.h"
#include "tests/support/contrast.h"

#include <QApplication>
#include <fstream>
#include <gtest/gtest.h>

namespace {

class DarkTheme : public TPlannerFolderTest, public ::testing::WithParamInterface<QPalette (*)()> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TPlannerFolderTest::SetUp());
        Light = QApplication::palette();
        QApplication::setPalette(GetParam()());
    }
    void TearDown() override {
        QApplication::setPalette(Light);
        TPlannerFolderTest::TearDown();
    }
    QPalette Light;
};

TEST_P(DarkTheme, EveryTextOfEveryPlannerWindowKeepsItsContrast) {
    Holy[0] = {"Иван", 1980, 3, 6};
    WriteData();
    std::ofstream(Dir / "Tempra_121207.ini", std::ios::binary) << "INTERVALH=30\r\n";
    StartWindow({"edit"});
    ASSERT_NE(MainWindow, nullptr);
    QWidget* const Windows[] = {MainWindow,
                                MainWindow->BirthdayList(),
                                MainWindow->TaskList(),
                                MainWindow->OptionsDialog(),
                                new TPictureChooser(MainWindow),
                                new TRepeatChooser(MainWindow),
                                PlannerMessageBox(),
                                MainWindow->HelpWindow()};
    for (QWidget* W : Windows) {
        ASSERT_NE(W, nullptr);
        EXPECT_EQ(Unreadable(W), std::vector<std::string>());
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, DarkTheme, ::testing::Values(DarkPalette, LightTextsOnly));

} // namespace
