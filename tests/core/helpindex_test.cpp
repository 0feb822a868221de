/*
 * Tests how a help index is parsed and how index and topic files are read. The parser takes
 * Windows-1251 lines, each with an entry number in square brackets and optional fields between
 * pairs of marker characters. It fills a fixed table of entries and a list of titles, Items, in
 * entry-number order, and PosItem maps each list position to its entry number. Parser tests write
 * their input in UTF-8 and convert it with ToAnsi first. File tests work in a fresh TempDir
 * folder. The last test holds the shipped help set to the same rules and to the install list.
 */
#include "core/helpindex.h"

#include "lib/paths.h"
#include "lib/shortstring.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Index text as a person writes it (UTF-8 here), stored in Windows-1251.
THelpIndex Parse(const std::string& Utf8) {
    // The text is converted before parsing, so the parser sees the single-byte form a real index
    // file has. The fields come back as UTF-8, which is why the tests compare them with UTF-8
    // literals.
    THelpIndex Index;
    ParseHelpIndex(ToAnsi(Utf8), Index);
    return Index;
}

// Binary mode keeps CR LF pairs as they are, which the line-end checks on the shipped index need.
// A file that cannot be opened yields an empty string, which the callers report as missing or
// empty.
std::string ReadBytes(const fs::path& P) {
    std::ifstream In(P, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// Binary mode writes the bytes unchanged, so no line ends are translated.
void WriteBytes(const fs::path& P, const std::string& Bytes) {
    std::ofstream Out(P, std::ios::binary);
    Out << Bytes;
}

// Each instance makes its own folder, named by process id and a running count. Parallel test
// processes and several folders in one test therefore never share a path. The destructor removes
// the folder and all of its contents.
class TempDir {
public:
    TempDir() {
        Path = fs::temp_directory_path() /
               ("helpindex_test_" + std::to_string(::getpid()) + "_" + std::to_string(Count++));
        fs::create_directories(Path);
    }
    ~TempDir() {
        std::error_code Ec;
        // This is the error-code overload, so a failed removal cannot throw out of the destructor.
        fs::remove_all(Path, Ec);
    }
    fs::path Path;

private:
    // The counter is shared by all instances and never reset, so each folder name within one
    // process is distinct.
    static inline int Count = 0;
};

// The file name of a path, as the program hands names around.
std::string Ansi(const fs::path& P) {
    // On POSIX, string() returns the native bytes unchanged, so Cyrillic folder names stay in
    // UTF-8.
    return P.string();
}

// Reads the length of each sequence from its lead byte, then requires the right number of
// continuation bytes. It rebuilds the code point and rejects overlong forms, values above 0x10FFFF
// and surrogates. For example, C0 80 decodes to 0 with a length of 2, which is below 0x80, so it
// is rejected.
bool IsValidUtf8(const std::string& S) {
    std::size_t I = 0;
    while (I < S.size()) {
        const auto C = static_cast<unsigned char>(S[I]);
        std::size_t Len = 0;
        uint32_t Cp = 0;
        if (C < 0x80) {
            ++I;
            continue;
        }
        if ((C & 0xE0) == 0xC0) {
            Len = 2;
            Cp = C & 0x1F;
        } else if ((C & 0xF0) == 0xE0) {
            Len = 3;
            Cp = C & 0x0F;
        } else if ((C & 0xF8) == 0xF0) {
            Len = 4;
            Cp = C & 0x07;
        } else {
            return false;
        }
        // A sequence cut short by the end of the string is invalid.
        if (I + Len > S.size())
            return false;
        for (std::size_t K = 1; K < Len; ++K) {
            const auto D = static_cast<unsigned char>(S[I + K]);
            if ((D & 0xC0) != 0x80)
                return false;
            Cp = (Cp << 6) | (D & 0x3F);
        }
        // Indexed by the sequence length, which is only ever 2 to 4 here; the first two entries
        // are never read.
        const uint32_t Min[] = {0, 0, 0x80, 0x800, 0x10000};
        if (Cp < Min[Len] || Cp > 0x10FFFF || (Cp >= 0xD800 && Cp <= 0xDFFF))
            return false;
        I += Len;
    }
    return true;
}

} // namespace

// The title list follows entry numbers 1, 2, 3 even though the lines give 3, 1, 2, and PosItem
// holds the entry number for each list position.
TEST(HelpIndex, ListsTopicsInIndexOrderNotFileOrder) {
    const auto H = Parse("[3]<Три>(3.txt){1}\r\n[1]<Один>(1.txt){1}\r\n[2]<Два>(2.txt){1}\r\n");
    EXPECT_EQ(H.State, THelpIndexState::Read);
    EXPECT_EQ(H.Items, (std::vector<std::string>{"Один", "Два", "Три"}));
    EXPECT_EQ(H.PosItem[0], 1);
    EXPECT_EQ(H.PosItem[1], 2);
    EXPECT_EQ(H.PosItem[2], 3);
    EXPECT_EQ(H.HelpFiles[3].FileName, "3.txt");
    EXPECT_EQ(H.HelpFiles[3].Number, 3);
}

// Only type 1 entries that have a title are listed. Type 257 counts because a number keeps its low
// eight bits: 257 & 255 = 1. Entries that are not listed still fill their slot.
TEST(HelpIndex, OnlyTypeOneWithATitleIsListed) {
    const auto H = Parse("[0]<Type 0>(a){0}\r\n"
                         "[1]<No type>(b)\r\n"
                         "[2]<Type 2>(c){2}\r\n"
                         "[3]<Type 257>(d){257}\r\n"
                         "[4](no title){1}\r\n"
                         "[5]<Listed>(e){1}\r\n");
    EXPECT_EQ(H.Items, (std::vector<std::string>{"Type 257", "Listed"}));
    EXPECT_EQ(H.PosItem[0], 3);
    EXPECT_EQ(H.PosItem[1], 5);
    // Unlisted entries stay in the table and can be opened by number.
    EXPECT_EQ(H.HelpFiles[0].FileName, "a");
    EXPECT_EQ(H.HelpFiles[0].Topic, "Type 0");
}

// Each line only replaces the fields it carries. Entry 5 ends with size 14 and an empty title, so
// it drops out of the title list.
TEST(HelpIndex, LaterLinesOverrideFieldByField) {
    const auto H = Parse("[5]<Title>(five.txt){1}%10^\r\n[5]%14^\r\n[5]>late<\r\n");
    // The third line's title field is present but closes before it opens: empty.
    EXPECT_EQ(H.HelpFiles[5].Topic, "");
    EXPECT_EQ(H.HelpFiles[5].FileName, "five.txt");
    EXPECT_EQ(H.HelpFiles[5].FontSize, 14);
    EXPECT_EQ(H.HelpFiles[5].TypeT, 1);
    EXPECT_TRUE(H.Items.empty());
}

// Fields may come in any order on a line. The width is stored 230 less than written, so 1000
// becomes 770.
TEST(HelpIndex, EveryFieldOfTheTable) {
    const auto H =
        Parse("~TRUE`@2|%11^&8388608*#DejaVu Sans Mono$!1000?{1}(data.txt)<Данные>[7]\r\n");
    const THelpFiles& E = H.HelpFiles[7];
    EXPECT_EQ(E.Number, 7);
    EXPECT_EQ(E.Topic, "Данные");
    EXPECT_EQ(E.FileName, "data.txt");
    EXPECT_EQ(E.TypeT, 1);
    EXPECT_EQ(E.WindowWidth, 770);
    EXPECT_EQ(E.FontName, "DejaVu Sans Mono");
    EXPECT_EQ(E.FontColor, 8388608);
    EXPECT_EQ(E.FontSize, 11);
    EXPECT_EQ(E.FontStyle, 2);
    EXPECT_TRUE(E.WinStyle);
}

TEST(HelpIndex, NumbersKeepTheirLowEightBitsOrLoseTwoHundredThirty) {
    struct Case {
        std::string Line;
        int Entry;
        int TypeT;
        int Width;
        int Style;
    };
    // The entry number, type and style are cut to eight bits, so 256 becomes 0, -1 becomes 255 and
    // -255 becomes 1. The width loses 230 instead, so 230 gives 0, 0 gives -230 and 1230 gives
    // 1000.
    const Case Cases[] = {
        {"[256]<a>{1}", 0, 1, 0, 0},       {"[-1]<a>{1}", 255, 1, 0, 0},
        {"[+4]<a>{-255}", 4, 1, 0, 0},     {"[9]<a>{256}!230?", 9, 0, 0, 0},
        {"[9]<a>!0?@256|", 9, 0, -230, 0}, {"[9]<a>!1230?@-1|", 9, 0, 1000, 255},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Line);
        const auto H = Parse(C.Line + "\r\n");
        const THelpFiles& E = H.HelpFiles[C.Entry];
        EXPECT_EQ(E.Topic, "a");
        EXPECT_EQ(E.Number, C.Entry);
        EXPECT_EQ(E.TypeT, C.TypeT);
        EXPECT_EQ(E.WindowWidth, C.Width);
        EXPECT_EQ(E.FontStyle, C.Style);
    }
}

