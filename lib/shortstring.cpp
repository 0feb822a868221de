/*
 * Byte-string helpers that count positions from 1, plus KEY=value parsing and Windows-1251/UTF-8
 * conversion. Most helpers first cut their input to ShortStringMax bytes with ShortString. SLeft,
 * SRight, Mid and MidMC all slice through Copy, which clamps its arguments, so out-of-range
 * positions give a shorter or empty result rather than an exception. FStrEqToInt and StrEqToBool
 * share ValueOf to find a line's value. StrToIntError reports through PendingMessage instead of
 * throwing. FromAnsi and ToAnsi pass pure ASCII through unchanged and send anything else to
 * Convert.
 */
#include "lib/shortstring.h"

#include "lib/messages.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <iconv.h>

// A base class is initialised before members, so the message is built from value before Value
// moves it away.
EConvertError::EConvertError(std::string value)
    : std::runtime_error("\"" + value + "\" is not a valid integer value"),
      Value(std::move(value)) {}

namespace {

// Copy(S, Index, Count) of the short-string routines.
std::string Copy(const std::string& S, int64_t Index, int64_t Count) {
    // A negative count reads as zero and an index below 1 reads as 1, so no argument can make
    // substr throw.
    if (Count < 0)
        Count = 0;
    if (Index < 1)
        Index = 1;
    const auto Len = static_cast<int64_t>(S.size());
    // An index past the end gives an empty string; otherwise the count is cut to what remains,
    // e.g. Copy("abcdef", 5, 10) takes substr(4, 2) = "ef".
    if (Index > Len)
        return {};
    return S.substr(static_cast<std::size_t>(Index - 1),
                    static_cast<std::size_t>(std::min(Count, Len - Index + 1)));
}

// Value text of a KEY=value line, or nullptr-like false when the key is absent.
bool ValueOf(const std::string& SubStr, const std::string& Str, std::string& Value) {
    // Both are cut to 255 bytes first, so a key standing past the 255th byte of the line is not
    // found.
    const std::string Key = ShortString(SubStr);
    const std::string Line = ShortString(Str);
    if (Line.find(Key) == std::string::npos)
        return false;
    // The value follows the line's first '=', even when that '=' stands before the key; a line
    // with the key but no '=' gives an empty value and still returns true.
    const auto Eq = Line.find('=');
    Value = Eq == std::string::npos ? std::string() : Line.substr(Eq + 1);
    return true;
}

// Converts with iconv; a byte sequence the target lacks becomes '?' and the
// conversion goes on after it.
std::string Convert(const char* To, const char* From, const std::string& In, bool FromUtf8) {
    iconv_t Cd = iconv_open(To, From);
    // If iconv cannot open this pair of encodings, the text comes back unconverted.
    if (Cd == reinterpret_cast<iconv_t>(-1))
        return In;
    std::string Out;
    Out.reserve(In.size() * 2);
    char* InPtr = const_cast<char*>(In.data());
    std::size_t InLeft = In.size();
    char Buf[1024];
    while (InLeft > 0) {
        char* OutPtr = Buf;
        std::size_t OutLeft = sizeof(Buf);
        const std::size_t R = iconv(Cd, &InPtr, &InLeft, &OutPtr, &OutLeft);
        Out.append(Buf, static_cast<std::size_t>(OutPtr - Buf));
        // E2BIG only means Buf is full; its bytes were already appended, so the loop runs again on
        // the rest.
        if (R != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        // Unconvertible or malformed: skip one whole character of the input.
        std::size_t Skip = 1;
        if (FromUtf8) {
            const auto Lead = static_cast<unsigned char>(*InPtr);
            // For UTF-8 input the lead byte gives the character's length, cut back while the byte
            // at the end is not a continuation byte or lies past the input; e.g. "é" (C3 A9) going
            // to CP1251 skips both bytes and adds one '?'.
            Skip = Lead >= 0xF0 ? 4 : Lead >= 0xE0 ? 3 : Lead >= 0xC0 ? 2 : 1;
            while (Skip > 1 &&
                   (Skip > InLeft || (static_cast<unsigned char>(InPtr[Skip - 1]) & 0xC0) != 0x80))
                --Skip;
        }
        InPtr += Skip;
        InLeft -= Skip;
        Out.push_back('?');
    }
    iconv(Cd, nullptr, nullptr, nullptr, nullptr);
    iconv_close(Cd);
    return Out;
}

} // namespace

std::string ShortString(const std::string& S) {
    return S.size() > ShortStringMax ? S.substr(0, ShortStringMax) : S;
}

std::string TrimR(const std::string& SI) {
    // Only trailing spaces go; tabs and other blanks stay.
    std::string S = ShortString(SI);
    while (!S.empty() && S.back() == ' ')
        S.pop_back();
    return S;
}

std::string TrimL(const std::string& SI) {
    const std::string S = ShortString(SI);
    const auto First = S.find_first_not_of(' ');
    return First == std::string::npos ? std::string() : S.substr(First);
}

std::string Trim(const std::string& S) {
    return TrimL(TrimR(S));
}

std::string SLeft(const std::string& InString, uint8_t NumChars) {
    return Copy(ShortString(InString), 1, NumChars);
}

std::string SRight(const std::string& InString, uint8_t NumChars) {
    const std::string S = ShortString(InString);
    if (S.size() > NumChars)
        return Copy(S, static_cast<int64_t>(S.size()) - NumChars + 1, NumChars);
    return S;
}

std::string Mid(const std::string& S, int32_t B, int32_t E) {
    // B and E are inclusive: Mid("abcdef", 2, 4) gives "bcd"; E below B gives an empty string.
    return Copy(ShortString(S), B, static_cast<int64_t>(E) - B + 1);
}

std::string MidMC(const std::string& S, const std::string& B, const std::string& E) {
    const std::string Str = ShortString(S);
    const auto pB = Str.find(ShortString(B));
    const auto pE = Str.find(ShortString(E));
    if (pB == std::string::npos || pE == std::string::npos)
        return {};
    // Positions from 1: Copy(S, pB + 1, pE - pB - 1).
    const auto PB = static_cast<int64_t>(pB) + 1;
    const auto PE = static_cast<int64_t>(pE) + 1;
    // With one-byte markers, "a[bc]d" with "[" and "]" has PB = 2 and PE = 5, so Copy(Str, 3, 2)
    // gives "bc"; E found before B gives a negative count and so an empty result.
    return Copy(Str, PB + 1, PE - PB - 1);
}

std::string BigChar(const std::string& SI) {
    std::string S = ShortString(SI);
    for (char& C : S) {
        const auto U = static_cast<unsigned char>(C);
        if (U >= 0x61 && U <= 0x7A)
            C = static_cast<char>(U - 0x20);
    }
    return S;
}

std::string Upper(const std::string& SI) {
    std::string S = ShortString(SI);
    for (char& C : S) {
        const auto U = static_cast<unsigned char>(C);
        // Besides a-z, bytes 0xE0-0xFF (Windows-1251 а-я) drop by 0x20 to А-Я.
        if ((U >= 0x61 && U <= 0x7A) || U >= 0xE0)
            C = static_cast<char>(U - 0x20);
    }
    return S;
}

std::string BoolToStr(bool Bool) {
    return Bool ? "TRUE" : "FALSE";
}

bool StrToBool(const std::string& S) {
    // Nothing is trimmed: "true" in any case matches, but " true" does not.
    return Upper(S) == "TRUE";
}

bool CheckNum(const std::string& S, uint8_t N) {
    static const std::string Digits = "0123456789ABCDEF";
    const std::string Str = ShortString(S);
    // A blank string fails; spaces inside a non-blank string fail in the loop below, since ' ' is
    // not in Digits.
    if (Trim(Str).empty())
        return false;
    // Only upper-case digits count: with N = 16, "1A" passes and "1a" fails; N above 16 reads as
    // 16, and N = 0 rejects every character.
    const std::size_t Base = N > 16 ? 16 : N;
    for (char C : Str)
        if (Digits.find(C) >= Base)
            return false;
    return true;
}

bool StrToIntError(const std::string& InString, uint16_t& OutInt) {
    const std::string S = ShortString(InString);
    if (CheckNum(S, 10)) {
        uint64_t Value = 0;
        bool TooBig = false;
        for (char C : S) {
            Value = Value * 10 + static_cast<uint64_t>(C - '0');
            // The loop stops at the first step above 2147483647, so Value never overflows, however
            // many digits there are.
            if (Value > 2147483647u) {
                TooBig = true;
                break;
            }
        }
        if (!TooBig) {
            // Only the low 16 bits are kept: "70000" stores 4464.
            OutInt = static_cast<uint16_t>(Value & 0xFFFF);
            return true;
        }
    }
    PendingMessage = 206;
    return false;
}

bool FStrEqToInt(const std::string& SubStr, const std::string& Str, int32_t& OutN) {
    std::string Value;
    if (!ValueOf(SubStr, Str, Value))
        return false;
    const char* First = Value.data();
    const char* LastDigit = Value.data() + Value.size();
    // from_chars takes no leading '+', so one is skipped when more follows and the next character
    // is not '-': "+5" reads 5, while "+" and "+-5" throw.
    if (First != LastDigit && *First == '+' && LastDigit - First > 1 && First[1] != '-')
        ++First;
    int32_t N = 0;
    const auto [Ptr, Ec] = std::from_chars(First, LastDigit, N);
    // An empty value, trailing text such as "5 ", or a number outside 32 bits such as "3000000000"
    // all throw.
    if (Ec != std::errc() || Ptr != LastDigit)
        throw EConvertError(Value);
    OutN = N;
    return true;
}

void StrEqToBool(const std::string& SubStr, const std::string& Str, bool& OutB) {
    std::string Value;
    // An absent key leaves OutB as it was.
    if (ValueOf(SubStr, Str, Value))
        OutB = StrToBool(Value);
}

namespace {

bool IsAscii(const std::string& S) {
    return std::all_of(S.begin(), S.end(),
                       [](char C) { return static_cast<unsigned char>(C) < 0x80; });
}

} // namespace

std::string FromAnsi(const std::string& InString) {
    // ASCII is the same in both; the planner's silent start at log-on then
    // never loads the converter.
    if (IsAscii(InString))
        return InString;
    return Convert("UTF-8", "CP1251", InString, false);
}

std::string ToAnsi(const std::string& InString) {
    if (IsAscii(InString))
        return InString;
    return Convert("CP1251", "UTF-8", InString, true);
}
