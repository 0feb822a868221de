// The vCard reader on any bytes: every name it gives is UTF-8 text without
// control characters or blanks at its ends and fits a record once cut at a
// whole letter; every birthday text parses without harm; a byte-order mark
// changes nothing.

#include "listsave.h"
#include "vcard.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Aborting turns a broken property into a crash that the fuzzer reports along with its input.
void Require(bool Ok) {
    if (!Ok)
        std::abort();
}

// This checks each sequence by its lead byte: below 0x80 is one byte, 110xxxxx two, 1110xxxx
// three, 11110xxx four. Every following byte must be 10xxxxxx. For "é" (C3 A9), C3 >> 5 is 6, so N
// is 2, and A9 & 0xC0 is 0x80, which passes.
bool CleanUtf8(const std::string& S) {
    std::size_t I = 0;
    while (I < S.size()) {
        const auto C = static_cast<unsigned char>(S[I]);
        if (C < 0x20 || C == 0x7F)
            return false;
        const std::size_t N = C < 0x80         ? 1
                              : (C >> 5) == 6  ? 2
                              : (C >> 4) == 14 ? 3
                              : (C >> 3) == 30 ? 4
                                               : 0;
        // A lead byte of no known form fails here, and so does a sequence cut off by the end of
        // the text.
        if (N == 0 || I + N > S.size())
            return false;
        for (std::size_t K = 1; K < N; ++K)
            if ((static_cast<unsigned char>(S[I + K]) & 0xC0) != 0x80)
                return false;
        I += N;
    }
    return true;
}

bool Trimmed(const std::string& S) {
    return S.empty() ||
           (S.front() != ' ' && S.front() != '\t' && S.back() != ' ' && S.back() != '\t');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size) {
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    const auto Cards = ReadVCards(Bytes);
    for (const auto& C : Cards) {
        Require(CleanUtf8(C.Name));
        Require(Trimmed(C.Name) && Trimmed(C.BDay));
        const std::string Cut = CutUtf8(C.Name, HolyDayNameMax);
        Require(Cut.size() <= HolyDayNameMax && CleanUtf8(Cut));
        // The cut must be a prefix of the name, no longer than a record holds, and still whole
        // UTF-8.
        Require(C.Name.compare(0, Cut.size(), Cut) == 0);
        // Any birthday text is parsed. Fields are range-checked unless the result is Bad, and a
        // date that RealDate accepts must have a month from 1 to 12 and a day from 1 to 31.
        const TBDay B = ParseBDay(C.BDay);
        if (B.Kind != TBDay::Bad)
            Require(B.Month <= 99 && B.Day <= 99 && B.Year <= 9999);
        if (B.Kind == TBDay::NoYear)
            Require(B.Year == 0);
        if (B.Kind == TBDay::Full && RealDate(B.Year, B.Month, B.Day))
            Require(B.Month >= 1 && B.Month <= 12 && B.Day >= 1 && B.Day <= 31);
    }
    // Only inputs that do not already begin with the mark are retried, so each comparison sets the
    // bare bytes against the same bytes with exactly one mark in front.
    if (Bytes.substr(0, 3) != "\xEF\xBB\xBF") {
        const auto WithMark = ReadVCards("\xEF\xBB\xBF" + std::string(Bytes));
        Require(WithMark.size() == Cards.size());
        for (std::size_t I = 0; I < Cards.size(); ++I)
            Require(WithMark[I].Name == Cards[I].Name && WithMark[I].BDay == Cards[I].BDay &&
                    WithMark[I].Problem == Cards[I].Problem);
    }
    // The harness returns 0 for every input, and failures show only through the aborts above.
    return 0;
}
