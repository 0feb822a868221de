#pragma once
// The one source of today's date. Tests replace it in-process; whole programs
// are tested under faketime.

#include <cstdint>
#include <functional>

struct TToday {
    uint16_t Year;
    uint16_t Month;
    uint16_t Day;
    uint8_t DayOfWeek; // 1 = Sunday .. 7 = Saturday
};

TToday Today();

// Replaces the clock; an empty function restores the system's local date.
void SetTodayProvider(std::function<TToday()> Provider);
