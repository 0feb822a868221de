/*
 * Checks how LoadIni and SaveIni read and write the six-value settings file in the CoreFolder
 * fixture's folder. TSix gathers the two intervals and four flags, so a whole load can be compared
 * and printed in one assertion, and FromSix builds settings back from it. The cases pin down how
 * lines are matched and cut, which errors are thrown and with what text, and that a failed save
 * leaves the folder as it was. They also check that the SettingKeys table drives the defaults, the
 * written image and the load alike for each key.
 */
#include "core/safefile.h"
#include "tests/core/core_fixture.h"

#include <type_traits>
#include <variant>

namespace {

using SettingsFile = CoreFolder;

// Holds the six values in the order the file writes them, so a braced expectation reads like the
// file.
struct TSix {
    int32_t H, J;
    bool FH, FJ, VH, VJ;
    bool operator==(const TSix&) const = default;
};

TSix Six(const TSettings& S) {
    return {S.IntervalH, S.IntervalJ, S.FlashH, S.FlashJ, S.VisibleH, S.VisibleJ};
}

TSettings FromSix(const TSix& C) {
    TSettings S;
    S.IntervalH = C.H, S.IntervalJ = C.J, S.FlashH = C.FH, S.FlashJ = C.FJ, S.VisibleH = C.VH,
    S.VisibleJ = C.VJ;
    return S;
}

// gtest prints a TSix through this on a failed comparison: the two intervals, then the four flags
// run together as 0 or 1 digits.
std::ostream& operator<<(std::ostream& O, const TSix& S) {
    return O << S.H << "," << S.J << "," << S.FH << S.FJ << S.VH << S.VJ;
}

// A missing file yields one error dialog and leaves the defaults: intervals of 30 and every flag
// false. Nothing is written until SaveIni, which writes all six keys with upper-case values and CR
// LF endings.
TEST_F(SettingsFile, MissingFileShowsMessage31AndKeepsTheDefaults) {
    LoadIni(Folder.Paths.NameIni, Settings);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Kind, TMsgDlgType::mtError);
    EXPECT_EQ(Shown[0].Text, "Файл инициализации программы не найден. Продолжение возможно.");
    EXPECT_EQ(PendingMessage, 0);
    EXPECT_EQ(Six(Settings), (TSix{30, 30, false, false, false, false}));
    EXPECT_TRUE(fs::is_empty(Dir)) << "reading creates no file";

    SaveIni(Folder.Paths.NameIni, Settings);
    EXPECT_EQ(ReadAll(P("Tempra_121207.ini")),
              "INTERVALH=30\r\nINTERVALJ=30\r\nFLASHH=FALSE\r\n"
              "FLASHJ=FALSE\r\nVISIBLEH=FALSE\r\nVISIBLEJ=FALSE\r\n");
}

TEST_F(SettingsFile, LinesAreReadAsTheKeysSay) {
    struct Case {
        const char* File;
        TSix Expected; // starting from the defaults
    };
    // Keys are matched case-sensitively with "=" right after them, even inside a longer word, so
    // "XINTERVALH=7" sets IntervalH while "flashh=" and "INTERVALH = 7" do nothing. A flag is true
    // only for TRUE in any letter case with nothing after it, so "TRUE " gives false. A later line
    // for the same key wins, and junk lines, blank lines and a missing final line end are ignored.
    const Case Cases[] = {
        {"FLASHH=true\r\n", {30, 30, true, false, false, false}},
        {"FLASHH=TRUE \r\n", {30, 30, false, false, false, false}},
        {"VISIBLEJ=TRUE\r\nflashh=TRUE\r\n", {30, 30, false, false, false, true}},
        {"INTERVALH = 7\r\n", {30, 30, false, false, false, false}},
        {"XINTERVALH=7\r\n", {7, 30, false, false, false, false}},
        {"INTERVALH=7\r\nFLASHJ=TRUE\r\nINTERVALH=10\r\n", {10, 30, false, true, false, false}},
        {"INTERVALJ=-5\nVISIBLEH=tRuE", {30, -5, false, false, true, false}},
        {"", {30, 30, false, false, false, false}},
        {"junk\r\n\r\nINTERVALJ=0\r\n", {30, 0, false, false, false, false}},
    };
    for (const auto& C : Cases) {
        Settings = TSettings();
        WriteAll(P("Tempra_121207.ini"), C.File);
        LoadIni(Folder.Paths.NameIni, Settings);
        EXPECT_EQ(Six(Settings), C.Expected) << C.File;
    }
    EXPECT_TRUE(Shown.empty());
}

TEST_F(SettingsFile, LongLineIsCutTo255Bytes) {
    // Cut to 255 bytes the number is still far out of range.
    WriteAll(P("Tempra_121207.ini"), "INTERVALH=1" + std::string(250, '0') + "\r\nINTERVALJ=9\r\n");
    EXPECT_THROW(LoadIni(Folder.Paths.NameIni, Settings), EIniError);
    // After 250 spaces, only "INTER" of the key fits in the 255 bytes, so that line is skipped and
    // IntervalH keeps 30, while the next line still applies.
    WriteAll(P("Tempra_121207.ini"), std::string(250, ' ') + "INTERVALH=5\r\nINTERVALJ=9\r\n");
    Settings = TSettings();
    LoadIni(Folder.Paths.NameIni, Settings);
    EXPECT_EQ(Settings.IntervalH, 30) << "the key is cut off the line";
    EXPECT_EQ(Settings.IntervalJ, 9);
}

