// The vCard reader on snippets of real exports: what name and birthday text
// each card gives, and which cards are refused and why.

#include "cli/vcard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the vCard reader end to end: each case feeds raw export bytes to ReadVCards and compares,
// card by card, the name, the birthday text and whether the problem text holds an expected
// fragment. The cases cover quoted-printable, single-byte charsets, line folding, UTF-16 with a
// byte-order mark, names built from N, the Apple year-less marker, nested AGENT cards, and cut-off
// or mis-encoded input. Two further tests check which date shapes ParseBDay accepts and which
// calendar days RealDate allows. IvanAnsi is defined above Cases in the same file, so it is built
// before the table that concatenates it.
struct TCase {
    const char* What;
    std::string Bytes;
    // One entry a card: name, birthday text, and a part of the problem
    // text ("" when the card is usable).
    std::vector<std::vector<std::string>> Cards;
};

// Text as UTF-16 with its byte-order mark.
std::string Utf16(const std::u16string& Text, bool BigEndian) {
    // The mark's byte order matches the order each unit's two bytes are then written in, so the
    // reader can pick the byte order from the first two bytes.
    std::string Out = BigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Each char16_t is written as it stands, so a character outside the basic plane, like the
    // emoji in one case, arrives as a surrogate pair: two units, four bytes.
    for (const char16_t U : Text) {
        // Hi is the upper 8 bits and Lo the lower 8, e.g. unit 0x0410 gives Hi 0x04 and Lo 0x10;
        // big-endian writes Hi first, little-endian Lo first.
        const char Hi = static_cast<char>(U >> 8), Lo = static_cast<char>(U & 0xFF);
        Out += BigEndian ? Hi : Lo;
        Out += BigEndian ? Lo : Hi;
    }
    return Out;
}

// "Иван Петров" in Windows-1251.
const std::string IvanAnsi = "\xC8\xE2\xE0\xED \xCF\xE5\xF2\xF0\xEE\xE2";

