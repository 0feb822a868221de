// Setupnote's two windows keep every text readable under a dark desktop
// theme, as the planner's do.

#include "setupnote/datachoicewindow.h"
#include "setupnote/notewindow.h"
#include "tests/support/contrast.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class SetupnoteTheme : public ::testing::TestWithParam<QPalette (*)()> {};

TEST_P(SetupnoteTheme, EveryTextKeepsItsContrast) {
    const QPalette Light = QApplication::palette();
    QApplication::setPalette(GetParam()());
    {
        TNoteWindow Note;
        TDataChoiceWindow Question;
        EXPECT_EQ(Unreadable(&Note), std::vector<std::string>());
        EXPECT_EQ(Unreadable(&Question), std::vector<std::string>());
    }
    QApplication::setPalette(Light);
}

INSTANTIATE_TEST_SUITE_P(Themes, SetupnoteTheme, ::testing::Values(DarkPalette, LightTextsOnly));

} // namespace
