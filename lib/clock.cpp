/*
 * Serves today's local date through a replaceable provider that defaults to the system clock.
 */
#include "lib/clock.h"

#include <ctime>

namespace {

TToday SystemToday() {
    const std::time_t Now = std::time(nullptr);
    std::tm Local{};
    localtime_r(&Now, &Local);
    // tm counts years from 1900, months from 0 and weekdays from Sunday = 0, so Monday becomes 2.
    return {static_cast<uint16_t>(Local.tm_year + 1900), static_cast<uint16_t>(Local.tm_mon + 1),
            static_cast<uint16_t>(Local.tm_mday), static_cast<uint8_t>(Local.tm_wday + 1)};
}

std::function<TToday()>& Provider() {
    static std::function<TToday()> P = SystemToday;
    return P;
}

} // namespace

TToday Today() {
    return Provider()();
}

void SetTodayProvider(std::function<TToday()> P) {
    Provider() = P ? std::move(P) : std::function<TToday()>(SystemToday);
}
