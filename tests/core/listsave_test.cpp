// The list grids as texts: filling from the records, the cell rules, and
// saves that either rebuild every record or change none, in memory and in
// the files alike.

#include "core/listsave.h"
#include "core/safefile.h"
#include "lib/messages.h"
#include "tests/core/core_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

std::string Repeat(const std::string& S, std::size_t N) {
    std::string Out;
    for (std::size_t I = 0; I < N; ++I)
        Out += S;
    return Out;
}

// An empty grid of the birthday or task shape.
TGridCells Birthdays() {
    // Filled from empty records, the grid holds only the header row and empty data rows, which
    // gives a blank grid of the right shape.
    TBirthdays R;
    TAGlyph G;
    G.fill("None");
    return BirthdayGridCells(R, G);
}

TGridCells Tasks() {
    TTasks R;
    TARep P;
    return TaskGridCells(R, P);
}

// Writes one row's cells through the column constants. The picture defaults to "None".
void SetBirthdayRow(TGridCells& C, int Row, const std::string& Name, const std::string& Day,
                    const std::string& Month, const std::string& Year,
                    const std::string& Picture = "None") {
    C[HColName][Row] = Name;
    C[HColDay][Row] = Day;
    C[HColMonth][Row] = Month;
    C[HColYear][Row] = Year;
    C[HColGlyph][Row] = Picture;
}

void SetTaskRow(TGridCells& C, int Row, const std::string& Name, const std::string& Day,
                const std::string& Month, const std::string& Year, const std::string& Hour,
                const std::string& Minute, const std::string& Rep, const std::string& Period) {
    C[JColName][Row] = Name;
    C[JColDay][Row] = Day;
    C[JColMonth][Row] = Month;
    C[JColYear][Row] = Year;
    C[JColHour][Row] = Hour;
    C[JColMinute][Row] = Minute;
    C[JColRep][Row] = Rep;
    C[JColPeriod][Row] = Period;
}

class ListSave : public ::testing::Test {
protected:
    // PendingMessage is a global that a bad cell sets and the tests compare, so each test starts
    // from 0. Pictures start as "None" so that untouched slots have a known value.
    void SetUp() override {
        PendingMessage = 0;
        Glyphs.fill("None");
    }
    TBirthdays Holy;
    TAGlyph Glyphs;
    TTasks Jobs;
    TARep Reps;
};

// --- filling ---------------------------------------------------------------

TEST_F(ListSave, BirthdayFillPacksTheSlotsInUseAndNumbersThem) {
    // A slot is in use when its name is not empty, even if it is only spaces. Slots in use are
    // packed into rows from 1 up and numbered in column 0. The record order is name, year, month,
    // day, while the grid shows day, month, year. Pictures are shown as stored, with no check.
    Holy[3] = {"Анна", 1975, 12, 1};
    Holy[7] = {"   ", 2000, 1, 9}; // spaces only: in use
    Holy[499] = {"Zoe", 0, 0, 0};
    Holy[5] = {"", 1999, 5, 5}; // no name: not in use
    Glyphs[3] = "Heart+";
    Glyphs[7] = "bogus";
    Glyphs[499] = "";
    const TGridCells C = BirthdayGridCells(Holy, Glyphs);
    ASSERT_EQ(C.size(), 6u);
    for (const auto& Column : C)
        ASSERT_EQ(Column.size(), 500u);
    const std::vector<std::string> Header = {"", "Имя", "День", "Месяц", "Год", "Карт."};
    const std::vector<std::vector<std::string>> Rows = {
        {"1", "Анна", "1", "12", "1975", "Heart+"},
        {"2", "   ", "9", "1", "2000", "bogus"},
        {"3", "Zoe", "0", "0", "0", ""},
        {"", "", "", "", "", ""},
    };
    for (int Col = 0; Col < 6; ++Col) {
        EXPECT_EQ(C[Col][0], Header[Col]);
        for (int Row = 1; Row <= 4; ++Row)
            EXPECT_EQ(C[Col][Row], Rows[Row - 1][Col]) << Col << "," << Row;
    }
}