TEST_F(SettingsFile, MalformedIntervalNamesFileLineAndValue) {
    const char* Bad[] = {"abc", "", "7 ", "2147483648", "1.5"};
    for (const char* Value : Bad) {
        Settings = TSettings();
        WriteAll(P("Tempra_121207.ini"),
                 std::string("INTERVALJ=12\r\nINTERVALH=") + Value + "\r\nFLASHH=TRUE\r\n");
        try {
            LoadIni(Folder.Paths.NameIni, Settings);
            ADD_FAILURE() << "no error for " << Value;
        } catch (const EIniError& E) {
            EXPECT_EQ(E.Line, 2);
            EXPECT_EQ(E.Value, Value);
            EXPECT_EQ(std::string(E.what()), (Dir / "Tempra_121207.ini").string() +
                                                 ": строка 2: неверное число \"" + Value + "\"");
        }
        EXPECT_EQ(Settings.IntervalJ, 12) << "earlier lines have taken effect";
        EXPECT_FALSE(Settings.FlashH) << "later lines are not read";
    }
}

TEST_F(SettingsFile, SaveAndLoadGiveTheSameSix) {
    // The int32 extremes and alternating flags must survive a save and a load unchanged.
    const TSix Cases[] = {{-3, 2147483647, true, false, true, false},
                          {0, -2147483647 - 1, false, true, false, true}};
    for (const auto& C : Cases) {
        Settings = FromSix(C);
        SaveIni(Folder.Paths.NameIni, Settings);
        Settings = TSettings();
        LoadIni(Folder.Paths.NameIni, Settings);
        EXPECT_EQ(Six(Settings), C);
    }
}

// A read-only file makes the save throw EInOutError while the folder listing stays the same, so no
// other file is left behind and the old one is kept.
TEST_F(SettingsFile, FailedSaveKeepsTheOldFile) {
    SaveIni(Folder.Paths.NameIni, Settings);
    const auto Before = FolderContents(Dir);
    fs::permissions(P("Tempra_121207.ini"), fs::perms::owner_read);
    Settings.IntervalH = 1;
    EXPECT_THROW(SaveIni(Folder.Paths.NameIni, Settings), EInOutError);
    EXPECT_EQ(FolderContents(Dir), Before);

    // A folder in the file's place fails both save and load with EInOutError rather than the
    // missing-file message, which the empty Shown list confirms.
    fs::remove(P("Tempra_121207.ini"));
    fs::create_directory(P("Tempra_121207.ini"));
    try {
        SaveIni(Folder.Paths.NameIni, Settings);
        FAIL();
    } catch (const EInOutError& E) {
        EXPECT_NE(std::string(E.what()).find("Tempra_121207.ini: "), std::string::npos);
    }
    EXPECT_THROW(LoadIni(Folder.Paths.NameIni, Settings), EInOutError)
        << "a folder is no settings file";
    EXPECT_TRUE(Shown.empty());
}

// The file's lines, each with its end.
std::vector<std::string> Lines(const std::string& Image) {
    std::vector<std::string> Out;
    std::size_t At = 0;
    // Each piece keeps its CR LF, so comparing lines also compares their endings. At reaches the
    // image's size only when the last line ends with CR LF.
    for (std::size_t End; (End = Image.find("\r\n", At)) != std::string::npos; At = End + 2)
        Out.push_back(Image.substr(At, End + 2 - At));
    EXPECT_EQ(At, Image.size()) << "the last line ends with CR LF";
    return Out;
}

// One table of keys gives the defaults, the file's lines and what a load
// takes: a key that reached a different field in one of them, or two keys
// that shared a field, shows here.
TEST_F(SettingsFile, EveryKeyOfTheTableDrivesDefaultsImageAndLoadAlike) {
    // Each key's default is checked against K.Default. Changed then alters only that field: a bool
    // is negated and an int d becomes −7d − 1, which never equals d (30 becomes −211), so exactly
    // one line of the image differs.
    const TSettings Defaults;
    const std::vector<std::string> DefaultLines = Lines(IniImage(Defaults));
    ASSERT_EQ(DefaultLines.size(), SettingKeys.size());
    for (std::size_t I = 0; I < SettingKeys.size(); ++I) {
        const TSettingKey& K = SettingKeys[I];
        SCOPED_TRACE(K.Key);
        TSettings Changed;
        std::visit(
            [&](auto Field) {
                // The cast lets bool and int fields both compare against the single int K.Default.
                EXPECT_EQ(static_cast<int32_t>(Defaults.*Field), K.Default);
                if constexpr (std::is_same_v<decltype(Field), bool TSettings::*>)
                    Changed.*Field = !(Defaults.*Field);
                else
                    Changed.*Field = -7 * (Defaults.*Field) - 1;
            },
            K.Field);
        EXPECT_EQ(DefaultLines[I].rfind(std::string(K.Key) + "=", 0), 0u) << DefaultLines[I];

        // The image differs from the defaults' in this key's line alone.
        const std::vector<std::string> ChangedLines = Lines(IniImage(Changed));
        ASSERT_EQ(ChangedLines.size(), DefaultLines.size());
        for (std::size_t L = 0; L < DefaultLines.size(); ++L)
            EXPECT_EQ(ChangedLines[L] != DefaultLines[L], L == I) << ChangedLines[L];

        // Saved and loaded, the whole file or the key's line alone.
        SaveIni(Folder.Paths.NameIni, Changed);
        Settings = TSettings();
        LoadIni(Folder.Paths.NameIni, Settings);
        EXPECT_EQ(Six(Settings), Six(Changed));
        // Writing the key's line alone checks that a load takes the value from that line and
        // leaves the other fields at their defaults, which here match Changed.
        WriteAll(P("Tempra_121207.ini"), ChangedLines[I]);
        Settings = TSettings();
        LoadIni(Folder.Paths.NameIni, Settings);
        EXPECT_EQ(Six(Settings), Six(Changed));
    }
    EXPECT_TRUE(Shown.empty());
}

} // namespace