// In each expected card, the first entry is the name, the second the birthday text as kept, and
// the third a fragment the problem text must contain; an empty third entry means the card must
// carry no problem at all. A refused name comes back empty while its birthday is still read, and a
// broken card that is cut off still yields what it had read so far.
const std::vector<TCase> Cases = {
    {"a phone's 2.1 export: quoted-printable UTF-8 Cyrillic with soft breaks",
     "BEGIN:VCARD\r\n"
     "VERSION:2.1\r\n"
     "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D0=9F=D0=B5=D1=82=D1=80=D0=BE=D0=B2;=D0=98=D0=B2="
     "D0=B0=D0=BD;;;\r\n"
     "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D0=98=D0=B2=D0=B0=D0=BD "
     "=D0=9F=D0=B5=D1=82=D1=80=\r\n"
     "=D0=BE=D0=B2\r\n"
     "TEL;CELL;PREF:+79001234567\r\n"
     "BDAY:1985-03-15\r\n"
     "END:VCARD\r\n"
     "BEGIN:VCARD\r\n"
     "VERSION:2.1\r\n"
     "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D0=A1=D0=B8=D0=B4=D0=BE=D1=80=D0=BE=D0=B2=D0=B0;="
     "\r\n"
     "=D0=9C=D0=B0=D1=80=D0=B8=D1=8F;;;\r\n"
     "BDAY:19920229\r\n"
     "END:VCARD\r\n",
     {{"Иван Петров", "1985-03-15", ""}, {"Мария Сидорова", "19920229", ""}}},
    {"2.1 with bare QUOTED-PRINTABLE and windows-1251",
     "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=windows-1251;QUOTED-PRINTABLE:=C8=E2=E0=ED "
     "=CF=E5=F2=F0=EE=E2\n"
     "BDAY:1985-03-15\nEND:VCARD\n",
     {{"Иван Петров", "1985-03-15", ""}}},
    {"windows-1251 as plain bytes",
     "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=WINDOWS-1251:" + IvanAnsi +
         "\r\nBDAY:19850315\r\nEND:VCARD\r\n",
     {{"Иван Петров", "19850315", ""}}},
    {"folded 3.0: one blank of the fold goes",
     "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Константин Константи\r\n нопольский\r\nBDAY:1970-01-0\r\n "
     "1\r\n"
     "END:VCARD\r\n",
     {{"Константин Константинопольский", "1970-01-01", ""}}},
    {"folded 2.1: the blank of the fold stays",
     "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Anna\r\n Karenina\r\nEND:VCARD\r\n",
     {{"Anna Karenina", "", ""}}},
    {"4.0: name from N as given then family, escapes, a date with time, a tab fold",
     "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Петрова\\, урожд. "
     "Иванова;Ольга;;;\r\nBDAY:1962-10-03T00:00:00Z\r\n"
     "NOTE:line one\\nline two\r\n\tmore\r\nEND:VCARD\r\n",
     {{"Ольга Петрова, урожд. Иванова", "1962-10-03T00:00:00Z", ""}}},
    {"4.0 year-less birthday and a grouped property",
     "BEGIN:VCARD\r\nVERSION:4.0\r\nitem1.FN:Дед Мороз\r\nBDAY:--1231\r\nEND:VCARD\r\n",
     {{"Дед Мороз", "--1231", ""}}},
    {"byte-order mark and lower-case names",
     "\xEF\xBB\xBF"
     "begin:vcard\r\nversion:3.0\r\nfn:Миша\r\nbday;value=date:2015-07-23\r\nend:vcard\r\n",
     {{"Миша", "2015-07-23", ""}}},
    {"CR line ends, a quoted parameter holding a colon",
     "BEGIN:VCARD\rVERSION:4.0\rFN;ALTID=\"a:b\":Сергей\rBDAY:19791228\rEND:VCARD\r",
     {{"Сергей", "19791228", ""}}},
    {"N only with an empty given name; FN of blanks falls back to N",
     "BEGIN:VCARD\nVERSION:3.0\nFN:   \nN:Иванов;;;;\nEND:VCARD\n",
     {{"Иванов", "", ""}}},
    {"N only, as older phones write it: every part, in the order address books show them",
     "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Петров;Иван;Сергеевич;;\r\nBDAY:1985-03-15\r\nEND:VCARD\r\n"
     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Public;John;Quinlan,Q.;Dr.;Jr.\r\nEND:VCARD\r\n"
     "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;Сергеевич;;\r\nEND:VCARD\r\n"
     "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Петров;;Сергеевич\r\nEND:VCARD\r\n"
     "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Сидоров\\;Младший;Пётр\r\nEND:VCARD\r\n",
     {{"Иван Сергеевич Петров", "1985-03-15", ""},
      {"Dr. John Quinlan Q. Public Jr.", "", ""},
      {"Сергеевич", "", ""},
      {"Сергеевич Петров", "", ""},
      {"Пётр Сидоров;Младший", "", ""}}},
    {"a line break inside a name becomes a space",
     "BEGIN:VCARD\nVERSION:3.0\nFN:Анна\\nСергеевна\nEND:VCARD\n",
     {{"Анна Сергеевна", "", ""}}},
    {"lines outside cards and lines without a colon are ignored",
     "garbage\nFN:Outside\nBEGIN:VCARD\nVERSION:3.0\nno colon "
     "here\nFN:Inside\nEND:VCARD\ntrailing\n",
     {{"Inside", "", ""}}},
    {"broken: a card without END, cut off by the next card and by the file's end",
     "BEGIN:VCARD\nFN:First\nBDAY:19800101\nBEGIN:VCARD\nFN:Second\nEND:VCARD\nBEGIN:VCARD\nFN:"
     "Third\n",
     {{"First", "19800101", "оборвана"}, {"Second", "", ""}, {"Third", "", "оборвана"}}},
    {"broken: bytes that are not UTF-8 and no charset",
     "BEGIN:VCARD\nFN:" + IvanAnsi + "\nBDAY:19850315\nEND:VCARD\n",
     {{"", "19850315", "UTF-8"}}},
    {"broken: an unknown charset",
     "BEGIN:VCARD\nFN;CHARSET=KOI8-R:abc\nBDAY:19850315\nEND:VCARD\n",
     {{"", "19850315", "KOI8-R"}}},
    {"broken: a birthday in an unknown charset, with a control character",
     "BEGIN:VCARD\nFN:A\nBDAY;CHARSET=KOI8-R:1990\x1b-01-01\nEND:VCARD\n",
     {{"A", "1990 -01-01", "KOI8-R"}}},
    {"broken: quoted-printable with bad escapes keeps them as text",
     "BEGIN:VCARD\nFN;ENCODING=QUOTED-PRINTABLE:A=ZZB=4\nEND:VCARD\n",
     {{"A=ZZB=4", "", ""}}},
    {"broken: a soft break at the very end of the file",
     "BEGIN:VCARD\nFN;ENCODING=QUOTED-PRINTABLE:Abc=",
     {{"Abc", "", "оборвана"}}},
    {"empty file and BOM only", "\xEF\xBB\xBF", {}},
    {"iOS and macOS: a birthday without a year under X-APPLE-OMIT-YEAR, both date forms",
     "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Оля\r\nBDAY;X-APPLE-OMIT-YEAR=1604:1604-05-12\r\n"
     "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN:Петя\r\n"
     "BDAY;value=date;x-apple-omit-year=1604:16041231\r\nEND:VCARD\r\n"
     // The marker names another year than the date's: the date stands.
     "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ира\r\nBDAY;X-APPLE-OMIT-YEAR=1604:1980-01-02\r\n"
     "END:VCARD\r\n",
     {{"Оля", "--05-12", ""}, {"Петя", "--12-31", ""}, {"Ира", "1980-01-02", ""}}},
    {"UTF-16 little-endian with its mark (old macOS Address Book)",
     Utf16(u"BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Анна 😀\r\nBDAY:19900102\r\nEND:VCARD\r\n", false),
     {{"Анна 😀", "19900102", ""}}},
    {"UTF-16 big-endian with its mark",
     Utf16(u"BEGIN:VCARD\nFN:Я\nEND:VCARD", true),
     {{"Я", "", ""}}},
    {"Western names: ISO-8859-1 and Windows-1252",
     "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=ISO-8859-1:J\xFCrgen M\xFCller\nBDAY:19700101\n"
     "END:VCARD\nBEGIN:VCARD\nVERSION:2.1\nN;CHARSET=Windows-1252;ENCODING=QUOTED-PRINTABLE:"
     "=8Aafr=E1nek;Fran=E7ois\nEND:VCARD\n",
     {{"Jürgen Müller", "19700101", ""}, {"François Šafránek", "", ""}}},
    {"the short ENCODING=QP with a soft line break",
     "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=UTF-8;ENCODING=QP:=D0=90=D0=BD=D0=BD=D0=B0 "
     "=D0=9F=D0=B5=D1=82=\r\n=D1=80=D0=BE=D0=B2=D0=B0\r\nBDAY:19800101\r\nEND:VCARD\r\n",
     {{"Анна Петрова", "19800101", ""}}},
    {"a 2.1 AGENT card inside a contact is skipped whole",
     "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Начальник\r\nAGENT:\r\nBEGIN:VCARD\r\nVERSION:2.1\r\n"
     "FN:Секретарь\r\nBDAY:19900909\r\nEND:VCARD\r\nBDAY:19600606\r\nEND:VCARD\r\n"
     "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Следующий\r\nEND:VCARD\r\n",
     {{"Начальник", "19600606", ""}, {"Следующий", "", ""}}},
};