TEST_F(ListSave, TaskFillShowsRepetitionAndPeriod) {
    struct {
        TRepeat Rep;
        const char* Shown;
        const char* Period;
    } const Cases[] = {
        {{false, 1}, "  Нет", "1"},   {{false, 200}, "  Нет", "M"}, {{true, 3}, "  Да", "3"},
        {{true, 127}, "  Да", "127"}, {{true, 128}, "  Да", "M"},   {{true, 255}, "  Да", "M"},
        {{true, 0}, "  Да", "0"},
    };
    int Slot = 0;
    for (const auto& Case : Cases) {
        // Every second slot is filled, but the rows come out consecutive. Repetition shows as text
        // with two leading spaces, and any period above 127 shows as "M".
        Jobs[static_cast<std::size_t>(Slot * 2)] = {
            "T" + std::to_string(Slot), 0, 2012, 3, 8, 9, 30};
        Reps[static_cast<std::size_t>(Slot * 2)] = Case.Rep;
        ++Slot;
    }
    const TGridCells C = TaskGridCells(Jobs, Reps);
    ASSERT_EQ(C.size(), 9u);
    EXPECT_EQ(C[JColName][0], "Наименование");
    EXPECT_EQ(C[JColRep][0], "Повтор");
    EXPECT_EQ(C[JColPeriod][0], "Период");
    int Row = 1;
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Row);
        EXPECT_EQ(C[0][Row], std::to_string(Row));
        EXPECT_EQ(C[JColDay][Row], "8");
        EXPECT_EQ(C[JColMonth][Row], "3");
        EXPECT_EQ(C[JColHour][Row], "9");
        EXPECT_EQ(C[JColMinute][Row], "30");
        EXPECT_EQ(C[JColRep][Row], Case.Shown);
        EXPECT_EQ(C[JColPeriod][Row], Case.Period);
        ++Row;
    }
}

// Full files would lose their last record in 499 data rows.
TEST_F(ListSave, AllFiveHundredSlotsGetAFiveHundredthRowAndSaveUnchanged) {
    // Up to 499 records the grid has 500 rows. With all 500 slots filled it grows to 501 rows, so
    // that row 500 can hold slot 499 below the header.
    EXPECT_EQ(GridRowCount(0), 500);
    EXPECT_EQ(GridRowCount(499), 500);
    EXPECT_EQ(GridRowCount(500), 501);
    for (std::size_t I = 0; I < SlotCount; ++I) {
        const auto Month = static_cast<uint16_t>(1 + I % 12);
        const auto Day = static_cast<uint16_t>(1 + I % 28);
        Holy[I] = {"P" + std::to_string(I), 1990, Month, Day};
        Glyphs[I] = I % 2 ? "Heart" : "Cookie";
        Jobs[I] = {"J" + std::to_string(I), 0, 2012, Month, Day, 10, 15};
        // Every period the grid shows as it is stored.
        Reps[I] = {I % 3 == 0, static_cast<uint8_t>(I % 5 == 0 ? 128 : 1 + I % 127)};
    }
    const TBirthdays HolyBefore = Holy;
    const TAGlyph GlyphsBefore = Glyphs;
    const TTasks JobsBefore = Jobs;
    const TARep RepsBefore = Reps;

    const TGridCells H = BirthdayGridCells(Holy, Glyphs);
    ASSERT_EQ(H[HColName].size(), 501u);
    EXPECT_EQ(H[HColName][500], "P499");
    EXPECT_EQ(H[0][500], "500");
    EXPECT_TRUE(SaveBirthdayGrid(H, Holy, Glyphs).Ok);
    EXPECT_EQ(Holy, HolyBefore);
    EXPECT_EQ(Glyphs, GlyphsBefore);

    const TGridCells J = TaskGridCells(Jobs, Reps);
    ASSERT_EQ(J[JColName].size(), 501u);
    EXPECT_TRUE(SaveTaskGrid(J, Jobs, Reps).Ok);
    EXPECT_EQ(Jobs, JobsBefore);
    EXPECT_EQ(Reps, RepsBefore);
}

// --- cell rules --------------------------------------------------------------

