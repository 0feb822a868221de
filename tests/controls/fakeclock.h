#pragma once
// A tick clock for tests: each reading advances it by Step milliseconds and
// wraps at midnight; OnRead runs at every reading (e.g. to look at the screen
// during a wait).

#include "controls/pressdelay.h"

#include <functional>

struct TFakeClock {
    std::uint32_t Now;
    std::uint32_t Step;
    int Reads = 0;
    std::function<void()> OnRead;

    explicit TFakeClock(std::uint32_t Start = 1000, std::uint32_t Step_ = 5)
        : Now(Start), Step(Step_) {
        SetTickProvider([this] {
            ++Reads;
            if (OnRead)
                OnRead();
            const std::uint32_t T = Now;
            Now = (Now + Step) % MSecsPerDay;
            return T;
        });
    }
    ~TFakeClock() { SetTickProvider({}); }
    TFakeClock(const TFakeClock&) = delete;
    TFakeClock& operator=(const TFakeClock&) = delete;
};
