#pragma once
// String helpers on "short strings": byte strings of at most 255 bytes,
// positions counted in bytes from 1. Longer input is cut to 255 bytes first.

#include <cstdint>
#include <stdexcept>
#include <string>

constexpr std::size_t ShortStringMax = 255;

// Raised by FStrEqToInt when a matching line's value is not a signed 32-bit
// decimal integer; Value holds the offending text.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(std::string value);
    const std::string Value;
};

std::string ShortString(const std::string& S);

std::string TrimR(const std::string& SI);
std::string TrimL(const std::string& SI);
std::string Trim(const std::string& S);

std::string SLeft(const std::string& InString, uint8_t NumChars);
std::string SRight(const std::string& InString, uint8_t NumChars);
std::string Mid(const std::string& S, int32_t B, int32_t E);
std::string MidMC(const std::string& S, const std::string& B, const std::string& E);

std::string BigChar(const std::string& SI);
// ASCII and Windows-1251 Cyrillic letters to upper case; not for UTF-8 text.
std::string Upper(const std::string& SI);

std::string BoolToStr(bool Bool);
bool StrToBool(const std::string& S);

bool CheckNum(const std::string& S, uint8_t N);
// Decimal digits only; stores the low 16 bits. A bad string, or one above
// 2147483647, gives false and PendingMessage = 206 and leaves OutInt alone.
bool StrToIntError(const std::string& InString, uint16_t& OutInt);

// KEY=value lines: the key may stand anywhere in the line; the value is what
// follows the line's first "=". Throws EConvertError on a bad number.
bool FStrEqToInt(const std::string& SubStr, const std::string& Str, int32_t& OutN);
void StrEqToBool(const std::string& SubStr, const std::string& Str, bool& OutB);

// Windows-1251 <-> UTF-8, any length. Characters the code page lacks become "?".
std::string FromAnsi(const std::string& InString);
std::string ToAnsi(const std::string& InString);