TEST(ListCells, NumberCells) {
    const std::string Zeros = Repeat("0", 300);
    struct {
        std::string Text;
        std::optional<uint16_t> Value;
    } const Cases[] = {
        {"5", 5},
        {"05", 5},
        {"0", 0},
        {"65535", 65535},
        {"70000", 4464},
        {"2147483647", 65535},
        {"2147483648", std::nullopt},
        {"99999999999", std::nullopt},
        {"", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"+5", std::nullopt},
        {"-1", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"\t5", std::nullopt},
        {"٥", std::nullopt},
        // Past the 255 bytes of a short string nothing may go unseen.
        {Zeros + "5", 5},
        {Zeros, 0},
        {Zeros + "5x", std::nullopt},
        {"5" + Repeat(" ", 300), std::nullopt},
        {Repeat("1", 300), std::nullopt},
    };
    // Only ASCII digits with no sign or space are accepted. The whole text is checked even past
    // 255 bytes, then it is read as an int and cut to 16 bits: 70000 - 65536 = 4464, and
    // 2147483647 gives 65535. Text too large for an int is rejected. Every rejection sets
    // PendingMessage to 206.
    for (const auto& C : Cases) {
        SCOPED_TRACE("\"" + C.Text.substr(0, 20) + "\" size " + std::to_string(C.Text.size()));
        PendingMessage = 0;
        uint16_t Value = 777;
        const bool Ok = NumberCellValue(C.Text, Value);
        EXPECT_EQ(Ok, C.Value.has_value());
        if (C.Value) {
            EXPECT_EQ(Value, *C.Value);
            EXPECT_EQ(PendingMessage, 0);
        } else {
            EXPECT_EQ(PendingMessage, 206);
        }
    }
}

TEST(ListCells, PeriodCells) {
    struct {
        const char* Text;
        std::optional<uint8_t> Value;
    } const Cases[] = {
        {"M", 128},
        {"3", 3},
        {"  3", 3},
        {"\t3", 3},
        {"+5", 5},
        {" -5", 251},
        {"-1", 255},
        {"200", 200},
        {"256", 0},
        {"0", 0},
        {"260", 4},
        {"-2147483648", 0},
        {"2147483647", 255},
        {"007", 7},
        {" M", std::nullopt},
        {"m", std::nullopt},
        {"M ", std::nullopt},
        {"3 ", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"0x10", std::nullopt},
        {"1e2", std::nullopt},
        {"3a", std::nullopt},
    };
    // "M" alone means 128. Otherwise leading spaces and tabs and one sign are allowed, trailing
    // characters are not, and the value must fit in an int. The value is then cut to eight bits:
    // -5 gives 251, 256 gives 0, 260 gives 4.
    for (const auto& C : Cases) {
        SCOPED_TRACE(std::string("\"") + C.Text + "\"");
        EXPECT_EQ(PeriodValue(C.Text), C.Value);
    }
    // PeriodText shows any value above 127 as "M".
    EXPECT_EQ(PeriodText(1), "1");
    EXPECT_EQ(PeriodText(127), "127");
    EXPECT_EQ(PeriodText(128), "M");
    EXPECT_EQ(PeriodText(200), "M");
}

TEST(ListCells, PictureCellsAndNames) {
    // Only the four exact names pass; any other spelling, spacing or combination becomes "None".
    for (const char* Valid : {"None", "Cookie", "Heart", "Heart+"})
        EXPECT_EQ(GlyphValue(Valid), Valid);
    for (const char* Other : {"heart", "Heart ", " Heart", "Heart+Cookie", "", "HEART+"})
        EXPECT_EQ(GlyphValue(Other), "None") << Other;

    // CutUtf8 keeps at most the given number of bytes and backs off to the start of a character.
    // With no lead byte at all, it cuts at the byte count as it is.
    EXPECT_EQ(CutUtf8("abcdef", 4), "abcd");
    EXPECT_EQ(CutUtf8("abc", 4), "abc");
    EXPECT_EQ(CutUtf8("абв", 3), "а"); // no half letter
    EXPECT_EQ(CutUtf8("абв", 4), "аб");
    EXPECT_EQ(CutUtf8("a\xF0\x9F\x98\x80", 3), "a");              // a four-byte character
    EXPECT_EQ(CutUtf8(Repeat("\x80", 10), 4), Repeat("\x80", 4)); // no character at all
}