TEST(HelpIndex, WinStyleIsTrueOnlyForTrueInAnyCase) {
    // Only the word true in any letter case counts. Surrounding spaces, digits and Cyrillic
    // look-alike letters all give false.
    const std::pair<std::string, bool> Cases[] = {
        {"TRUE", true}, {"true", true}, {"tRuE", true},   {"TRUE ", false}, {" TRUE", false},
        {"1", false},   {"", false},    {"FALSE", false}, {"YES", false},   {"ТРУЕ", false},
    };
    for (const auto& [Value, Expected] : Cases) {
        SCOPED_TRACE(Value);
        // A first line sets it true so that false really is written.
        const auto H = Parse("[1]~TRUE`\r\n[1]~" + Value + "`\r\n");
        EXPECT_EQ(H.HelpFiles[1].WinStyle, Expected);
    }
}

TEST(HelpIndex, ValueRunsFromFirstOpeningToFirstClosing) {
    // A value runs from the first opening marker to the first closing marker after it. Markers are
    // searched over the whole line, so a bracket inside a title also supplies the file name.
    const auto H = Parse("[1]<a<b>c>(x(y)z)\r\n[2]<Тема (про файлы)>{1}\r\n[3](f.txt)>t<\r\n");
    EXPECT_EQ(H.HelpFiles[1].Topic, "a<b");
    EXPECT_EQ(H.HelpFiles[1].FileName, "x(y");
    // A bracketed part of a title becomes the file name when the line has none.
    EXPECT_EQ(H.HelpFiles[2].Topic, "Тема (про файлы)");
    EXPECT_EQ(H.HelpFiles[2].FileName, "про файлы");
    EXPECT_EQ(H.HelpFiles[3].Topic, "");
}

