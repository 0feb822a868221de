/*
 * Supplies the millisecond tick that Delay spins on, taken from an injectable provider or from the
 * local time of day.
 */
#include "controls/pressdelay.h"

#include <QTime>
#include <utility>

namespace {
// A function-local static, so the provider exists before its first use.
std::function<std::uint32_t()>& Provider() {
    static std::function<std::uint32_t()> P;
    return P;
}
} // namespace

std::uint32_t GetTick() {
    if (Provider())
        return Provider()();
    return static_cast<std::uint32_t>(QTime::currentTime().msecsSinceStartOfDay());
}

void SetTickProvider(std::function<std::uint32_t()> P) {
    Provider() = std::move(P);
}

void Delay(std::int32_t MS) {
    if (MS <= 0)
        return;
    const std::uint32_t Start = GetTick();
    const auto Wanted = static_cast<std::uint32_t>(MS);
    for (;;) {
        const std::uint32_t Now = GetTick();
        // After midnight the count restarts, so the time before it is added.
        const std::uint32_t Elapsed = Now >= Start ? Now - Start : Now + MSecsPerDay - Start;
        // Example: Start 86,399,990 and Now 5 give 15 elapsed.
        if (Elapsed >= Wanted)
            return;
    }
}