// --- saving birthdays ----------------------------------------------------------

TEST_F(ListSave, BirthdaySaveMapsRowsToSlotsWithoutPacking) {
    Glyphs[20] = "Heart"; // slot 20 stays empty: its picture stays
    Holy[0] = {"Старый", 1950, 2, 2};
    TGridCells C = Birthdays();
    SetBirthdayRow(C, 1, "Иван", "05", "3", "1980", "Heart+");
    SetBirthdayRow(C, 2, "", "1", "2", "3", "Heart"); // no name: dropped
    SetBirthdayRow(C, 40, "Пётр", "45", "13", "5", "heart");
    SetBirthdayRow(C, 41, "  ", "0", "0", "70000", "Cookie");
    SetBirthdayRow(C, 499, "Last", "1", "1", "1", "Heart ");
    // Grid row r is stored in slot r - 1, without packing. A row with no name clears its slot's
    // record but leaves that slot's picture. Day 45 and month 13 are stored with no range check,
    // year 70000 is stored as 4464, and pictures pass through GlyphValue. The 500-row grid has no
    // row for slot 499, which is cleared.
    const TGridCheck R = SaveBirthdayGrid(C, Holy, Glyphs);
    EXPECT_TRUE(R.Ok);
    EXPECT_EQ(PendingMessage, 0);
    EXPECT_EQ(Holy[0], (TBirthday{"Иван", 1980, 3, 5}));
    EXPECT_EQ(Glyphs[0], "Heart+");
    EXPECT_EQ(Holy[1], TBirthday{});
    EXPECT_EQ(Glyphs[1], "None"); // untouched
    EXPECT_EQ(Holy[39], (TBirthday{"Пётр", 5, 13, 45}));
    EXPECT_EQ(Glyphs[39], "None");
    EXPECT_EQ(Holy[40], (TBirthday{"  ", 4464, 0, 0}));
    EXPECT_EQ(Glyphs[40], "Cookie");
    EXPECT_EQ(Holy[498].Name, "Last");
    EXPECT_EQ(Glyphs[498], "None");
    EXPECT_EQ(Holy[499], TBirthday{});
    EXPECT_EQ(Glyphs[20], "Heart");

    // Refilled, the list is packed: row 40 shows as row 2.
    const TGridCells After = BirthdayGridCells(Holy, Glyphs);
    EXPECT_EQ(After[HColName][2], "Пётр");
    EXPECT_EQ(After[0][2], "2");
    EXPECT_EQ(After[HColName][4], "Last");
    EXPECT_EQ(After[HColName][5], "");
}

TEST_F(ListSave, BirthdayNamesAreCutToTheFieldWithoutSplittingALetter) {
    TGridCells C = Birthdays();
    SetBirthdayRow(C, 1, Repeat("я", 70), "1", "1", "1");
    SetBirthdayRow(C, 2, Repeat("x", 200), "1", "1", "1");
    ASSERT_TRUE(SaveBirthdayGrid(C, Holy, Glyphs).Ok);
    EXPECT_EQ(Holy[0].Name, Repeat("я", 63));
    EXPECT_EQ(Holy[1].Name, Repeat("x", 127));
}

TEST_F(ListSave, ABadBirthdayCellChangesNoRecord) {
    struct {
        int Col;
        const char* Text;
    } const Cases[] = {
        {HColDay, " 5"}, {HColDay, "+5"},           {HColDay, ""},     {HColMonth, "12a"},
        {HColYear, ""},  {HColYear, "99999999999"}, {HColMonth, "-3"},
    };
    Holy[0] = {"Вера", 1970, 4, 4};
    Glyphs[0] = "Cookie";
    Glyphs[5] = "Heart";
    const TBirthdays HolyBefore = Holy;
    const TAGlyph GlyphsBefore = Glyphs;
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Text) + " in column " + std::to_string(Case.Col));
        PendingMessage = 0;
        TGridCells C = Birthdays();
        // The valid first row and the second bad row at 9 show that the save checks everything
        // before writing anything. The first bad cell in row order is reported, and
        // ValidateBirthdayGrid gives the same result.
        SetBirthdayRow(C, 1, "Вера", "7", "7", "1970", "Heart"); // good, before the bad one
        SetBirthdayRow(C, 6, "Ян", "1", "2", "2000");
        C[Case.Col][6] = Case.Text;
        SetBirthdayRow(C, 9, "Ира", "x", "2", "2000"); // also bad, but later
        const TGridCheck R = SaveBirthdayGrid(C, Holy, Glyphs);
        EXPECT_EQ(R, (TGridCheck{false, Case.Col, 6}));
        EXPECT_EQ(PendingMessage, 206);
        EXPECT_EQ(Holy, HolyBefore);
        EXPECT_EQ(Glyphs, GlyphsBefore);
        EXPECT_EQ(ValidateBirthdayGrid(C), R);
    }
}