TEST(VCardReader, RealExportsAndBrokenCards) {
    for (const auto& C : Cases) {
        // Failures inside the loop are labelled with the case description, since all cases share
        // one test.
        SCOPED_TRACE(C.What);
        const auto Cards = ReadVCards(C.Bytes);
        // ASSERT_EQ returns from the whole test, so a count mismatch also skips every later case;
        // it also keeps the indexing below in range.
        ASSERT_EQ(Cards.size(), C.Cards.size());
        for (std::size_t I = 0; I < Cards.size(); ++I) {
            EXPECT_EQ(Cards[I].Name, C.Cards[I][0]);
            EXPECT_EQ(Cards[I].BDay, C.Cards[I][1]);
            // Only containment is checked for a problem, so the rest of its message can change
            // without breaking the test; on failure the full message is printed.
            if (C.Cards[I][2].empty())
                EXPECT_EQ(Cards[I].Problem, "");
            else
                EXPECT_NE(Cards[I].Problem.find(C.Cards[I][2]), std::string::npos)
                    << Cards[I].Problem;
        }
    }
}

TEST(VCardReader, BirthdayForms) {
    struct {
        const char* Text;
        // Kind is Full, NoYear, Partial or Bad; Partial forms leave the missing fields at 0, e.g.
        // "1985-03" expects Year 1985, Month 3, Day 0.
        TBDay::TKind Kind;
        int Y, M, D;
    } const Forms[] = {
        {"19850315", TBDay::Full, 1985, 3, 15},
        {"1985-03-15", TBDay::Full, 1985, 3, 15},
        {"1985-03-15T10:20:30Z", TBDay::Full, 1985, 3, 15},
        {"19850315T102030", TBDay::Full, 1985, 3, 15},
        {"--0315", TBDay::NoYear, 0, 3, 15},
        {"--03-15", TBDay::NoYear, 0, 3, 15},
        // The form only: impossible days are judged by the import.
        {"1985-02-30", TBDay::Full, 1985, 2, 30},
        {"0000-13-45", TBDay::Full, 0, 13, 45},
        {"", TBDay::Bad, 0, 0, 0},
        {"1985-0315", TBDay::Bad, 0, 0, 0},
        {"198503-15", TBDay::Bad, 0, 0, 0},
        {"1985-03-15 10:00", TBDay::Bad, 0, 0, 0},
        {"15.03.1985", TBDay::Bad, 0, 0, 0},
        // A time after a date without a year, as vCard 4.0 allows.
        {"--0315T10", TBDay::NoYear, 0, 3, 15},
        {"--04-15T08:00:00", TBDay::NoYear, 0, 4, 15},
        {"--0315X", TBDay::Bad, 0, 0, 0},
        // vCard 4.0's dates without a day or a month.
        {"1985", TBDay::Partial, 1985, 0, 0},
        {"1985-03", TBDay::Partial, 1985, 3, 0},
        {"--03", TBDay::Partial, 0, 3, 0},
        {"---15", TBDay::Partial, 0, 0, 15},
        {"1985-3", TBDay::Bad, 0, 0, 0},
        {"circa 1800", TBDay::Bad, 0, 0, 0},
    };
    for (const auto& F : Forms) {
        SCOPED_TRACE(F.Text);
        const TBDay B = ParseBDay(F.Text);
        EXPECT_EQ(B.Kind, F.Kind);
        // For Bad forms only the kind is compared, so the numbers a rejected form leaves behind
        // are not constrained.
        if (F.Kind != TBDay::Bad) {
            EXPECT_EQ(B.Year, F.Y);
            EXPECT_EQ(B.Month, F.M);
            EXPECT_EQ(B.Day, F.D);
        }
    }
}

TEST(VCardReader, RealDates) {
    // Leap years follow the Gregorian rule: 2000 (divisible by 400) and 2024 (by 4) allow 29
    // February, while 1900 (by 100) and 2023 do not.
    EXPECT_TRUE(RealDate(2000, 2, 29));
    EXPECT_TRUE(RealDate(2024, 2, 29));
    EXPECT_FALSE(RealDate(1900, 2, 29));
    EXPECT_FALSE(RealDate(2023, 2, 29));
    EXPECT_FALSE(RealDate(2023, 4, 31));
    EXPECT_TRUE(RealDate(2023, 12, 31));
    EXPECT_FALSE(RealDate(2023, 13, 1));
    EXPECT_FALSE(RealDate(2023, 1, 0));
    // Year 0 is refused even for 1 January, while ParseBDay still accepts "0000-13-45" as a form;
    // the two checks are separate.
    EXPECT_FALSE(RealDate(0, 1, 1));
}

} // namespace
