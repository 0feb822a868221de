// The string helpers that see outside bytes: KEY=value lines of the settings
// file, number cells typed by the user, Windows-1251 text and the help index's
// field brackets.

#include "fuzz/fuzz_folder.h"
#include "lib/messages.h"
#include "lib/shortstring.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void CheckStrToIntError(const std::string& S) {
    uint16_t Out = 4321;
    PendingMessage = 0;
    const std::string Short = ShortString(S);
    if (StrToIntError(S, Out)) {
        fuzz::Require(!Short.empty() && Short.find_first_not_of("0123456789") == std::string::npos);
        uint64_t V = 0;
        for (char C : Short)
            V = V * 10 + static_cast<uint64_t>(C - '0');
        fuzz::Require(V <= 2147483647u && Out == static_cast<uint16_t>(V & 0xFFFF));
    } else {
        fuzz::Require(PendingMessage == 206 && Out == 4321);
    }
}

void CheckKeyValue(const std::string& Key, const std::string& Line) {
    int32_t N = 12345;
    try {
        const bool Found = FStrEqToInt(Key, Line, N);
        fuzz::Require(Found || N == 12345);
    } catch (const EConvertError& E) {
        fuzz::Require(N == 12345 && E.Value.size() <= ShortStringMax);
    }
    bool B = true;
    StrEqToBool(Key, Line, B);
}

void CheckCodePage(const std::string& S) {
    const std::string Utf8 = FromAnsi(S);
    fuzz::Require(fuzz::ValidUtf8(Utf8));
    // Every Windows-1251 byte but the one the code page leaves undefined
    // comes back unchanged.
    std::string Expected = S;
    for (char& C : Expected)
        if (static_cast<unsigned char>(C) == 0x98)
            C = '?';
    fuzz::Require(ToAnsi(Utf8) == Expected);
    // Any bytes at all, valid UTF-8 or not, give one byte per character.
    fuzz::Require(ToAnsi(S).size() <= S.size());
}

void CheckMidMC(const std::string& S, const std::string& B, const std::string& E) {
    const std::string R = MidMC(S, B, E);
    fuzz::Require(R.size() <= ShortStringMax);
    fuzz::Require(R.empty() || ShortString(S).find(R) != std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    FuzzedDataProvider In(Data, Size);
    const std::string A = In.ConsumeRandomLengthString(600);
    const std::string B = In.ConsumeRandomLengthString(600);
    const std::string C = In.ConsumeRemainingBytesAsString();
    CheckStrToIntError(A);
    CheckKeyValue(A, B);
    CheckKeyValue("INTERVALH=", C);
    CheckCodePage(C);
    CheckMidMC(C, A, B);
    return 0;
}