TEST_F(ListSave, BirthdayValidationLooksOnlyAtNamedDataRows) {
    TGridCells C = Birthdays();
    C[HColDay][0] = "День"; // the header row has a name but is no data row
    SetBirthdayRow(C, 3, "", "x", "y", "z", "?");
    // The header row is never checked, and nor is a row with no name, even when its number cells
    // are not numbers.
    EXPECT_TRUE(ValidateBirthdayGrid(C).Ok);
    // The first bad cell of a row is taken in the order day, month, year.
    SetBirthdayRow(C, 4, "A", "1", "", "");
    EXPECT_EQ(ValidateBirthdayGrid(C), (TGridCheck{false, HColMonth, 4}));
    // Odd shapes: missing columns and rows read as empty cells.
    EXPECT_TRUE(ValidateBirthdayGrid({}).Ok);
    // This grid has only column 0, so no row has a name.
    EXPECT_TRUE(ValidateBirthdayGrid({{"", "1"}}).Ok);
    // Column 1 is the name column. Row 1 names "A" but has no day column, so the day counts as
    // empty.
    EXPECT_EQ(ValidateBirthdayGrid({{""}, {"Имя", "A"}}), (TGridCheck{false, HColDay, 1}));
}

// --- saving tasks --------------------------------------------------------------

TEST_F(ListSave, TaskSaveStoresRepetitionPeriodAndNumbers) {
    Jobs[2] = {"old", 7, 2000, 1, 1, 1, 1}; // its slot is cleared
    Reps[2] = {true, 5};
    TGridCells C = Tasks();
    struct {
        const char* Rep;
        const char* Period;
        TRepeat Stored;
    } const Cases[] = {
        {"Да", "3", {true, 3}},  {"  Да", "M", {true, 128}},   {"Да ", "200", {true, 200}},
        {"да", "1", {false, 1}}, {"Yes", "4", {false, 4}},     {"  Нет", "0", {false, 0}},
        {"", "256", {false, 0}}, {"  Да", " -1", {true, 255}}, {"\tДа", "2", {false, 2}},
    };
    int Row = 1;
    for (const auto& Case : Cases)
        SetTaskRow(C, Row++, "Задача", "09", "3", "2012", "25", "300", Case.Rep, Case.Period);
    SetTaskRow(C, 30, "Тридцатая", "1", "2", "70000", "0", "0", "  Нет", "1");
    ASSERT_TRUE(SaveTaskGrid(C, Jobs, Reps).Ok);
    Row = 0;
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Row);
        EXPECT_EQ(Reps[static_cast<std::size_t>(Row)], Case.Stored);
        const TTask& J = Jobs[static_cast<std::size_t>(Row)];
        EXPECT_EQ(J.Name, "Задача");
        EXPECT_EQ(J.Day, 9);
        EXPECT_EQ(J.Month, 3);
        EXPECT_EQ(J.Year, 2012);
        EXPECT_EQ(J.Hour, 25);
        // Hour 25 is kept, while minute 300 is cut to eight bits, giving 44.
        EXPECT_EQ(J.Minute, 300 & 0xFF);
        ++Row;
    }
    EXPECT_EQ(Jobs[29].Name, "Тридцатая");
    EXPECT_EQ(Jobs[29].Year, 4464);
    // Nameless rows clear both the task and its repetition. A cleared birthday slot keeps its
    // picture, but a task slot loses its repetition.
    EXPECT_EQ(Jobs[9].Name, "");
    EXPECT_EQ(Reps[9], TRepeat{});
    EXPECT_EQ(Jobs[499].Name, "");

    // "200" shows as "M" once filled again; the list is packed.
    const TGridCells After = TaskGridCells(Jobs, Reps);
    EXPECT_EQ(After[JColPeriod][3], "M");
    EXPECT_EQ(After[JColPeriod][1], "3");
    EXPECT_EQ(After[JColName][10], "Тридцатая");
    EXPECT_EQ(After[0][10], "10");
}