TEST(HelpIndex, ValuesComeFromTheFirst255BytesOnly) {
    // "[1]<" is 4 bytes; a title of 250 bytes puts ">" at byte 255 (kept) or,
    // one byte longer, at byte 256 (lost). The presence test sees the whole line.
    const std::string Fits(250, 'x');
    const std::string TooLong(251, 'x');
    EXPECT_EQ(Parse("[1]<" + Fits + ">\r\n").HelpFiles[1].Topic, Fits);
    const auto H = Parse("[1]<old>\r\n[1]<" + TooLong + ">\r\n");
    EXPECT_EQ(H.HelpFiles[1].Topic, "");

    // A numeric field beyond byte 255 is no number: the earlier value stays.
    const auto N = Parse("[2]%9^\r\n[2]" + std::string(260, ' ') + "%12^\r\n");
    EXPECT_EQ(N.HelpFiles[2].FontSize, 9);

    // An index beyond byte 255 cannot be read: the line is skipped.
    const auto I = Parse(std::string(260, ' ') + "[3]<t>{1}\r\n[4]<u>{1}\r\n");
    EXPECT_EQ(I.State, THelpIndexState::Read);
    EXPECT_EQ(I.HelpFiles[3].Topic, "");
    EXPECT_EQ(I.Items, std::vector<std::string>{"u"});

    // Cyrillic letters take one byte in the file but two after conversion.
    std::string Cyr;
    for (int K = 0; K < 130; ++K)
        Cyr += "Ж";
    // After conversion each Ж takes two bytes, so the ">" falls at byte 4 + 130 * 2 = 264. That is
    // past the 255 limit, so the title reads as empty.
    const auto C = Parse("[5]<" + Cyr + ">{1}\r\n");
    EXPECT_EQ(C.HelpFiles[5].Topic, "");
    EXPECT_EQ(C.HelpFiles[5].TypeT, 0); // "{1}" lies beyond byte 255 too
}

