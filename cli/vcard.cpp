/*
 * Turns the bytes of a vCard file into TVCard records. ReadVCards handles UTF-16 and byte-order
 * marks, then joins physical lines into logical ones, undoing folds and quoted-printable soft
 * breaks with TQpHead's help. Each logical line goes to TCardReader::Line, which parses it with
 * ParseProperty into a name and a UTF-8 value and keeps the first FN, N, UID and BDAY of the open
 * card; Finish picks the name and appends the card. TCardReader::End must follow the last line so
 * that a card without END is still returned. ParseBDay and RealDate check birthday text on their
 * own and share no state with the reader.
 */
#include "cli/vcard.h"

#include "lib/shortstring.h"

#include <cstddef>
#include <cstdio>

namespace {

bool IsBlank(char C) {
    return C == ' ' || C == '\t';
}

// Only ASCII letters change; bytes of multi-byte UTF-8 stay as they are, so parameter names and
// charset values compare in upper case whatever case the file used.
std::string Upcase(std::string_view S) {
    std::string U(S);
    for (char& C : U)
        if (C >= 'a' && C <= 'z')
            C = static_cast<char>(C - 'a' + 'A');
    return U;
}

// Only spaces and tabs count as blanks; an all-blank string gives an empty one.
std::string TrimBlanks(std::string_view S) {
    std::size_t B = 0, E = S.size();
    while (B < E && IsBlank(S[B]))
        ++B;
    while (E > B && IsBlank(S[E - 1]))
        --E;
    return std::string(S.substr(B, E - B));
}

// Walks the string one sequence at a time, taking the length from the lead byte and folding each
// continuation byte's low six bits into Cp.
bool ValidUtf8(std::string_view S) {
    std::size_t I = 0;
    while (I < S.size()) {
        const auto C = static_cast<unsigned char>(S[I]);
        std::size_t N = 0;
        uint32_t Cp = 0;
        if (C < 0x80) {
            ++I;
            continue;
        }
        if ((C & 0xE0) == 0xC0) {
            N = 1;
            Cp = C & 0x1F;
        } else if ((C & 0xF0) == 0xE0) {
            N = 2;
            Cp = C & 0x0F;
        } else if ((C & 0xF8) == 0xF0) {
            N = 3;
            Cp = C & 0x07;
        } else {
            // A stray continuation byte (0x80..0xBF) or a lead of 0xF8 or above starts no
            // sequence.
            return false;
        }
        // The sequence's last byte is at I + N, which must lie inside S: a lone 0xC3 at the end
        // has I = 0, N = 1 and size 1, and fails.
        if (I + N >= S.size())
            return false;
        for (std::size_t K = 1; K <= N; ++K) {
            const auto D = static_cast<unsigned char>(S[I + K]);
            if ((D & 0xC0) != 0x80)
                return false;
            Cp = (Cp << 6) | (D & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not text.
        static constexpr uint32_t Least[] = {0, 0x80, 0x800, 0x10000};
        // Example: C0 80 decodes to Cp = 0, below Least[1] = 0x80, so it is rejected.
        if (Cp < Least[N] || Cp > 0x10FFFF || (Cp >= 0xD800 && Cp <= 0xDFFF))
            return false;
        I += N + 1;
    }
    return true;
}

int HexValue(char C) {
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    // -1 tells DecodeQuotedPrintable that the '=' is not an escape.
    return -1;
}

// Each '=' followed by two hex digits becomes that byte, so "=41" gives "A". An '=' without two
// hex digits inside S after it is copied as written. ReadVCards has already removed soft line
// breaks, so none reach here.
std::string DecodeQuotedPrintable(std::string_view S) {
    std::string Out;
    for (std::size_t I = 0; I < S.size(); ++I) {
        if (S[I] == '=' && I + 2 < S.size()) {
            const int Hi = HexValue(S[I + 1]), Lo = HexValue(S[I + 2]);
            if (Hi >= 0 && Lo >= 0) {
                Out += static_cast<char>(Hi * 16 + Lo);
                I += 2;
                continue;
            }
        }
        Out += S[I];
    }
    return Out;
}

// Writes Cp in one to four bytes chosen by its range. Callers here supply only scalar values:
// FromWestern stays below 0x10000, and FromUtf16 replaces surrogates first and never exceeds
// 0x10FFFF.
void AppendUtf8(std::string& Out, uint32_t Cp) {
    if (Cp < 0x80) {
        Out += static_cast<char>(Cp);
    } else if (Cp < 0x800) {
        Out += static_cast<char>(0xC0 | (Cp >> 6));
        Out += static_cast<char>(0x80 | (Cp & 0x3F));
    } else if (Cp < 0x10000) {
        Out += static_cast<char>(0xE0 | (Cp >> 12));
        Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Cp & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (Cp >> 18));
        Out += static_cast<char>(0x80 | ((Cp >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Cp & 0x3F));
    }
}

// Windows-1252, which Western exports also label ISO-8859-1: the two agree
// but for 0x80..0x9F, where Latin-1 has only control characters.
std::string FromWestern(std::string_view S) {
    static constexpr uint16_t High[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    std::string Out;
    for (const char C : S) {
        const auto B = static_cast<unsigned char>(C);
        // Bytes outside 0x80..0x9F are their own code points, as in Latin-1: 0xE9 becomes U+00E9,
        // written C3 A9; bytes in that range take High[B - 0x80].
        AppendUtf8(Out, B >= 0x80 && B < 0xA0 ? High[B - 0x80] : B);
    }
    return Out;
}

// UTF-16 of either byte order, after its byte-order mark; a lone surrogate
// or an odd last byte becomes U+FFFD.
std::string FromUtf16(std::string_view S, bool BigEndian) {
    std::string Out;
    const auto Unit = [&](std::size_t I) {
        const auto A = static_cast<unsigned char>(S[I]), B = static_cast<unsigned char>(S[I + 1]);
        return static_cast<uint32_t>(BigEndian ? (A << 8) | B : (B << 8) | A);
    };
    std::size_t I = 0;
    for (; I + 1 < S.size(); I += 2) {
        uint32_t Cp = Unit(I);
        // A high surrogate followed by a low one makes one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600, and the low unit is skipped.
        if (Cp >= 0xD800 && Cp < 0xDC00 && I + 3 < S.size()) {
            const uint32_t Low = Unit(I + 2);
            if (Low >= 0xDC00 && Low < 0xE000) {
                Cp = 0x10000 + ((Cp - 0xD800) << 10) + (Low - 0xDC00);
                I += 2;
            }
        }
        // Any surrogate still left here had no partner.
        if (Cp >= 0xD800 && Cp < 0xE000)
            Cp = 0xFFFD;
        AppendUtf8(Out, Cp);
    }
    // An odd byte count leaves one byte that the loop never read.
    if (I < S.size())
        AppendUtf8(Out, 0xFFFD);
    return Out;
}

// Whether one parameter, upper case, marks quoted-printable: ENCODING=
// QUOTED-PRINTABLE, the short ENCODING=QP, or either bare as 2.1 allows.
bool QpParam(const std::string& Param) {
    // rfind at 0 tests for a leading "ENCODING="; without it the whole parameter is compared,
    // which covers the bare 2.1 forms. Param must already be upper case.
    const std::string_view V =
        std::string_view(Param).substr(Param.rfind("ENCODING=", 0) == 0 ? 9 : 0);
    return V == "QUOTED-PRINTABLE" || V == "QP" || V == "\"QUOTED-PRINTABLE\"";
}

// Splits at Sep outside double quotes; a backslash keeps the next byte.
std::vector<std::string> SplitOutside(std::string_view S, char Sep) {
    // Parts starts with one empty string, so empty input yields one empty part and k separators
    // yield k + 1 parts. Quotes and backslash pairs stay in the parts for later steps: "a\;b;c"
    // splits into "a\;b" and "c". A quote right after a backslash does not toggle Quoted.
    std::vector<std::string> Parts(1);
    bool Quoted = false;
    for (std::size_t I = 0; I < S.size(); ++I) {
        const char C = S[I];
        if (C == '\\' && I + 1 < S.size()) {
            Parts.back() += C;
            Parts.back() += S[++I];
            continue;
        }
        if (C == '"')
            Quoted = !Quoted;
        if (C == Sep && !Quoted) {
            Parts.emplace_back();
            continue;
        }
        Parts.back() += C;
    }
    return Parts;
}

// Backslash escapes of a text value; a line break becomes a space.
std::string Unescape(std::string_view S) {
    // Any other escaped byte stands for itself (\, \; \\), and a backslash at the very end is
    // kept.
    std::string Out;
    for (std::size_t I = 0; I < S.size(); ++I) {
        if (S[I] == '\\' && I + 1 < S.size()) {
            const char N = S[++I];
            Out += (N == 'n' || N == 'N') ? ' ' : N;
            continue;
        }
        Out += S[I];
    }
    return Out;
}

// Control characters would break the planner's one-line rows.
std::string OneLine(std::string_view S) {
    // Bytes from 0x80 up are not controls and stay, so UTF-8 letters survive; the blanks this
    // makes at either end are trimmed.
    std::string Out(S);
    for (char& C : Out)
        if (static_cast<unsigned char>(C) < 0x20 || C == 0x7F)
            C = ' ';
    return TrimBlanks(Out);
}

// N is family; given; additional; prefixes; suffixes, each a list split
// at commas. Phones and mail programs show it as prefixes, given,
// additional, family, suffixes: "Иван Сергеевич Петров".
std::string NameFromParts(std::string_view Value) {
    // Parts and items that are empty after unescaping are skipped, so no double spaces appear:
    // "Family;Given;;Prefix;" gives "Prefix Given Family".
    const auto Parts = SplitOutside(Value, ';');
    std::string Name;
    for (const std::size_t Part : {3u, 1u, 2u, 0u, 4u}) {
        if (Part >= Parts.size())
            continue;
        for (const auto& Item : SplitOutside(Parts[Part], ',')) {
            const std::string Text = OneLine(Unescape(Item));
            if (!Text.empty())
                Name += (Name.empty() ? "" : " ") + Text;
        }
    }
    return Name;
}

// One content line as ParseProperty reads it; a line with no value colon leaves every field empty,
// and the reader ignores it.
struct TProperty {
    std::string Name;  // upper case, group removed
    std::string Value; // decoded to UTF-8, escapes still in
    // Why the value cannot be taken as text (BASE64, bytes that are not UTF-8, an unknown
    // charset); Value is still filled in.
    std::string Problem;
    std::string OmitYear; // Apple's X-APPLE-OMIT-YEAR: this year stands for none
};

TProperty ParseProperty(std::string_view Line) {
    TProperty P;
    // The value starts at the first colon outside a quoted parameter.
    std::size_t Colon = std::string_view::npos;
    bool Quoted = false;
    for (std::size_t I = 0; I < Line.size(); ++I) {
        if (Line[I] == '"')
            Quoted = !Quoted;
        else if (Line[I] == ':' && !Quoted) {
            Colon = I;
            break;
        }
    }
    if (Colon == std::string_view::npos)
        return P;
    const auto Head = SplitOutside(Line.substr(0, Colon), ';');
    std::string Name = Upcase(TrimBlanks(Head[0]));
    // A group prefix such as "ITEM1.BDAY" leaves "BDAY"; the last dot counts.
    if (const auto Dot = Name.rfind('.'); Dot != std::string::npos)
        Name.erase(0, Dot + 1);
    P.Name = Name;

    bool Qp = false;
    std::string Charset;
    for (std::size_t I = 1; I < Head.size(); ++I) {
        const std::string Param = Upcase(TrimBlanks(Head[I]));
        const auto Eq = Param.find('=');
        std::string Key = Eq == std::string::npos ? std::string() : Param.substr(0, Eq);
        std::string Val = Eq == std::string::npos ? Param : Param.substr(Eq + 1);
        // Surrounding quotes come off Val only; QpParam below gets the whole parameter and checks
        // the quoted form itself.
        if (Val.size() >= 2 && Val.front() == '"' && Val.back() == '"')
            Val = Val.substr(1, Val.size() - 2);
        if (QpParam(Param))
            Qp = true;
        else if (Key == "X-APPLE-OMIT-YEAR")
            P.OmitYear = Val;
        else if (Key == "ENCODING" && (Val == "B" || Val == "BASE64"))
            P.Problem = "текст в кодировке BASE64";
        else if (Key == "CHARSET")
            Charset = Val;
    }
    std::string Raw(Line.substr(Colon + 1));
    // Quoted-printable is undone before the charset conversion, because its escapes stand for
    // bytes in that charset.
    if (Qp)
        Raw = DecodeQuotedPrintable(Raw);
    // Charset came from an upper-cased parameter, so "windows-1251" matches too.
    if (Charset == "WINDOWS-1251" || Charset == "CP1251" || Charset == "WIN-1251") {
        P.Value = FromAnsi(Raw);
    } else if (Charset == "ISO-8859-1" || Charset == "ISO8859-1" || Charset == "LATIN1" ||
               Charset == "WINDOWS-1252" || Charset == "CP1252") {
        P.Value = FromWestern(Raw);
    } else if (Charset.empty() || Charset == "UTF-8" || Charset == "UTF8" ||
               Charset == "US-ASCII") {
        // No CHARSET means UTF-8; the raw bytes are kept even when they are not valid UTF-8.
        P.Value = Raw;
        // Problem keeps the first reason found, such as a BASE64 one from the parameters.
        if (!ValidUtf8(Raw) && P.Problem.empty())
            P.Problem = "текст не в UTF-8";
    } else {
        P.Value = Raw;
        if (P.Problem.empty())
            P.Problem = "неизвестная кодировка " + Charset;
    }
    return P;
}

// Whether a logical line's value is quoted-printable, known once its name
// and parameters have been read. Each byte is looked at once, however long
// the line grows.
class TQpHead {
public:
    // Must be called whenever a new logical line starts, or the previous line's answer would carry
    // over.
    void Reset() { Scanned = 0, Known = false, Qp = false; }
    // Until the head's colon is seen, searches only the bytes added since the last call; once it
    // is found, the parameters are read once and the answer is fixed for the rest of the line.
    bool IsQp(const std::string& Line) {
        if (!Known) {
            const auto Colon = Line.find(':', Scanned);
            Scanned = Line.size();
            if (Colon != std::string::npos) {
                Known = true;
                const auto Head = SplitOutside(Line.substr(0, Colon), ';');
                for (std::size_t I = 1; I < Head.size() && !Qp; ++I)
                    Qp = QpParam(Upcase(TrimBlanks(Head[I])));
            }
        }
        return Qp;
    }

private:
    std::size_t Scanned = 0;
    bool Known = false, Qp = false;
};

// Fed one logical line at a time; keeps the state of the card being read and appends each finished
// card to Cards.
class TCardReader {
public:
    std::vector<TVCard> Cards;

    void Line(std::string_view L) {
        const auto P = ParseProperty(L);
        const bool Begin = P.Name == "BEGIN" && Upcase(TrimBlanks(P.Value)) == "VCARD";
        const bool End = P.Name == "END" && Upcase(TrimBlanks(P.Value)) == "VCARD";
        // A 2.1 AGENT holds a whole card of its own on the lines that follow:
        // skipped whole, the outer card goes on after its END.
        if (Nested > 0) {
            // Counts BEGIN and END of VCARD lines inside the agent's card: at 0 the next line
            // belongs to the outer card again.
            Nested += Begin ? 1 : End ? -1 : 0;
            return;
        }
        // A BEGIN right after an empty AGENT opens a nested card and does not close the outer one.
        if (Begin && InCard && AgentOpen) {
            Nested = 1;
            AgentOpen = false;
            return;
        }
        // Recomputed on every line, so only the line directly after the AGENT can open its card.
        AgentOpen = InCard && P.Name == "AGENT" && TrimBlanks(P.Value).empty();
        if (Begin) {
            // A BEGIN inside an open card ends that card as cut off before the new one starts.
            if (InCard)
                Unfinished();
            InCard = true;
            // Per-card state is cleared so that the first-wins tests below start afresh.
            Card = {};
            Fn.clear();
            N.clear();
            NameProblem.clear();
            Version.clear();
            return;
        }
        if (!InCard)
            return;
        if (End) {
            Finish();
            return;
        }
        // The first UID, FN, N and BDAY of a card win; later ones are ignored.
        if (P.Name == "VERSION")
            Version = TrimBlanks(P.Value);
        else if (P.Name == "UID" && Card.Uid.empty())
            Card.Uid = OneLine(P.Value);
        else if (P.Name == "FN" && Fn.empty()) {
            Fn = OneLine(Unescape(P.Value));
            if (!P.Problem.empty()) {
                NameProblem = P.Problem;
                // Clearing Fn lets a later FN with a usable value take its place.
                Fn.clear();
            }
        } else if (P.Name == "N" && N.empty()) {
            N = NameFromParts(P.Value);
            if (!P.Problem.empty()) {
                NameProblem = P.Problem;
                // As with FN, a later N can still fill the name.
                N.clear();
            }
        } else if (P.Name == "BDAY" && Card.BDay.empty()) {
            Card.BDay = OneLine(P.Value);
            if (!P.Problem.empty())
                Card.Problem = "дата рождения: " + P.Problem;
            // iPhone, macOS and Nextcloud write a birthday without a year
            // with a stand-in year (1604) and this marker naming it.
            const TBDay B = ParseBDay(Card.BDay);
            // BDAY;X-APPLE-OMIT-YEAR=1604:1604-03-15 becomes --03-15, a NoYear date; a marker
            // naming another year leaves the date whole.
            if (B.Kind == TBDay::Full && !P.OmitYear.empty() &&
                P.OmitYear == Card.BDay.substr(0, 4)) {
                char Buf[16];
                // Month and Day come from two digits each, so the text is 7 characters and fits
                // Buf.
                std::snprintf(Buf, sizeof Buf, "--%02u-%02u", unsigned(B.Month), unsigned(B.Day));
                Card.BDay = Buf;
            }
        }
    }

    // Version 2.1 keeps the blank that starts a folded line; later ones drop it.
    bool KeepsFoldBlank() const { return Version == "2.1"; }

    // Call after the last line: an open card is closed and marked as cut off.
    void End() {
        if (InCard)
            Unfinished();
    }

private:
    bool InCard = false;
    bool AgentOpen = false; // the last line was an AGENT whose card follows
    int Nested = 0;         // depth inside an AGENT's card
    TVCard Card;
    std::string Fn, N, NameProblem, Version;

    // FN wins over the name built from N; a name problem is reported only when neither gives a
    // name and the card has no other problem.
    void Finish() {
        AgentOpen = false;
        Card.Name = Fn.empty() ? N : Fn;
        if (Card.Name.empty() && !NameProblem.empty() && Card.Problem.empty())
            Card.Problem = "имя: " + NameProblem;
        Cards.push_back(Card);
        InCard = false;
    }
    void Unfinished() {
        Finish();
        // Overwrites any Problem that Finish set, on the card it has just appended.
        Cards.back().Problem = "карточка оборвана (нет END:VCARD)";
    }
};

} // namespace

std::vector<TVCard> ReadVCards(std::string_view Bytes) {
    // Older macOS Address Book exports are UTF-16 with a byte-order mark.
    std::string Wide;
    if (Bytes.substr(0, 2) == "\xFF\xFE" || Bytes.substr(0, 2) == "\xFE\xFF") {
        // FE FF means big-endian. Wide owns the converted bytes for as long as Bytes views them,
        // so it must live until the loop ends.
        Wide = FromUtf16(Bytes.substr(2), Bytes[0] == '\xFE');
        Bytes = Wide;
    }
    // A UTF-8 byte-order mark is dropped so that it does not stick to the first property name.
    if (Bytes.substr(0, 3) == "\xEF\xBB\xBF")
        Bytes.remove_prefix(3);
    TCardReader Reader;
    std::string Logical;
    bool Have = false;
    bool SoftBreak = false; // the logical line ended in a quoted-printable "="
    TQpHead Head;
    std::size_t Pos = 0;
    // The <= lets the text after the last line end be read as a line of its own, even when empty;
    // Last stops the loop after it.
    while (Pos <= Bytes.size()) {
        std::size_t End = Pos;
        while (End < Bytes.size() && Bytes[End] != '\r' && Bytes[End] != '\n')
            ++End;
        const std::string_view Phys = Bytes.substr(Pos, End - Pos);
        const bool Last = End >= Bytes.size();
        Pos = End + 1;
        // CR LF counts as one line end, and a lone CR or LF ends a line too, so "A\r\nB" and
        // "A\rB" both give A and B.
        if (!Last && Bytes[End] == '\r' && Pos < Bytes.size() && Bytes[Pos] == '\n')
            ++Pos;

        // After a soft break the next physical line continues the value as it stands, leading
        // blank included.
        if (Have && SoftBreak) {
            Logical += Phys;
        } else if (Have && !Phys.empty() && IsBlank(Phys[0])) {
            // Before a VERSION line is read, KeepsFoldBlank is false and the blank is dropped.
            Logical += Reader.KeepsFoldBlank() ? Phys : Phys.substr(1);
        } else {
            // The previous logical line is complete only now, when a line that continues nothing
            // starts. An empty physical line also starts one, which ParseProperty then ignores.
            if (Have)
                Reader.Line(Logical);
            Logical.assign(Phys);
            Head.Reset();
            Have = true;
        }
        // A trailing '=' is a soft break only in a quoted-printable value; it is removed so that
        // DecodeQuotedPrintable never sees it.
        SoftBreak = Head.IsQp(Logical) && !Logical.empty() && Logical.back() == '=';
        if (SoftBreak)
            Logical.pop_back();
        if (Last)
            break;
    }
    // The last logical line is still held here, and End then closes any card it left open.
    if (Have)
        Reader.Line(Logical);
    Reader.End();
    return Reader.Cards;
}

namespace {

// True when S starts with N decimal digits, with their value in Value; N is at most 4 here, so
// Value cannot overflow.
bool Digits(std::string_view S, std::size_t N, int& Value) {
    if (S.size() < N)
        return false;
    Value = 0;
    for (std::size_t I = 0; I < N; ++I) {
        if (S[I] < '0' || S[I] > '9')
            return false;
        Value = Value * 10 + (S[I] - '0');
    }
    return true;
}

// "MMDD" or "MM-DD" at the start of S; the rest is returned in Rest.
bool MonthDay(std::string_view S, int& M, int& D, std::string_view& Rest) {
    // The dash between month and day is optional, and no range is checked, so "1399" gives M = 13.
    if (!Digits(S, 2, M))
        return false;
    S.remove_prefix(2);
    if (!S.empty() && S[0] == '-')
        S.remove_prefix(1);
    if (!Digits(S, 2, D))
        return false;
    Rest = S.substr(2);
    return true;
}

} // namespace

TBDay ParseBDay(std::string_view Text) {
    TBDay R;
    int Y = 0, M = 0, D = 0;
    std::string_view Rest;
    // vCard 4.0's reduced dates: a year, a year and month, a month, a day.
    const auto Only = [&](std::string_view S, std::size_t N) {
        // The digits go into M as scratch space, whatever they mean in each form.
        return S.size() == N && Digits(S, N, M);
    };
    // "1985" gives Year 1985 and Month 0; "1985-03" gives Year 1985 and Month 3; Day stays 0 in
    // both.
    if (Only(Text, 4) ||
        (Text.size() == 7 && Digits(Text, 4, Y) && Text[4] == '-' && Only(Text.substr(5), 2))) {
        R.Kind = TBDay::Partial;
        R.Year = static_cast<uint16_t>(Text.size() == 4 ? M : Y);
        R.Month = static_cast<uint16_t>(Text.size() == 4 ? 0 : M);
        return R;
    }
    // "---" is tested before "--", since "---15" also starts with "--".
    if (Text.substr(0, 3) == "---" && Only(Text.substr(3), 2)) {
        R.Kind = TBDay::Partial;
        R.Day = static_cast<uint16_t>(M);
        return R;
    }
    if (Text.substr(0, 2) == "--" && Only(Text.substr(2), 2)) {
        R.Kind = TBDay::Partial;
        R.Month = static_cast<uint16_t>(M);
        return R;
    }
    // Both "--0315" and "--03-15" are accepted; no separator agreement is asked for here.
    if (Text.substr(0, 2) == "--") {
        if (!MonthDay(Text.substr(2), M, D, Rest))
            return R;
        R.Kind = TBDay::NoYear;
    } else {
        if (!Digits(Text, 4, Y))
            return R;
        std::string_view S = Text.substr(4);
        const bool Dashed = !S.empty() && S[0] == '-';
        if (!MonthDay(Dashed ? S.substr(1) : S, M, D, Rest))
            return R;
        // The separators must agree: 1990-0315 and 199003-15 are no forms.
        const std::size_t Len = Text.size() - Rest.size();
        // "1990-03-15" consumes 10 characters and "19900315" consumes 8. "1990-0315" reaches 9
        // with Dashed and fails, and "199003-15" reaches 9 without it and fails.
        if (Len != (Dashed ? 10u : 8u))
            return R;
        R.Kind = TBDay::Full;
        R.Year = static_cast<uint16_t>(Y);
    }
    // A time may follow either, as vCard 4.0 allows: --0415T0800.
    if (!Rest.empty() && Rest[0] != 'T')
        return TBDay{};
    // Reached only when Rest is empty or starts with T; otherwise TBDay{} reset Kind and Year
    // above, so "19900315x" is Bad.
    R.Month = static_cast<uint16_t>(M);
    R.Day = static_cast<uint16_t>(D);
    return R;
}

bool RealDate(int Year, int Month, int Day) {
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1)
        return false;
    static constexpr int Len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 1900 is divisible by 100 but not by 400, so its February has 28 days; 2000 is divisible by
    // 400, so its February has 29.
    const bool Leap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
    return Day <= Len[Month - 1] + (Month == 2 && Leap ? 1 : 0);
}
