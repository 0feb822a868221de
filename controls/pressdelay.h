#pragma once
// The millisecond clock of the press feedback, replaceable for tests.

#include <cstdint>
#include <functional>

// Milliseconds since midnight of the current local time.
std::uint32_t GetTick();

// Busy-waits MS milliseconds on the calling thread without processing window
// messages. A wait across midnight (the tick count starts again at 0) still
// lasts MS milliseconds.
void Delay(std::int32_t MS);

// Replaces the clock behind GetTick; an empty function restores local time.
void SetTickProvider(std::function<std::uint32_t()> Provider);

constexpr std::uint32_t MSecsPerDay = 24u * 60u * 60u * 1000u;
