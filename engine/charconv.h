// Floating-point text conversions with the rules of std::to_chars / std::from_chars, for
// standard libraries that lack the floating-point overloads (the web build's). The web build
// puts these behind std::to_chars and std::from_chars for float and double (see
// engine/detail/std_charconv.h), so the game writes the standard calls everywhere.
//
// Guarantees:
// - ToChars writes the shortest digits that read back to the same value (round trip): without a
//   format in the shorter of fixed and scientific form (fixed on a tie), with one in that form
//   (general: scientific when the exponent is below -4 or from 6 on), as std::to_chars does; a
//   whole number in fixed form gets its exact digits. ToCharsPrecise writes what printf's %f, %e,
//   %g or %a writes with that precision.
// - FromChars reads what std::from_chars reads: an optional '-', digits with an optional point,
//   an exponent where the format allows it, or inf / infinity / nan (any case); no leading space
//   or '+'. A value out of range gives result_out_of_range and leaves the value as it was.
// - Locale-free, no allocation, no exceptions.
#pragma once
#include <charconv>
#include <system_error>

namespace eng::charconv {

struct ToResult {
  char* ptr;
  std::errc ec;
};
struct FromResult {
  const char* ptr;
  std::errc ec;
};

// to_chars(first, last, value): the shortest round-trip text, fixed or scientific, whichever is
// shorter. isFloat: the value is a float (its own shortest digits).
ToResult ToChars(char* first, char* last, double value, bool isFloat = false);
// to_chars(first, last, value, fmt): the shortest digits in that format (general: %g's choice).
ToResult ToChars(char* first, char* last, double value, std::chars_format fmt, bool isFloat = false);
// to_chars(first, last, value, fmt, precision): printf's %f, %e, %g or %a with that precision.
ToResult ToCharsPrecise(char* first, char* last, double value, std::chars_format fmt, int precision);
FromResult FromChars(const char* first, const char* last, double& value,
                     std::chars_format fmt = std::chars_format::general);
FromResult FromChars(const char* first, const char* last, float& value,
                     std::chars_format fmt = std::chars_format::general);

}  // namespace eng::charconv
