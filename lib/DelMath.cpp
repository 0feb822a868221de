/*
 * Gives a number's last decimal digit; widening to 64 bits before negating lets INT32_MIN give 8.
 */
#include "DelMath.h"

uint8_t Last(int32_t InLong) {
    const int64_t v = InLong < 0 ? -static_cast<int64_t>(InLong) : InLong;
    return static_cast<uint8_t>(v % 10);
}
