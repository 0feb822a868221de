/*
 * Checks that the help window's close button has its designed place and caption and a 3-pixel
 * bevel in the leave, enter and press modes. A click on it hides the window, and a later ShowTopic
 * shows it again.
 */
#include "controls/gradientbutton.h"
#include "planner/helpwindow.h"
#include "tests/planner/helpwindow_fixture.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(HelpWindowButton, ClosesTheWindowAndHasAThreePixelFrameInEveryLook) {
    THelpFolder Folder;
    Folder.WriteIndex({"[0]<Начало>(start.txt){1}"});
    Folder.WriteTopic("start.txt", "Начало");
    THelpWindow HelpWindow(Folder.Paths());
    TGradientButton* B = HelpWindow.CloseButton;
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->geometry(), QRect(578, 481, 104, 24));
    EXPECT_EQ(B->Text(), "Закрыть");
    for (TButtonMode M : {bmLeave, bmEnter, bmPress})
        EXPECT_EQ(B->Param(M).BevelWidth(), 3) << M;
    // Otherwise the default looks: grey-white-grey with a blue frame when left.
    EXPECT_EQ(B->ParamLeave().BevelColor(), clBlue);
    EXPECT_EQ(B->ParamLeave().Gradient().Colors[1], clWhite);

    HelpWindow.ShowTopic(0, HelpModeSecondPicture);
    ASSERT_TRUE(HelpWindow.isVisible());
    // The click lands at (50, 12), well inside the 104 by 24 button checked above.
    QTest::mouseClick(B, Qt::LeftButton, Qt::NoModifier, QPoint(50, 12));
    EXPECT_FALSE(HelpWindow.isVisible());
    // It opens again on the next call.
    HelpWindow.ShowTopic(0, HelpModeSecondPicture);
    EXPECT_TRUE(HelpWindow.isVisible());
}

} // namespace
