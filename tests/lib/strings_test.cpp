/*
 * Checks the short-string helpers, the code-page conversions and Printable. The cases cover
 * trimming and slicing with 1-based positions and a 255-byte cap, case mapping, boolean and number
 * parsing, key=value lines, Windows-1251 round trips, and the marking of characters that would
 * hide or reorder text. StrToIntError is also checked for what it leaves in the global
 * PendingMessage, so each of its cases resets that first.
 */
#include "lib/messages.h"
#include "lib/printable.h"
#include "lib/shortstring.h"

#include <gtest/gtest.h>

namespace {

TEST(Trim, OnlySpacesCount) {
    EXPECT_EQ(Trim("  ab  "), "ab");
    EXPECT_EQ(Trim("\tab "), "\tab");
    EXPECT_EQ(Trim("    "), "");
    EXPECT_EQ(TrimL("  a "), "a ");
    EXPECT_EQ(TrimR("  a "), "  a");
}

// Inputs are cut to 255 bytes first, so Mid from 250 to 400 reaches only bytes 250 to 255 of the
// cut text, which is 6 bytes.
TEST(ShortStrings, LongInputIsCutTo255Bytes) {
    const std::string Long(300, 'x');
    EXPECT_EQ(Trim(Long).size(), 255u);
    EXPECT_EQ(SRight(Long, 255).size(), 255u);
    EXPECT_EQ(Mid(Long, 250, 400), std::string(6, 'x'));
}

struct SliceCase {
    std::string Got, Expected;
};

// Positions start at 1, and Mid's third argument is the last position, not a count: Mid("abcdef",
// 2, 4) takes positions 2 to 4. For Mid("abc", -5, 2) the count is 2 - (-5) + 1 = 8, and from
// position 1 that reaches all of "abc".
TEST(Slices, FollowTheCopyRule) {
    // MidMC gives the text between an opening marker and the closing one after it. It gives empty
    // when either marker is missing or the closing one comes first. In x<<ab>y the marker starts
    // at position 2 and the result at position 3, giving <ab.
    const SliceCase Cases[] = {
        {SRight("abc", 5), "abc"},
        {SRight("abc", 3), "abc"},
        {SRight("abc", 1), "c"},
        {SLeft("abc", 0), ""},
        {SLeft("abc", 2), "ab"},
        {SLeft("abc", 9), "abc"},
        {Mid("abcdef", 2, 4), "bcd"},
        {Mid("abcdef", 4, 2), ""},
        {Mid("abc", 5, 9), ""},
        // The count is taken before the start is raised to 1.
        {Mid("abc", 0, 2), "abc"},
        {Mid("abc", -5, 2), "abc"},
        {MidMC("x(12)y", "(", ")"), "12"},
        {MidMC("x)1(y", "(", ")"), ""},
        {MidMC("abc", "(", ")"), ""},
        {MidMC("a[]b", "[", "]"), ""},
        {MidMC("a[bc]d", "[", "]"), "bc"},
        // A longer opening marker: the result starts at its second byte.
        {MidMC("x<<ab>y", "<<", ">"), "<ab"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(C.Got, C.Expected);
}

// Upper maps Windows-1251 Cyrillic letters to capitals, though ё is left as it is. BigChar leaves
// every non-ASCII byte alone.
TEST(Case, UpperKnowsWindows1251AndBigCharOnlyAscii) {
    const std::string Privet = ToAnsi("привет");
    EXPECT_EQ(Upper(Privet), ToAnsi("ПРИВЕТ"));
    EXPECT_EQ(BigChar(Privet), Privet);
    EXPECT_EQ(BigChar("edit"), "EDIT");
    EXPECT_EQ(Upper(ToAnsi("ё")), ToAnsi("ё"));
}

TEST(Booleans, TextForms) {
    EXPECT_EQ(BoolToStr(true), "TRUE");
    EXPECT_EQ(BoolToStr(false), "FALSE");
    EXPECT_TRUE(StrToBool("tRuE"));
    EXPECT_TRUE(StrToBool("True"));
    // Only the exact word, in any letter case, counts as true: no spaces, digits or YES.
    for (const char* S : {" TRUE", "TRUE ", "1", "YES", "", "FALSE"})
        EXPECT_FALSE(StrToBool(S)) << S;
}

// Lower-case hex digits are refused, and "2" is not a digit of base 2.
TEST(CheckNum, DigitsOfTheBaseOnly) {
    EXPECT_TRUE(CheckNum("123", 10));
    for (const char* S : {" 123", "123 ", "12a", "-5", "+5", "", "   "})
        EXPECT_FALSE(CheckNum(S, 10)) << '"' << S << '"';
    EXPECT_TRUE(CheckNum("1F", 16));
    EXPECT_FALSE(CheckNum("1f", 16));
    EXPECT_FALSE(CheckNum("2", 2));
}

TEST(StrToIntError, KeepsLow16BitsAndRejectsBadStrings) {
    struct Case {
        const char* In;
        bool Ok;
        uint16_t Out;
    };
    // Values that fit in 32 bits keep their low 16 bits: 70000 - 65536 = 4464, and 2147483647
    // leaves 65535. Any other input returns false, leaves Out at the 777 marker and sets
    // PendingMessage to 206.
    const Case Cases[] = {{"0", true, 0},
                          {"65536", true, 0},
                          {"70000", true, 4464},
                          {"2147483647", true, 65535},
                          {"2147483648", false, 777},
                          {"99999999999999999999999", false, 777},
                          {"1 2", false, 777},
                          {"", false, 777},
                          {"-1", false, 777}};
    for (const auto& C : Cases) {
        PendingMessage = 0;
        uint16_t Out = 777;
        EXPECT_EQ(StrToIntError(C.In, Out), C.Ok) << C.In;
        EXPECT_EQ(Out, C.Out) << C.In;
        EXPECT_EQ(PendingMessage, C.Ok ? 0 : 206) << C.In;
    }
}

TEST(KeyValue, IntegerLines) {
    int32_t N = 42;
    // A line without the key returns false and leaves N at 42.
    EXPECT_FALSE(FStrEqToInt("INTERVALH=", "INTERVALJ=7", N));
    EXPECT_EQ(N, 42);
    EXPECT_TRUE(FStrEqToInt("INTERVALH=", "INTERVALH=-3", N));
    EXPECT_EQ(N, -3);
    // The key may sit inside a longer name, so XINTERVALH=5 still matches.
    EXPECT_TRUE(FStrEqToInt("INTERVALH=", "XINTERVALH=5", N));
    EXPECT_EQ(N, 5);
    // The key must appear exactly, with its '=' and in the same letter case.
    EXPECT_FALSE(FStrEqToInt("INTERVALH=", "INTERVALH = 7", N));
    EXPECT_FALSE(FStrEqToInt("INTERVALH=", "intervalh=7", N));
    EXPECT_TRUE(FStrEqToInt("INTERVALH=", "INTERVALH=2147483647", N));
    EXPECT_EQ(N, 2147483647);
}

TEST(KeyValue, BadIntegerIsAConversionErrorNotFalse) {
    // These values throw EConvertError rather than returning false, and N stays unchanged. They
    // are empty, padded, beyond 32 bits, signed twice, or shaped like A=INTERVALH=5.
    for (const char* Line : {"INTERVALH=", "INTERVALH=abc", "INTERVALH=7 ", "INTERVALH=2147483648",
                             "INTERVALH=--1", "INTERVALH=+-1", "A=INTERVALH=5"}) {
        int32_t N = 42;
        EXPECT_THROW(FStrEqToInt("INTERVALH=", Line, N), EConvertError) << Line;
        EXPECT_EQ(N, 42) << Line;
    }
}

TEST(KeyValue, BooleanLines) {
    bool B = false;
    StrEqToBool("FLASHH=", "FLASHH=true", B);
    EXPECT_TRUE(B);
    // A trailing space means the value is not TRUE, so this matching line sets B to false.
    StrEqToBool("FLASHH=", "FLASHH=TRUE ", B);
    EXPECT_FALSE(B);
    B = true;
    StrEqToBool("FLASHH=", "flashh=FALSE", B);
    EXPECT_TRUE(B) << "an unmatched line leaves the value alone";
}

TEST(CodePage, RoundTripsCyrillicAndMarksMissingCharacters) {
    const std::string Name = "Дни рождения.txt";
    const std::string Ansi = ToAnsi(Name);
    // The name has 11 Cyrillic letters, two bytes each in UTF-8 and one each in Windows-1251.
    EXPECT_EQ(Ansi.size(), Name.size() - 11u) << "one byte per Cyrillic letter";
    EXPECT_EQ(static_cast<unsigned char>(Ansi[0]), 0xC4);
    EXPECT_EQ(FromAnsi(Ansi), Name);
    EXPECT_EQ(ToAnsi("plain ASCII"), "plain ASCII");
    // € has a place in Windows-1251, at byte 0x88, while 中 has none and becomes '?'.
    EXPECT_EQ(ToAnsi("a€b"), "a\x88"
                             "b");
    EXPECT_EQ(ToAnsi("a中b"), "a?b");
    EXPECT_EQ(ToAnsi("a\xFF"
                     "b"),
              "a?b")
        << "malformed UTF-8 must not stop the conversion";
    // FromAnsi is not held to the 255-byte cap, so all 100000 bytes come back whole.
    const std::string Long(100000, 'z');
    EXPECT_EQ(FromAnsi(Long), Long);
}

} // namespace

namespace {

// A name reaches terminals and notifications through Printable: nothing in
// it may vanish from sight, turn the text round or break the line, and the
// visible letters around such a character stay as they were.
TEST(Printable, MarksEveryInvisibleOrLineBreakingCharacter) {
    // Each listed character, placed between Cyrillic letters, must become U+FFFD (EF BF BD in
    // UTF-8), and the letters around it must stay unchanged.
    const char* const Replaced[] = {
        "\u200B",   "\u200C",   "\u200D", "\u200E", "\u200F", // zero width, direction marks
        "\u2028",   "\u2029",                                 // line and paragraph separators
        "\u202A",   "\u202B",   "\u202C", "\u202D", "\u202E", // embeddings and overrides
        "\u2060",   "\u2061",   "\u2062", "\u2063", "\u2064", // word joiner, invisible operators
        "\u2066",   "\u2067",   "\u2068", "\u2069",           // isolates
        "\uFEFF",                                             // zero-width no-break space
        "\xC2\x85", "\xC2\x9B",                               // C1 controls
    };
    for (const char* C : Replaced)
        EXPECT_EQ(Printable(std::string("Ан") + C + "на"), "Ан\xEF\xBF\xBDна")
            << "U+" << std::hex << static_cast<unsigned>(static_cast<unsigned char>(C[1]));
    // Neighbours of the replaced ranges pass through untouched, such as U+2065, U+206A, U+FEFE and
    // U+202F. So do ordinary letters with ё and an emoji.
    const char* const Kept[] = {"Анна",   "Лёша 🎂", "a\u2010b", "\u2027", "\u202F",
                                "\u2065", "\u206A", "\uFEFE",   "\u2030", "й"};
    for (const char* C : Kept)
        EXPECT_EQ(Printable(C), C);
    // Tab and DEL are shown as their control pictures rather than replaced.
    EXPECT_EQ(Printable("a\tb\x7f"), "a␉b␡");
    // A sequence cut short at the end is left to the terminal as bytes.
    EXPECT_EQ(Printable("x\xE2\x80"), "x\xE2\x80");
}

} // namespace
