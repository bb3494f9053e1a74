// The floating-point std::to_chars and std::from_chars for a standard library that has only the
// integer ones (the web build's libc++ 13): put before every file of that build (-include), they
// forward to eng::charconv, which keeps the standard's rules (engine/charconv.h).
#pragma once
#include <charconv>

#include "../charconv.h"  // beside this folder: the file is put before sources that cannot see engine/

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
inline to_chars_result to_chars(char* first, char* last, double value) {
  auto r = eng::charconv::ToChars(first, last, value, false);
  return {r.ptr, r.ec};
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  auto r = eng::charconv::ToChars(first, last, double(value), true);
  return {r.ptr, r.ec};
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
  auto r = eng::charconv::ToChars(first, last, value, fmt, false);
  return {r.ptr, r.ec};
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt) {
  auto r = eng::charconv::ToChars(first, last, double(value), fmt, true);
  return {r.ptr, r.ec};
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
  auto r = eng::charconv::ToCharsPrecise(first, last, value, fmt, precision);
  return {r.ptr, r.ec};
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt, int precision) {
  auto r = eng::charconv::ToCharsPrecise(first, last, double(value), fmt, precision);
  return {r.ptr, r.ec};
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
  auto r = eng::charconv::FromChars(first, last, value, fmt);
  return {r.ptr, r.ec};
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
  auto r = eng::charconv::FromChars(first, last, value, fmt);
  return {r.ptr, r.ec};
}
}  // namespace std
#endif
