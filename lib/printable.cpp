#include "lib/printable.h"

#include <cstdint>

namespace {

// Characters that show nothing or move text about, yet pass for part of a
// name: a zero-width space or mark makes two names look the same, a line or
// paragraph separator breaks the row on some terminals.
constexpr struct {
    std::uint32_t First, Last;
} Invisible[] = {
    {0x200B, 0x200F}, // zero-width space, joiners, direction marks
    {0x2028, 0x202E}, // line and paragraph separators, bidirectional embeddings
    {0x2060, 0x2064}, // word joiner, invisible operators
    {0x2066, 0x2069}, // bidirectional isolates
    {0xFEFF, 0xFEFF}, // zero-width no-break space (byte order mark)
};

bool IsInvisible(std::uint32_t Code) {
    for (const auto& R : Invisible)
        if (Code >= R.First && Code <= R.Last)
            return true;
    return false;
}

// The code point of a three-byte sequence at Text[I], or 0.
std::uint32_t ThreeByteAt(const std::string& Text, std::size_t I) {
    if (I + 2 >= Text.size())
        return 0;
    const auto B0 = static_cast<unsigned char>(Text[I]),
               B1 = static_cast<unsigned char>(Text[I + 1]),
               B2 = static_cast<unsigned char>(Text[I + 2]);
    if ((B0 & 0xF0) != 0xE0 || (B1 & 0xC0) != 0x80 || (B2 & 0xC0) != 0x80)
        return 0;
    return (B0 & 0x0Fu) << 12 | (B1 & 0x3Fu) << 6 | (B2 & 0x3Fu);
}

} // namespace

std::string Printable(const std::string& Text) {
    std::string Out;
    for (std::size_t I = 0; I < Text.size(); ++I) {
        const auto C = static_cast<unsigned char>(Text[I]);
        if (C < 0x20 || C == 0x7F) {
            const unsigned Picture = C == 0x7F ? 0x2421 : 0x2400 + C;
            Out += static_cast<char>(0xE0 | (Picture >> 12));
            Out += static_cast<char>(0x80 | ((Picture >> 6) & 0x3F));
            Out += static_cast<char>(0x80 | (Picture & 0x3F));
        } else if (C == 0xC2 && I + 1 < Text.size() &&
                   static_cast<unsigned char>(Text[I + 1]) >= 0x80 &&
                   static_cast<unsigned char>(Text[I + 1]) <= 0x9F) {
            Out += "\xEF\xBF\xBD";
            ++I;
        } else if (IsInvisible(ThreeByteAt(Text, I))) {
            Out += "\xEF\xBF\xBD";
            I += 2;
        } else {
            Out += Text[I];
        }
    }
    return Out;
}
