#pragma once
#include <cstdint>

// Last decimal digit of InLong, sign ignored; picks the Russian plural of "day".
uint8_t Last(int32_t InLong);