TEST_F(ListSave, ABadTaskCellChangesNoRecord) {
    struct {
        int Col;
        const char* Text;
        const char* Rep;
    } const Cases[] = {
        {JColPeriod, " M", "  Да"},
        {JColPeriod, "m", "  Да"},
        {JColPeriod, "", "  Нет"},
        {JColPeriod, "3 ", "  Да"},
        {JColPeriod, "x", "  Нет"},
        {JColHour, " 9", "  Да"},
        {JColDay, "", "  Нет"},
        {JColMinute, "+5", "  Нет"},
        {JColYear, "12a", "  Нет"},
        {JColMonth, "2147483648", "  Нет"},
        // A repeating task every 0 years.
        {JColPeriod, "0", "  Да"},
        {JColPeriod, "256", "Да"},
        {JColPeriod, "-256", " Да "},
    };
    Jobs[0] = {"Отчёт", 3, 2011, 3, 6, 9, 0};
    Reps[0] = {true, 2};
    Reps[7] = {false, 9};
    const TTasks JobsBefore = Jobs;
    const TARep RepsBefore = Reps;
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Text) + " in column " + std::to_string(Case.Col));
        PendingMessage = 0;
        TGridCells C = Tasks();
        SetTaskRow(C, 1, "Отчёт", "1", "1", "2012", "9", "0", "  Да", "M");
        SetTaskRow(C, 5, "Звонок", "1", "1", "2012", "9", "0", Case.Rep, "1");
        // A repeating task must not end up with period 0, whether it is written as 0 or as a value
        // that cuts to 0, such as 256 or -256. " Да " counts as repeating once trimmed.
        C[Case.Col][5] = Case.Text;
        const TGridCheck R = SaveTaskGrid(C, Jobs, Reps);
        EXPECT_EQ(R, (TGridCheck{false, Case.Col, 5}));
        EXPECT_EQ(PendingMessage, 206);
        EXPECT_EQ(Jobs, JobsBefore);
        EXPECT_EQ(Reps, RepsBefore);
    }
}

TEST_F(ListSave, TaskRowsTakeThePeriodBeforeTheNumbers) {
    TGridCells C = Tasks();
    SetTaskRow(C, 2, "A", "", "", "", "", "", "  Да", "q");
    // Within a row the period is checked before the day, even though both are bad.
    EXPECT_EQ(ValidateTaskGrid(C), (TGridCheck{false, JColPeriod, 2}));
    C[JColPeriod][2] = "1";
    EXPECT_EQ(ValidateTaskGrid(C), (TGridCheck{false, JColDay, 2}));
    // A one-time task may keep period 0; nothing divides by it.
    SetTaskRow(C, 2, "A", "1", "1", "1", "1", "1", "  Нет", "0");
    EXPECT_TRUE(ValidateTaskGrid(C).Ok);
    // Rows without a description and the header row are never looked at.
    SetTaskRow(C, 3, "", "x", "x", "x", "x", "x", "x", "x");
    C[JColDay][0] = "День";
    EXPECT_TRUE(ValidateTaskGrid(C).Ok);
}

