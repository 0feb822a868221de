/*
 * Reads the help index and topic files into the structures of helpindex.h. ReadHelpIndex checks
 * that the file exists, reads it whole through ReadFileBytes under a 4 MiB cap, and hands the
 * bytes to ParseHelpIndex. ParseHelpIndex splits the bytes into lines, converts each from ANSI,
 * and fills HelpFiles by each line's bracketed number through ParseLine. ListTopics builds the
 * topic list only after every line has been parsed, so a Stop leaves Items empty. ReadHelpTopic
 * refuses names that climb out of the help folder, then reads a topic under the same cap and
 * normalises its line ends.
 */
#include "core/helpindex.h"

#include "core/safefile.h"

#include "lib/paths.h"
#include "lib/shortstring.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>

namespace {

enum class TLine { Entry, Skipped, Stop };

// Accepts "-2147483648" but not "2147483648": the loop lets the magnitude reach 2147483648, and
// the sign decides afterwards. The 64-bit accumulator stops at that bound, so a long digit string
// cannot overflow it. Empty text or a lone sign gives false.
bool IsDecimalInt(const std::string& S, int32_t& Out) {
    std::size_t P = 0;
    bool Negative = false;
    if (P < S.size() && (S[P] == '+' || S[P] == '-'))
        Negative = S[P++] == '-';
    if (P == S.size())
        return false;
    int64_t Value = 0;
    for (; P < S.size(); ++P) {
        if (S[P] < '0' || S[P] > '9')
            return false;
        Value = Value * 10 + (S[P] - '0');
        if (Value > int64_t{2147483648})
            return false;
    }
    Value = Negative ? -Value : Value;
    if (Value > INT32_MAX)
        return false;
    Out = static_cast<int32_t>(Value);
    return true;
}

// The field's value when both of its characters occur anywhere in the line.
bool Field(const std::string& Line, char Open, char Close, std::string& Value) {
    if (Line.find(Open) == std::string::npos || Line.find(Close) == std::string::npos)
        return false;
    Value = MidMC(Line, std::string(1, Open), std::string(1, Close));
    return true;
}

bool IntField(const std::string& Line, char Open, char Close, int32_t& Value) {
    std::string Text;
    return Field(Line, Open, Close, Text) && IsDecimalInt(Text, Value);
}

TLine ParseLine(const std::string& Line, THelpIndex& Index) {
    const bool HasOpen = Line.find('[') != std::string::npos;
    const bool HasClose = Line.find(']') != std::string::npos;
    if (!HasOpen && !HasClose)
        return TLine::Stop;
    int32_t I = 0;
    if (!IntField(Line, '[', ']', I))
        return TLine::Skipped;

    // The cast takes the index modulo 256, which keeps it inside the 256-entry array: [300] fills
    // entry 44 and [-1] fills entry 255. A later line with the same number overwrites only the
    // fields it gives.
    THelpFiles& E = Index.HelpFiles[static_cast<uint8_t>(I)];
    E.Number = static_cast<uint8_t>(I);
    std::string Text;
    int32_t N = 0;
    if (Field(Line, '<', '>', Text))
        E.Topic = Text;
    if (Field(Line, '(', ')', Text))
        E.FileName = Text;
    if (IntField(Line, '{', '}', N))
        E.TypeT = static_cast<uint8_t>(N);
    // The subtraction is done in unsigned arithmetic, so a value near INT32_MIN wraps instead of
    // overflowing; !730? gives a width of 500.
    if (IntField(Line, '!', '?', N))
        E.WindowWidth = static_cast<int32_t>(static_cast<uint32_t>(N) - 230u);
    if (Field(Line, '#', '$', Text))
        E.FontName = Text;
    if (IntField(Line, '&', '*', N))
        E.FontColor = N;
    if (IntField(Line, '%', '^', N))
        E.FontSize = N;
    if (IntField(Line, '@', '|', N))
        E.FontStyle = static_cast<uint8_t>(N);
    if (Field(Line, '~', '`', Text))
        E.WinStyle = StrToBool(Text);
    return TLine::Entry;
}

void ListTopics(THelpIndex& Index) {
    // Entries are walked by number, so the list follows entry numbers rather than file order.
    // There are at most 256 topics, which fits PosItem.
    for (int I = 0; I <= MaxHelpFiles; ++I) {
        const THelpFiles& E = Index.HelpFiles[I];
        if (E.Topic.empty() || E.TypeT != 1)
            continue;
        Index.PosItem[Index.Items.size()] = static_cast<uint8_t>(I);
        Index.Items.push_back(E.Topic);
    }
}

// Help files are small texts: anything far larger is refused unread, and a
// pipe at the name cannot hang the window.
constexpr std::size_t HelpFileLimit = 4u << 20;

bool ReadWhole(const std::string& AnsiName, std::string& Bytes, std::string& Error) {
    try {
        Bytes = ReadFileBytes(AnsiName, std::numeric_limits<std::size_t>::max(), HelpFileLimit);
        return true;
    } catch (const EInOutError& E) {
        Error = E.what();
        return false;
    }
}

// A topic's file name must stay inside the help folder.
bool InsideHelpFolder(const std::string& FileName) {
    const std::filesystem::path P(FileName);
    if (P.is_absolute() || FileName.find('\\') != std::string::npos)
        return false;
    for (const auto& Part : P)
        if (Part == "..")
            return false;
    return true;
}

} // namespace

