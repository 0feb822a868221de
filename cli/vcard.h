#pragma once
// Reading contacts' names and birthdays out of vCard files (2.1, 3.0, 4.0)
// as phones and mail programs write them. Pure text work: no file access.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One card as read. Name is UTF-8 without control characters, trimmed, not
// yet cut to any record size; empty when the card has none. BDay is the
// birthday's text as written (trimmed, control characters as blanks),
// empty when the card has none.
// Problem, when not empty, says in Russian why the card cannot be used.
struct TVCard {
    std::string Name;
    std::string BDay;
    std::string Problem;
};

// Every card of a file, in order: "BEGIN:VCARD" to "END:VCARD". Takes a
// UTF-8 byte-order mark, CR LF, LF or CR line ends, folded lines, soft line
// breaks of QUOTED-PRINTABLE, and CHARSET=UTF-8 or windows-1251. The name is
// FN, or else N as "Given Family". Lines outside cards are ignored; a card
// cut off before its END has a Problem.
std::vector<TVCard> ReadVCards(std::string_view Bytes);

// A BDAY value: YYYYMMDD, YYYY-MM-DD, either followed by "T" and a time;
// --MMDD and --MM-DD without a year. Only the form is checked here, not
// whether the day exists.
struct TBDay {
    enum TKind { Bad, Full, NoYear } Kind = Bad;
    uint16_t Year = 0; // 0 for NoYear
    uint16_t Month = 0;
    uint16_t Day = 0;
};
TBDay ParseBDay(std::string_view Text);

// Whether the date exists in the Gregorian calendar (years 1..9999).
bool RealDate(int Year, int Month, int Day);