TEST_F(ListSave, FillThenSaveGivesTheSameRecordsPacked) {
    Holy[10] = {"B", 1999, 12, 31};
    Holy[3] = {"A", 0, 1, 1};
    Glyphs[3] = "Heart";
    Glyphs[10] = "Heart+";
    Jobs[100] = {"Y", 0, 2012, 2, 29, 23, 59};
    Reps[100] = {true, 128};
    Jobs[4] = {"X", 0, 2013, 1, 1, 0, 0};
    Reps[4] = {false, 7};
    // Filling and saving again moves slot 3 to slot 0 and slot 10 to slot 1, with their pictures
    // and repetitions. The old slots are cleared.
    ASSERT_TRUE(SaveBirthdayGrid(BirthdayGridCells(Holy, Glyphs), Holy, Glyphs).Ok);
    ASSERT_TRUE(SaveTaskGrid(TaskGridCells(Jobs, Reps), Jobs, Reps).Ok);
    EXPECT_EQ(Holy[0], (TBirthday{"A", 0, 1, 1}));
    EXPECT_EQ(Glyphs[0], "Heart");
    EXPECT_EQ(Holy[1], (TBirthday{"B", 1999, 12, 31}));
    EXPECT_EQ(Glyphs[1], "Heart+");
    EXPECT_EQ(Holy[3], TBirthday{});
    EXPECT_EQ(Jobs[0], (TTask{"X", 0, 2013, 1, 1, 0, 0}));
    EXPECT_EQ(Reps[0], (TRepeat{false, 7}));
    EXPECT_EQ(Jobs[1], (TTask{"Y", 0, 2012, 2, 29, 23, 59}));
    EXPECT_EQ(Reps[1], (TRepeat{true, 128}));
    EXPECT_EQ(Jobs[100].Name, "");
    EXPECT_EQ(Reps[100], TRepeat{});
}

// --- the list save: records and files together ---------------------------------

class ListSaveFiles : public CoreFolder {
protected:
    void SetUp() override {
        // Each test starts with one birthday and one task in slot 0, already written to the
        // folder's files, so the saves below change files that hold data.
        CoreFolder::SetUp();
        PendingMessage = 0;
        Records.Birthdays[0] = {"Вера", 1970, 4, 4};
        Records.BirthdayPictures[0] = "Cookie";
        Records.Tasks[0] = {"Отчёт", 0, 2012, 3, 8, 9, 30};
        Records.TaskRepeats[0] = {true, 2};
        SaveFiles(Records, Folder.Files);
    }
    // The list's grid with a second row: good, or with one bad cell.
    TGridCells WithNewRow(TListKind Kind, bool Bad = false) const {
        // Row 1 holds the record from SetUp, so the new record goes in row 2 and ends up in slot
        // 1. The bad form puts a trailing space in the day, or a lower-case "m" in the period.
        TGridCells C = ListCells(Kind, Records);
        if (Kind == TListKind::Birthdays)
            SetBirthdayRow(C, 2, "Ян", Bad ? "1 " : "1", "2", "2000", "Heart");
        else
            SetTaskRow(C, 2, "Звонок", "1", "1", "2013", "10", "0", "  Да", Bad ? "m" : "M");
        return C;
    }
    // What the grid of WithNewRow makes of Records.
    TRecords Expected(TListKind Kind) const {
        // The birthday row gives year 2000, month 2 and day 1. The task row's "M" period gives a
        // repeating task with period 128.
        TRecords R = Records;
        if (Kind == TListKind::Birthdays) {
            R.Birthdays[1] = {"Ян", 2000, 2, 1};
            R.BirthdayPictures[1] = "Heart";
        } else {
            R.Tasks[1] = {"Звонок", 0, 2013, 1, 1, 10, 0};
            R.TaskRepeats[1] = {true, 128};
        }
        return R;
    }
    TRecords OnDisk() const {
        TRecords R;
        // Reads the files back into empty records, so the tests compare what the files hold rather
        // than what the save left in memory.
        ReadDataFiles(Folder.Files, R);
        return R;
    }
    static constexpr TListKind Kinds[] = {TListKind::Birthdays, TListKind::Tasks};
};

using TOutcome = TListSaveResult::TOutcome;

TEST_F(ListSaveFiles, ASavedListIsInTheRecordsAndTheFiles) {
    for (const TListKind Kind : Kinds) {
        const TRecords Want = Expected(Kind);
        // The save must change the records in memory and the files alike, and leave nothing in
        // Shown.
        const TListSaveResult R = SaveList(Kind, WithNewRow(Kind), Records, Folder.Files);
        EXPECT_EQ(R.Outcome, TOutcome::Saved) << R.FileName << ": " << R.Reason;
        EXPECT_TRUE(R.Changed());
        EXPECT_EQ(Records, Want);
        EXPECT_EQ(OnDisk(), Want);
        // After the save, the .Old and .Dat files of the task list hold the same bytes.
        EXPECT_EQ(ReadAll(P("Job.Old")), ReadAll(P("Job.Dat")));
        EXPECT_TRUE(Shown.empty());
    }
}