void ParseHelpIndex(const std::string& AnsiBytes, THelpIndex& Index) {
    Index = THelpIndex{};
    Index.State = THelpIndexState::Read;
    std::size_t P = 0;
    while (P < AnsiBytes.size()) {
        const std::size_t End = std::min(AnsiBytes.find_first_of("\r\n", P), AnsiBytes.size());
        const std::string Line = FromAnsi(AnsiBytes.substr(P, End - P));
        P = End + 1;
        // Skips the LF of a CR LF pair so that it does not yield an empty line. Because P then
        // passes the end, a final line end starts no further line.
        if (End < AnsiBytes.size() && AnsiBytes[End] == '\r' && P < AnsiBytes.size() &&
            AnsiBytes[P] == '\n')
            ++P;
        if (ParseLine(Line, Index) == TLine::Stop) {
            Index.State = THelpIndexState::Stopped;
            return;
        }
    }
    ListTopics(Index);
}

THelpIndex ReadHelpIndex(const std::string& AnsiName) {
    THelpIndex Index;
    // A missing index gives NotFound before any read is tried, so the Unreadable state and its
    // error text arise only for files that exist.
    if (!FileExists(AnsiName)) {
        Index.State = THelpIndexState::NotFound;
        return Index;
    }
    std::string Bytes;
    std::string Error;
    if (!ReadWhole(AnsiName, Bytes, Error)) {
        Index.State = THelpIndexState::Unreadable;
        Index.Error = Error;
        return Index;
    }
    ParseHelpIndex(Bytes, Index);
    return Index;
}

std::string HelpTopicName(const std::string& PathApp, const THelpFiles& Entry) {
    return PathApp + TextFileName("help" + std::string(1, PathDelim) + Entry.FileName);
}

bool ReadHelpTopic(const std::string& PathApp, const std::string& AnsiName, std::string& Text,
                   std::string& Error) {
    Error.clear();
    const std::string Help = PathApp + TextFileName("help" + std::string(1, PathDelim));
    // Only names under the help prefix are checked; a name outside it is read as given.
    if (AnsiName.compare(0, Help.size(), Help) == 0 &&
        !InsideHelpFolder(FileNameText(AnsiName.substr(Help.size())))) {
        Error = FileNameText(AnsiName) + ": файл вне папки справки";
        return false;
    }
    if (!FileExists(AnsiName))
        return false;
    std::string Bytes;
    if (!ReadWhole(AnsiName, Bytes, Error))
        return false;
    // A leading UTF-8 byte-order mark is skipped. Then CR LF and a lone CR both become LF, so
    // "a\r\nb\rc" gives "a\nb\nc".
    std::size_t P = Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    Text.clear();
    Text.reserve(Bytes.size());
    for (; P < Bytes.size(); ++P) {
        if (Bytes[P] != '\r') {
            Text += Bytes[P];
            continue;
        }
        Text += '\n';
        if (P + 1 < Bytes.size() && Bytes[P + 1] == '\n')
            ++P;
    }
    return true;
}