TEST(HelpIndex, Windows1251TextBecomesUtf8) {
    // Bytes of "Справка" and "файл.txt" in Windows-1251.
    const std::string Ansi = "[0]<\xD1\xEF\xF0\xE0\xE2\xEA\xE0>(\xF4\xE0\xE9\xEB.txt){1}\r\n";
    THelpIndex H;
    // The raw code-page bytes go straight to the parser, without the ToAnsi step that Parse adds.
    ParseHelpIndex(Ansi, H);
    EXPECT_EQ(H.HelpFiles[0].Topic, "Справка");
    EXPECT_EQ(H.HelpFiles[0].FileName, "файл.txt");
    EXPECT_EQ(H.Items, std::vector<std::string>{"Справка"});
}

TEST(HelpIndex, LineEnds) {
    // CR LF, bare LF and bare CR all split lines the same way, and a last line without a line end
    // is still read.
    const std::string Bodies[] = {
        "[1]<a>(a.txt){1}\r\n[2]<b>(b.txt){1}\r\n", "[1]<a>(a.txt){1}\n[2]<b>(b.txt){1}\n",
        "[1]<a>(a.txt){1}\r[2]<b>(b.txt){1}\r",
        "[1]<a>(a.txt){1}\r\n[2]<b>(b.txt){1}", // no end on the last line
    };
    for (const auto& Body : Bodies) {
        SCOPED_TRACE(Body);
        const auto H = Parse(Body);
        EXPECT_EQ(H.State, THelpIndexState::Read);
        EXPECT_EQ(H.Items, (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(H.HelpFiles[2].FileName, "b.txt");
    }
}

TEST(HelpIndex, LineWithoutBracketsStopsReading) {
    // A line with no square bracket at all stops the parse. The state becomes Stopped and no title
    // list is built, though entries read before the stop stay in the table.
    const std::string Cases[] = {
        "[1]<a>(a.txt){1}\r\n\r\n[2]<b>(b.txt){1}\r\n", // empty line in the middle
        "[1]<a>(a.txt){1}\r\n[2]<b>(b.txt){1}\r\n\r\n", // empty line at the end
        "[1]<a>(a.txt){1}\r\nsome text\r\n[2]<b>(b.txt){1}\r\n",
    };
    for (const auto& Body : Cases) {
        SCOPED_TRACE(Body);
        const auto H = Parse(Body);
        EXPECT_EQ(H.State, THelpIndexState::Stopped);
        EXPECT_TRUE(H.Items.empty());
        // What was read before the stop can still be opened by number.
        EXPECT_EQ(H.HelpFiles[1].FileName, "a.txt");
    }
    // The entry after the empty line is never read.
    EXPECT_EQ(Parse(Cases[0]).HelpFiles[2].FileName, "");
}

TEST(HelpIndex, HalfBracketLineIsSkippedAndReadingGoesOn) {
    // A line with only one bracket, or with ] before [, is skipped and reading goes on. Such a
    // line writes nothing, not even to entry 0.
    const auto H = Parse("[1]<a>(a.txt){1}\r\n"
                         "[2<b>(b.txt){1}\r\n"
                         "2]<b>(b.txt){1}\r\n"
                         "]2[<b>(b.txt){1}\r\n"
                         "[3]<c>(c.txt){1}\r\n");
    EXPECT_EQ(H.State, THelpIndexState::Read);
    EXPECT_EQ(H.Items, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(H.HelpFiles[2].FileName, "");
    EXPECT_EQ(H.HelpFiles[0].FileName, "");
}

TEST(HelpIndex, NonDecimalNumberLeavesTheFieldUnset) {
    // Only plain decimal text that fits in an int is a number. Spaces, hex, a lone sign, a double
    // sign and 2147483648 (one past INT32_MAX) are rejected. A rejected value leaves every field
    // as the first line set it.
    const std::string Bad[] = {"", "x", " 1", "1 ", "1.0", "0x10", "$10", "--1", "+", "2147483648"};
    for (const auto& V : Bad) {
        SCOPED_TRACE("[" + V + "]");
        const auto H = Parse("[4]<t>{1}!1000?&255*%9^@1|\r\n[4]{" + V + "}!" + V + "?&" + V + "*%" +
                             V + "^@" + V + "|\r\n");
        const THelpFiles& E = H.HelpFiles[4];
        EXPECT_EQ(E.TypeT, 1);
        EXPECT_EQ(E.WindowWidth, 770);
        EXPECT_EQ(E.FontColor, 255);
        EXPECT_EQ(E.FontSize, 9);
        EXPECT_EQ(E.FontStyle, 1);
        EXPECT_EQ(H.Items, std::vector<std::string>{"t"});

        // An index that is no number skips the whole line.
        const auto I = Parse("[" + V + "]<u>{1}\r\n[6]<v>{1}\r\n");
        EXPECT_EQ(I.Items, std::vector<std::string>{"v"});
    }
    // The color keeps the full int range at both ends, with no eight-bit cut.
    EXPECT_EQ(Parse("[1]&-2147483648*\r\n").HelpFiles[1].FontColor, INT32_MIN);
    EXPECT_EQ(Parse("[1]&2147483647*\r\n").HelpFiles[1].FontColor, INT32_MAX);
}

TEST(HelpIndex, MoreEntriesThanTheTableWrapAround) {
    std::string Body;
    // Three hundred entries go into a table of MaxHelpFiles + 1 slots. Entry 299 lands in slot 299
    // & 255 = 43 and overwrites T43, while slot 44 keeps T44.
    for (int I = 0; I < 300; ++I)
        Body += "[" + std::to_string(I) + "]<T" + std::to_string(I) + ">{1}\r\n";
    const auto H = Parse(Body);
    ASSERT_EQ(H.Items.size(), std::size_t{MaxHelpFiles + 1});
    EXPECT_EQ(H.PosItem[255], 255);
    EXPECT_EQ(H.HelpFiles[43].Topic, "T299"); // 299 & 255
    EXPECT_EQ(H.HelpFiles[44].Topic, "T44");
    EXPECT_EQ(H.Items[43], "T299");
}

TEST(HelpIndexFile, MissingEmptyAndPresent) {
    TempDir D;
    // A missing path and a directory both report NotFound. A zero-byte file counts as read, with
    // an empty list.
    EXPECT_EQ(ReadHelpIndex(Ansi(D.Path / "none.lhp")).State, THelpIndexState::NotFound);
    fs::create_directory(D.Path / "dir.lhp");
    EXPECT_EQ(ReadHelpIndex(Ansi(D.Path / "dir.lhp")).State, THelpIndexState::NotFound);

    WriteBytes(D.Path / "empty.lhp", "");
    const auto E = ReadHelpIndex(Ansi(D.Path / "empty.lhp"));
    EXPECT_EQ(E.State, THelpIndexState::Read); // no warning for a zero-byte index
    EXPECT_TRUE(E.Items.empty());

    // A folder with Cyrillic letters; the index itself is in Windows-1251.
    const fs::path Cyr = D.Path / "Справка";
    fs::create_directory(Cyr);
    WriteBytes(Cyr / "Индекс.lhp", ToAnsi("[0]<Начало>(начало.txt){1}\r\n"));
    const auto H = ReadHelpIndex(Ansi(Cyr / "Индекс.lhp"));
    EXPECT_EQ(H.State, THelpIndexState::Read);
    EXPECT_EQ(H.Items, std::vector<std::string>{"Начало"});
    EXPECT_EQ(H.HelpFiles[0].FileName, "начало.txt");
}

TEST(HelpIndexFile, UnreadableIndexNamesTheFile) {
    // Permissions do not stop the superuser, so the unreadable case could not be produced as root.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    TempDir D;
    const fs::path P = D.Path / "locked.lhp";
    WriteBytes(P, "[0]<a>(a.txt){1}\r\n");
    fs::permissions(P, fs::perms::none);
    const auto H = ReadHelpIndex(Ansi(P));
    EXPECT_EQ(H.State, THelpIndexState::Unreadable);
    EXPECT_NE(H.Error.find("locked.lhp"), std::string::npos);
    EXPECT_TRUE(H.Items.empty());
}

TEST(HelpTopic, NameAndText) {
    TempDir D;
    const fs::path Exe = D.Path / "Tempra";
    // InitEnv derives the application folder from the executable path. Topic files are looked up
    // in the help subfolder of that folder.
    const std::string PathApp = InitEnv(Ansi(Exe), "Tempra_121207", "Tempra_121207").PathApp;
    fs::create_directory(D.Path / "help");

    THelpFiles E;
    E.FileName = "тема.txt";
    EXPECT_EQ(HelpTopicName(PathApp, E), Ansi(D.Path / "help" / "тема.txt"));

    std::string Text = "kept";
    std::string Error;
    // A missing topic gives false with no error text, and Text keeps its old content.
    EXPECT_FALSE(ReadHelpTopic(PathApp, HelpTopicName(PathApp, E), Text, Error));
    EXPECT_EQ(Error, "");
    EXPECT_EQ(Text, "kept");

    // The leading byte-order mark is dropped, and CR LF, bare CR and bare LF each become one LF.
    // So "\n\r\n" turns into two line breaks.
    WriteBytes(D.Path / "help" / "тема.txt", "\xEF\xBB\xBFПервая\r\nВторая\rТретья\n\r\nКонец");
    ASSERT_TRUE(ReadHelpTopic(PathApp, HelpTopicName(PathApp, E), Text, Error));
    EXPECT_EQ(Text, "Первая\nВторая\nТретья\n\nКонец");

    // An entry without a file name names the help folder, which is no topic.
    EXPECT_FALSE(ReadHelpTopic(PathApp, HelpTopicName(PathApp, THelpFiles{}), Text, Error));
}

// An index entry cannot reach outside the help folder, and no help file can
// hang the window or fill memory.
TEST(HelpTopic, StaysInsideTheHelpFolderAndWithinBounds) {
    TempDir D;
    const TProgramPaths Paths = InitEnv(Ansi(D.Path / "Tempra"), "Tempra_121207", "Tempra_121207");
    fs::create_directory(D.Path / "help");
    WriteBytes(D.Path / "secret.txt", "not help");
    // A relative name climbing out with "..", even through a subfolder, and an absolute path are
    // both refused with an error that contains the phrase checked below.
    for (const std::string& Name :
         {std::string("../secret.txt"), std::string("sub/../../secret.txt"),
          (D.Path / "secret.txt").string()}) {
        THelpFiles E;
        E.FileName = Name;
        std::string Text = "kept", Error;
        EXPECT_FALSE(ReadHelpTopic(Paths.PathApp, HelpTopicName(Paths.PathApp, E), Text, Error))
            << Name;
        EXPECT_EQ(Text, "kept") << Name;
        EXPECT_NE(Error.find("вне папки справки"), std::string::npos) << Name << ": " << Error;
    }

    WriteBytes(D.Path / "help" / "big.txt", "x");
    // A sparse 64 MiB topic file must be refused with an error that names it, rather than read
    // into memory.
    fs::resize_file(D.Path / "help" / "big.txt", 64u << 20);
    // A named pipe sits where the index is expected; opening it must not block, and it must not
    // count as a read index.
    ASSERT_EQ(::mkfifo((D.Path / "help" / "Tempra_121207.lhp").c_str(), 0644), 0);
    THelpFiles Big;
    Big.FileName = "big.txt";
    std::string Text, Error;
    EXPECT_FALSE(ReadHelpTopic(Paths.PathApp, HelpTopicName(Paths.PathApp, Big), Text, Error));
    EXPECT_NE(Error.find("big.txt"), std::string::npos) << Error;
    EXPECT_NE(ReadHelpIndex(Paths.HelpPro).State, THelpIndexState::Read) << "a pipe is no index";
}

// The help set the planner ships: its index must parse whole, and every topic
// it names must exist, be valid UTF-8 and be installed with the program.
TEST(ShippedHelp, IndexAndTopicsAgree) {
    // TEMPRA_HELP_DIR and TEMPRA_HELP_FILES are supplied to the build as macros.
    const fs::path Dir = TEMPRA_HELP_DIR;
    const fs::path IndexPath = Dir / "Tempra_121207.lhp";
    const std::string Raw = ReadBytes(IndexPath);
    ASSERT_FALSE(Raw.empty()) << IndexPath;

    // Windows-1251 with CR LF after every line and no empty line.
    EXPECT_EQ(Raw.substr(Raw.size() - 2), "\r\n");
    for (std::size_t P = 0; P < Raw.size(); ++P) {
        if (Raw[P] == '\n') {
            EXPECT_TRUE(P > 0 && Raw[P - 1] == '\r') << "bare LF at byte " << P;
        }
        if (Raw[P] == '\r') {
            EXPECT_TRUE(P + 1 < Raw.size() && Raw[P + 1] == '\n') << "bare CR at byte " << P;
        }
    }
    EXPECT_EQ(Raw.find("\r\n\r\n"), std::string::npos);
    EXPECT_NE(Raw.substr(0, 2), "\r\n");
    // Russian titles in Windows-1251 are never valid UTF-8, and every byte
    // must be a character of the code page.
    EXPECT_FALSE(IsValidUtf8(Raw)) << "the index looks like UTF-8, not Windows-1251";
    // Converting to UTF-8 and back gives the same bytes only if every byte is a character of the
    // code page.
    EXPECT_EQ(ToAnsi(FromAnsi(Raw)), Raw);

    const auto H = ReadHelpIndex(Ansi(IndexPath));
    ASSERT_EQ(H.State, THelpIndexState::Read);
    ASSERT_FALSE(H.Items.empty());

    std::set<std::string> Installed;
    // The install list is one comma-separated string of file names.
    std::stringstream List(TEMPRA_HELP_FILES);
    for (std::string Name; std::getline(List, Name, ',');)
        Installed.insert(Name);
    EXPECT_TRUE(Installed.count("Tempra_121207.lhp"));

    std::set<std::string> Named;
    bool OwnStyle = false;
    // Walks every slot, skipping those with neither a title nor a file name.
    for (int I = 0; I <= MaxHelpFiles; ++I) {
        const THelpFiles& E = H.HelpFiles[I];
        if (E.Topic.empty() && E.FileName.empty())
            continue;
        SCOPED_TRACE("entry " + std::to_string(I) + " " + E.Topic);
        ASSERT_FALSE(E.FileName.empty());
        Named.insert(E.FileName);
        const std::string Text = ReadBytes(Dir / E.FileName);
        EXPECT_FALSE(Text.empty()) << "missing or empty: " << E.FileName;
        EXPECT_TRUE(IsValidUtf8(Text)) << E.FileName;
        EXPECT_TRUE(Installed.count(E.FileName)) << E.FileName << " is not in HelpFiles.cmake";
        // A marker character in a title would open or close a field when the line is parsed.
        for (char M : std::string("[]<>(){}!?#$&*%^@|~`"))
            EXPECT_EQ(E.Topic.find(M), std::string::npos) << "marker in title: " << M;
        if (E.WinStyle) {
            OwnStyle = true;
            EXPECT_GT(E.WindowWidth, 0);
            EXPECT_FALSE(E.FontName.empty());
            EXPECT_GT(E.FontSize, 0);
        }
    }
    // Entry 0 is what "Справка" on the main window opens.
    EXPECT_FALSE(H.HelpFiles[0].FileName.empty());
    EXPECT_EQ(H.PosItem[0], 0);
    EXPECT_TRUE(OwnStyle) << "no topic shows its own width and font";
    // Each installed file other than the index must be named by some entry.
    for (const auto& Name : Installed)
        if (Name != "Tempra_121207.lhp") {
            EXPECT_TRUE(Named.count(Name)) << Name << " is installed but no entry names it";
        }
}
