#include "tests/core/core_fixture.h"
#include "core/safefile.h"

namespace {

using Settings = CoreFolder;

struct TSix {
    int32_t H, J;
    bool FH, FJ, VH, VJ;
    bool operator==(const TSix&) const = default;
};

TSix Current() {
    return {IntervalH, IntervalJ, FlashH, FlashJ, VisibleH, VisibleJ};
}

std::ostream& operator<<(std::ostream& O, const TSix& S) {
    return O << S.H << "," << S.J << "," << S.FH << S.FJ << S.VH << S.VJ;
}

TEST_F(Settings, MissingFileShowsMessage31AndKeepsTheDefaults) {
    LoadIni();
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0].Kind, TMsgDlgType::mtError);
    EXPECT_EQ(Shown[0].Text, "Файл инициализации программы не найден. Продолжение возможно.");
    EXPECT_EQ(PendingMessage, 0);
    EXPECT_EQ(Current(), (TSix{30, 30, false, false, false, false}));
    EXPECT_TRUE(fs::is_empty(Dir)) << "reading creates no file";

    SaveIni();
    EXPECT_EQ(ReadAll(P("Tempra_121207.ini")),
              "INTERVALH=30\r\nINTERVALJ=30\r\nFLASHH=FALSE\r\n"
              "FLASHJ=FALSE\r\nVISIBLEH=FALSE\r\nVISIBLEJ=FALSE\r\n");
}

TEST_F(Settings, LinesAreReadAsTheKeysSay) {
    struct Case {
        const char* File;
        TSix Expected; // starting from the defaults
    };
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
        SetIniDefaults();
        WriteAll(P("Tempra_121207.ini"), C.File);
        LoadIni();
        EXPECT_EQ(Current(), C.Expected) << C.File;
    }
    EXPECT_TRUE(Shown.empty());
}

TEST_F(Settings, LongLineIsCutTo255Bytes) {
    // Cut to 255 bytes the number is still far out of range.
    WriteAll(P("Tempra_121207.ini"), "INTERVALH=1" + std::string(250, '0') + "\r\nINTERVALJ=9\r\n");
    EXPECT_THROW(LoadIni(), EIniError);
    WriteAll(P("Tempra_121207.ini"), std::string(250, ' ') + "INTERVALH=5\r\nINTERVALJ=9\r\n");
    SetIniDefaults();
    LoadIni();
    EXPECT_EQ(IntervalH, 30) << "the key is cut off the line";
    EXPECT_EQ(IntervalJ, 9);
}

TEST_F(Settings, MalformedIntervalNamesFileLineAndValue) {
    const char* Bad[] = {"abc", "", "7 ", "2147483648", "1.5"};
    for (const char* Value : Bad) {
        SetIniDefaults();
        WriteAll(P("Tempra_121207.ini"),
                 std::string("INTERVALJ=12\r\nINTERVALH=") + Value + "\r\nFLASHH=TRUE\r\n");
        try {
            LoadIni();
            ADD_FAILURE() << "no error for " << Value;
        } catch (const EIniError& E) {
            EXPECT_EQ(E.Line, 2);
            EXPECT_EQ(E.Value, Value);
            EXPECT_EQ(std::string(E.what()), (Dir / "Tempra_121207.ini").string() +
                                                 ": строка 2: неверное число \"" + Value + "\"");
        }
        EXPECT_EQ(IntervalJ, 12) << "earlier lines have taken effect";
        EXPECT_FALSE(FlashH) << "later lines are not read";
    }
}

TEST_F(Settings, SaveAndLoadGiveTheSameSix) {
    const TSix Cases[] = {{-3, 2147483647, true, false, true, false},
                          {0, -2147483647 - 1, false, true, false, true}};
    for (const auto& C : Cases) {
        IntervalH = C.H, IntervalJ = C.J, FlashH = C.FH, FlashJ = C.FJ, VisibleH = C.VH,
        VisibleJ = C.VJ;
        SaveIni();
        SetIniDefaults();
        LoadIni();
        EXPECT_EQ(Current(), C);
    }
}

TEST_F(Settings, FailedSaveKeepsTheOldFile) {
    SaveIni();
    const auto Before = FolderContents(Dir);
    fs::permissions(P("Tempra_121207.ini"), fs::perms::owner_read);
    IntervalH = 1;
    EXPECT_THROW(SaveIni(), EInOutError);
    EXPECT_EQ(FolderContents(Dir), Before);

    fs::remove(P("Tempra_121207.ini"));
    fs::create_directory(P("Tempra_121207.ini"));
    try {
        SaveIni();
        FAIL();
    } catch (const EInOutError& E) {
        EXPECT_NE(std::string(E.what()).find("Tempra_121207.ini: "), std::string::npos);
    }
    EXPECT_THROW(LoadIni(), EInOutError) << "a folder is no settings file";
    EXPECT_TRUE(Shown.empty());
}

} // namespace
