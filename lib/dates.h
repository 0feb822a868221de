#pragma once
// Calendar arithmetic for the event check: day numbers from 1 January 2000,
// leap years, month lengths and weekday names.

#include <array>
#include <cstdint>
#include <string>

// Indexed 1..12; element 0 is unused.
extern const std::array<uint8_t, 13> MaxDays;
extern const std::array<uint8_t, 13> MaxDaysLeap;
// Indexed 1..7, 1 = Sunday; Windows-1251 bytes (convert with FromAnsi to show).
extern const std::array<std::string, 8> DaysOfWeek;

// Day number of a date; 1 January 2000 is day 0. Years below 2000 count as
// 2000 + Year, whole years are counted modulo 256, and every fourth year is a
// leap year without the century rule: the planner's files rely on exactly this.
int32_t DaysFrom2000(uint16_t Year, uint16_t Month, uint16_t Date);

bool IsLeapYear(uint16_t Year);

// LastDigit decimal digit of InLong, sign ignored; picks the Russian plural of "day".
uint8_t LastDigit(int32_t InLong);
