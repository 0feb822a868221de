/*
 * Calendar tables and day arithmetic for the event check, counting days from 1 January 2000 with a
 * plain every-fourth-year leap rule.
 */
#include "lib/dates.h"

const std::array<uint8_t, 13> MaxDays = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const std::array<uint8_t, 13> MaxDaysLeap = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

const std::array<std::string, 8> DaysOfWeek = {
    "",
    "\xC2\xEE\xF1\xEA\xF0\xE5\xF1\xE5\xED\xFC\xE5", // Воскресенье
    "\xCF\xEE\xED\xE5\xE4\xE5\xEB\xFC\xED\xE8\xEA", // Понедельник
    "\xC2\xF2\xEE\xF0\xED\xE8\xEA",                 // Вторник
    "\xD1\xF0\xE5\xE4\xE0",                         // Среда
    "\xD7\xE5\xF2\xE2\xE5\xF0\xE3",                 // Четверг
    "\xCF\xFF\xF2\xED\xE8\xF6\xE0",                 // Пятница
    "\xD1\xF3\xE1\xE1\xEE\xF2\xE0",                 // Суббота
};

int32_t DaysFrom2000(uint16_t Year, uint16_t Month, uint16_t Date) {
    uint16_t YearI = Year;
    if (YearI < 2000)
        YearI = static_cast<uint16_t>(YearI + 2000);
    // Year 99 counts as 2099; year 2300 gives 300, which the 8-bit cast keeps as 44.
    const uint8_t RYear = static_cast<uint8_t>(YearI - 2000);

    int32_t Summ = 0;
    for (int I = 0; I < RYear; ++I)
        Summ += (I % 4 == 0) ? 366 : 365;

    // A month outside 1..12 never stops the loop, so the whole year is added.
    for (int I = 1; I <= 12; ++I) {
        if (I == Month)
            break;
        Summ += (RYear % 4 == 0) ? MaxDaysLeap[I] : MaxDays[I];
    }
    // Example: 1 March 2001 is 366 for the year 2000, plus 31 and 28 for January and February,
    // plus 0, giving 425.
    return Summ + Date - 1;
}

bool IsLeapYear(uint16_t Year) {
    // Year 0 is never a leap year here; for years from 2000 on, this agrees with DaysFrom2000.
    return Year != 0 && Year % 4 == 0;
}

uint8_t LastDigit(int32_t InLong) {
    const int64_t v = InLong < 0 ? -static_cast<int64_t>(InLong) : InLong;
    return static_cast<uint8_t>(v % 10);
}
