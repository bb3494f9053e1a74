/*
 * Integer arithmetic that stops at the type's limits, and a settings read that repairs what it
 * finds. The arithmetic functions keep no state and test for overflow before a result can wrap.
 * ReadInt works on the settings store and writes there only when it has to replace a value.
 */
#include "framework/stored_value.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/log.h"
#include "engine/storage.h"

namespace framework::stored {

int32_t Saturated(int64_t value) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  return int32_t(value < lo ? lo : value > hi ? hi : value);
}

// Beyond 2^40 in size, b outweighs any 32-bit a, so the result is a limit; below that the 64-bit
// sum cannot overflow.
int32_t SaturatedAdd(int32_t a, int64_t b) {
  // b is at most 2^63 - 1 in size; a sum beyond int64 cannot arise from an int32 and a clamp
  if (b > int64_t(1) << 40) return std::numeric_limits<int32_t>::max();
  if (b < -(int64_t(1) << 40)) return std::numeric_limits<int32_t>::min();
  return Saturated(int64_t(a) + b);
}

int32_t SaturatedFromDouble(double value) {
  if (std::isnan(value)) return 0;
  // The limits are tested before the cast, because converting an out-of-range double to an integer
  // is undefined.
  if (value >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (value <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return int32_t(value);
}

int64_t SaturatedAdd64(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // A sum overflows only when both terms have the same sign, so the sign of b tells which limit
  // was passed.
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t SaturatedSub64(int64_t a, int64_t b) {
  int64_t difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  // Subtracting a negative b can only overflow upward, hence the test opposite to the one in
  // SaturatedAdd64.
  return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t SaturatedSeconds(double seconds) {
  if (std::isnan(seconds)) return 0;
  // 2^63 is exact as a double; every double below it converts
  if (seconds >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (seconds <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return int64_t(seconds);
}

int32_t ReadInt(std::string_view key, int32_t lo, int32_t hi, int32_t absent, int32_t fallback) {
  if (!eng::Prefs::HasKey(key)) return absent;
  // the smallest integer doubles as "not an integer": it is outside every range read here
  constexpr int32_t kNotInt = std::numeric_limits<int32_t>::min();
  const int32_t v = eng::Prefs::GetInt(key, kNotInt);
  int32_t sane = v;
  if (v == kNotInt && lo != kNotInt) sane = fallback;
  else if (v < lo) sane = lo;
  else if (v > hi) sane = hi;
  if (sane == v) return v;
  const std::string held = v == kNotInt ? "a value that is not an integer" : std::to_string(v);
  eng::Log::Error("stored value \"" + std::string(key) + "\" holds " + held + ", outside " + std::to_string(lo) + " to " +
                  std::to_string(hi) + "; read as " + std::to_string(sane));
  // With a range of 0 to 99, a stored 150 is replaced by 99, so the next read returns early
  // without an error.
  eng::Prefs::SetInt(key, sane);
  return sane;
}

}  // namespace framework::stored
