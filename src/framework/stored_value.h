// Balances and counters that stop at their limits, and stored integers read as sane values.
//
// Every balance and counter of the game saturates: adding to a full purse leaves it full, a
// count at its top stays there, nothing wraps to a negative or small number. A stored integer
// of the wrong type or outside its range is read as the nearest sane value, with an error
// naming the key, and that value is written back so the fault is reported once.
#pragma once
#include <cstdint>
#include <string_view>

namespace framework::stored {

int32_t Saturated(int64_t value);                // clamped into the 32-bit range
int32_t SaturatedAdd(int32_t a, int64_t b);      // a + b, clamped into the 32-bit range
int32_t SaturatedFromDouble(double value);       // rounded toward zero and clamped; NaN is 0

// Time stamps (seconds since 1970) come from servers and the store: their sums and differences
// stop at the 64-bit limits instead of wrapping.
int64_t SaturatedAdd64(int64_t a, int64_t b);
int64_t SaturatedSub64(int64_t a, int64_t b);
int64_t SaturatedSeconds(double seconds);        // rounded toward zero and clamped; NaN is 0

// The integer stored under key, within [lo, hi]. Absent: `absent` (not written). Another type
// than an integer: `fallback`; out of range: the nearest bound. Both log an error naming the
// key and store the value returned.
int32_t ReadInt(std::string_view key, int32_t lo, int32_t hi, int32_t absent, int32_t fallback);

}  // namespace framework::stored
