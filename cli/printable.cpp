/*
 * Rewrites user text for a console one byte at a time. C0 controls and DEL become three-byte UTF-8
 * Control Pictures. The two-byte C1 controls and the three-byte bidirectional controls become
 * U+FFFD. Every other byte is copied as it is, so malformed UTF-8 passes through unchanged.
 */
#include "cli/printable.h"

std::string Printable(const std::string& Text) {
    std::string Out;
    for (std::size_t I = 0; I < Text.size(); ++I) {
        const auto C = static_cast<unsigned char>(Text[I]);
        if (C < 0x20 || C == 0x7F) {
            // Tab (0x09) maps to U+2409, which the next three lines write as E2 90 89; every
            // picture lies in U+2400..U+2421, so three bytes always suffice.
            const unsigned Picture = C == 0x7F ? 0x2421 : 0x2400 + C;
            Out += static_cast<char>(0xE0 | (Picture >> 12));
            Out += static_cast<char>(0x80 | ((Picture >> 6) & 0x3F));
            Out += static_cast<char>(0x80 | (Picture & 0x3F));
        } else if (C == 0xC2 && I + 1 < Text.size() &&
                   static_cast<unsigned char>(Text[I + 1]) >= 0x80 &&
                   static_cast<unsigned char>(Text[I + 1]) <= 0x9F) {
            Out += "\xEF\xBF\xBD";
            ++I;
        } else if (C == 0xE2 && I + 2 < Text.size() &&
                   ((Text[I + 1] == '\x80' && static_cast<unsigned char>(Text[I + 2]) >= 0xAA &&
                     static_cast<unsigned char>(Text[I + 2]) <= 0xAE) ||
                    (Text[I + 1] == '\x81' && static_cast<unsigned char>(Text[I + 2]) >= 0xA6 &&
                     static_cast<unsigned char>(Text[I + 2]) <= 0xA9))) {
            // U+202A-U+202E, U+2066-U+2069
            Out += "\xEF\xBF\xBD";
            I += 2;
        } else {
            Out += Text[I];
        }
    }
    return Out;
}
