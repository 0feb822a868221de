// The vCard reader on any bytes: every name it gives is UTF-8 text without
// control characters or blanks at its ends and fits a record once cut at a
// whole letter; every birthday text parses without harm; a UTF-8 byte-order
// mark changes nothing. Birthday texts carry no control characters either.

#include "cli/vcard.h"
#include "core/listsave.h"
#include "fuzz/fuzz_folder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool Trimmed(const std::string& S) {
    return S.empty() ||
           (S.front() != ' ' && S.front() != '\t' && S.back() != ' ' && S.back() != '\t');
}

bool NoControls(const std::string& S) {
    return std::none_of(S.begin(), S.end(),
                        [](char C) { return static_cast<unsigned char>(C) < 0x20 || C == 0x7F; });
}

bool CleanUtf8(const std::string& S) {
    return fuzz::ValidUtf8(S) && NoControls(S);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    const auto Cards = ReadVCards(Bytes);
    for (const auto& C : Cards) {
        fuzz::Require(CleanUtf8(C.Name));
        fuzz::Require(Trimmed(C.Name) && Trimmed(C.BDay) && NoControls(C.BDay));
        const std::string Cut = CutUtf8(C.Name, HolyDayNameMax);
        fuzz::Require(Cut.size() <= HolyDayNameMax && CleanUtf8(Cut));
        fuzz::Require(C.Name.compare(0, Cut.size(), Cut) == 0);
        const TBDay B = ParseBDay(C.BDay);
        if (B.Kind != TBDay::Bad)
            fuzz::Require(B.Month <= 99 && B.Day <= 99 && B.Year <= 9999);
        if (B.Kind == TBDay::NoYear)
            fuzz::Require(B.Year == 0);
        if (B.Kind == TBDay::Full && RealDate(B.Year, B.Month, B.Day))
            fuzz::Require(B.Month >= 1 && B.Month <= 12 && B.Day >= 1 && B.Day <= 31);
    }
    // (A UTF-16 file's own mark decides its encoding; a UTF-8 mark before it
    // makes it another file.)
    const std::string_view Mark = Bytes.substr(0, 2);
    if (Bytes.substr(0, 3) != "\xEF\xBB\xBF" && Mark != "\xFF\xFE" && Mark != "\xFE\xFF") {
        const auto WithMark = ReadVCards("\xEF\xBB\xBF" + std::string(Bytes));
        fuzz::Require(WithMark.size() == Cards.size());
        for (std::size_t I = 0; I < Cards.size(); ++I)
            fuzz::Require(WithMark[I].Name == Cards[I].Name && WithMark[I].BDay == Cards[I].BDay &&
                          WithMark[I].Problem == Cards[I].Problem);
    }
    return 0;
}