TEST_F(ListSaveFiles, ABadCellChangesNeitherRecordsNorFiles) {
    for (const TListKind Kind : Kinds) {
        const TRecords Before = Records;
        const auto Files = FolderSnapshot(Dir);
        // The bad cell is found before anything is written, so the folder snapshot taken before
        // the save still matches.
        const TListSaveResult R = SaveList(Kind, WithNewRow(Kind, true), Records, Folder.Files);
        EXPECT_EQ(R.Outcome, TOutcome::BadCell);
        EXPECT_FALSE(R.Changed());
        EXPECT_EQ(R.Bad, (Kind == TListKind::Birthdays ? TGridCheck{false, HColDay, 2}
                                                       : TGridCheck{false, JColPeriod, 2}));
        EXPECT_EQ(PendingMessage, 206) << "the window shows it";
        EXPECT_EQ(Records, Before);
        EXPECT_EQ(FolderSnapshot(Dir), Files) << "nothing is written";
        // The message is cleared so that the next kind's check starts from 0.
        PendingMessage = 0;
    }
}

TEST_F(ListSaveFiles, AFailedWriteLeavesRecordsAndFilesAsBefore) {
    // A directory in place of JobRep.Old makes every write to it fail. Both kinds fail at this
    // file, so saving either list goes through it.
    fs::remove(P("JobRep.Old"));
    fs::create_directory(P("JobRep.Old"));
    for (const TListKind Kind : Kinds) {
        const TRecords Before = Records;
        const auto Files = FolderContents(Dir);
        const TListSaveResult R = SaveList(Kind, WithNewRow(Kind), Records, Folder.Files);
        EXPECT_EQ(R.Outcome, TOutcome::NotSaved);
        EXPECT_FALSE(R.Changed());
        // The outcome names the file that failed and gives a reason, while memory and disk both
        // keep the earlier records.
        EXPECT_EQ(fs::path(R.FileName).filename(), "JobRep.Old");
        EXPECT_NE(R.Reason, "");
        EXPECT_EQ(Records, Before);
        EXPECT_EQ(FolderContents(Dir), Files);
        EXPECT_EQ(OnDisk(), Before);
    }
}

// Past its commit the save stands, though a file could not take its place:
// the records are the new ones, and the next start completes the files.
TEST_F(ListSaveFiles, CommittedButNotAllReplacedKeepsTheNewRecords) {
    // The hook runs at each named step of the save. At the step named "commit" it turns Job.Dat
    // into a directory, so that file cannot be replaced.
    SetCommitStepHook([this](const std::string& Step) {
        if (Step == "commit") {
            fs::remove(P("Job.Dat"));
            fs::create_directory(P("Job.Dat"));
        }
    });
    const TRecords Want = Expected(TListKind::Birthdays);
    const TListSaveResult R =
        SaveList(TListKind::Birthdays, WithNewRow(TListKind::Birthdays), Records, Folder.Files);
    // The hook is cleared at once so that later saves run without it.
    SetCommitStepHook({});
    EXPECT_EQ(R.Outcome, TOutcome::NotAllReplaced);
    EXPECT_TRUE(R.Changed());
    EXPECT_EQ(fs::path(R.FileName).filename(), "Job.Dat");
    EXPECT_NE(R.Reason, "");
    EXPECT_EQ(Records, Want);

    fs::remove(P("Job.Dat"));
    // With the directory removed, RecoverDataFiles completes the files from what the save left
    // behind. Afterwards the files hold the new records and the folder has eight entries.
    RecoverDataFiles(Folder.Files, Folder.Paths.NameIni);
    EXPECT_EQ(OnDisk(), Want);
    EXPECT_EQ(FolderContents(Dir).size(), 8u);
}

} // namespace
