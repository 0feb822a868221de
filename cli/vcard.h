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
    std::string Uid; // the card's UID, as one line; empty when it has none
};

// Every card of a file, in order: "BEGIN:VCARD" to "END:VCARD". Takes UTF-8
// with or without a byte-order mark and UTF-16 of either byte order with
// one; CR LF, LF or CR line ends, folded lines, soft line breaks of
// QUOTED-PRINTABLE (or QP), and CHARSET=UTF-8, windows-1251, windows-1252 or
// ISO-8859-1. The name is FN, or else every part of N in the order address
// books show it: "Prefix Given Additional Family Suffix". A birthday under
// Apple's X-APPLE-OMIT-YEAR has no year; a card a 2.1 AGENT nests is
// skipped. Lines outside cards are ignored; a card cut off before its END
// has a Problem.
std::vector<TVCard> ReadVCards(std::string_view Bytes);

// A BDAY value: YYYYMMDD, YYYY-MM-DD; --MMDD and --MM-DD without a year;
// any of them followed by "T" and a time. Partial: vCard 4.0's dates that
// lack the day or the month (1985, 1985-03, --03, ---15), with the parts
// they have. Only the form is checked here, not whether the day exists.
struct TBDay {
    enum TKind { Bad, Full, NoYear, Partial } Kind = Bad;
    uint16_t Year = 0; // 0 for NoYear
    uint16_t Month = 0;
    uint16_t Day = 0;
};
TBDay ParseBDay(std::string_view Text);

// Whether the date exists in the Gregorian calendar (years 1..9999).
bool RealDate(int Year, int Month, int Day);
