// One pending error number: a second detector raising its number before any
// report replaces the first, and only the second message is shown.

#include "lib/shortstring.h"
#include "tests/core/core_fixture.h"

namespace {

using PendingError = CoreFolder;

TEST_F(PendingError, SettingsFileMissingAfterABadDigitShowsOnlyMessage31) {
    uint16_t Value = 7;
    ASSERT_FALSE(StrToIntError("1 2", Value));
    ASSERT_EQ(PendingMessage, 206);
    LoadIni(Folder.Paths.NameIni, Settings); // no settings file in the folder
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Text, "Файл инициализации программы не найден. Продолжение возможно.");
    EXPECT_EQ(PendingMessage, 0);
    EXPECT_EQ(Value, 7);
}

TEST_F(PendingError, DataFileMissingAfterABadDigitShowsOnlyMessage32) {
    uint16_t Value = 0;
    ASSERT_FALSE(StrToIntError("x", Value));
    ASSERT_EQ(PendingMessage, 206);
    EXPECT_EQ(LoadFiles(Folder.Files, Records), TLoadResult::Missing);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Text, "Файл не найден.");
    EXPECT_EQ(PendingMessage, 0);
}

} // namespace
