// Floating-point text conversions with std::to_chars / std::from_chars rules. See charconv.h.
//
// The shortest round-trip digits come from printf's %e at rising precision, each read back with
// strtod / strtof; the fixed or scientific text is then laid out from those digits and the
// exponent the way std::to_chars lays them out.
#include "engine/charconv.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace eng::charconv {
namespace {

// Checks the room before writing, so a buffer that is too small is left untouched and the result
// points at last. No terminating NUL is added; the caller finds the end through ptr.
ToResult Copy(char* first, char* last, const char* text, size_t n) {
  if (size_t(last - first) < n) return {last, std::errc::value_too_large};
  std::memcpy(first, text, n);
  return {first + n, std::errc{}};
}

// general is the fixed and scientific bits together, so asking for either bit succeeds on general
// too.
bool Has(std::chars_format fmt, std::chars_format bit) { return (int(fmt) & int(bit)) != 0; }

// The shortest digits (no point) and decimal exponent of a finite, non-negative value.
void ShortestDigits(double v, bool isFloat, char* digits, int& count, int& exponent) {
  // Precision rises one digit at a time and the first text that reads back equal wins. 9
  // significant digits identify every float and 17 every double, so the last round needs no match.
  // The float comparison matters: 0.1f stops at the single digit 1, while the same value compared
  // as a double would need many more.
  char buf[40];
  int maxDigits = isFloat ? 9 : 17;
  for (int p = 1; p <= maxDigits; ++p) {
    std::snprintf(buf, sizeof buf, "%.*e", p - 1, v);
    bool same = isFloat ? std::strtof(buf, nullptr) == float(v) : std::strtod(buf, nullptr) == v;
    if (same || p == maxDigits) break;
  }
  count = 0;
  const char* s = buf;
  // Collects the digits around the point and stops at the exponent: 1.25e-03 gives 125 with
  // exponent -3, meaning 1.25 times ten to the -3.
  for (; *s && *s != 'e'; ++s)
    if (*s >= '0' && *s <= '9') digits[count++] = *s;
  exponent = *s == 'e' ? std::atoi(s + 1) : 0;
  while (count > 1 && digits[count - 1] == '0') --count;  // %e pads; the digits do not need it
}

}  // namespace

namespace {
enum class Form { Plain, General, Fixed, Scientific };

// Builds both the scientific and the fixed text from one set of digits, then picks by form,
// because Plain can only decide once both lengths are known.
ToResult Shortest(char* first, char* last, double value, Form form, bool isFloat) {
  if (std::isnan(value)) return std::signbit(value) ? Copy(first, last, "-nan", 4) : Copy(first, last, "nan", 3);
  if (std::isinf(value)) return value < 0 ? Copy(first, last, "-inf", 4) : Copy(first, last, "inf", 3);
  // signbit rather than a comparison with zero, so that negative zero keeps its sign and gives -0.
  bool negative = std::signbit(value);
  double mag = std::fabs(value);
  char digits[24];
  int count = 0, e = 0;
  ShortestDigits(mag, isFloat, digits, count, e);
  if (mag == 0) count = 1, digits[0] = '0', e = 0;

  char sci[48];
  int ns = 0;
  if (negative) sci[ns++] = '-';
  sci[ns++] = digits[0];
  if (count > 1) {
    sci[ns++] = '.';
    for (int i = 1; i < count; ++i) sci[ns++] = digits[i];
  }
  // The exponent has a sign and at least two digits, as printf writes it: 1e+05, 1e-07, 1e+100.
  ns += std::snprintf(sci + ns, sizeof sci - size_t(ns), "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);

  std::string fixed;
  if (negative) fixed += '-';
  if (e >= count - 1) {
    // a whole number: its exact digits (a double this large holds no fraction)
    char whole[400];
    // Padding the short digits with zeros would be wrong for large values: 1e23 has the one digit
    // 1, but the stored double is 99999999999999991611392. The largest double has 309 digits,
    // which fits.
    int n = std::snprintf(whole, sizeof whole, "%.0f", mag);
    fixed.append(whole, size_t(std::max(0, n)));
  } else if (e >= 0) {
    // The point falls inside the digits: 125 with exponent 1 gives 12.5.
    fixed.append(digits, size_t(e + 1));
    fixed += '.';
    fixed.append(digits + e + 1, size_t(count - e - 1));
  } else {
    // Exponent -3 puts two zeros after the point, so digits 123 give 0.00123.
    fixed += "0.";
    fixed.append(size_t(-e - 1), '0');
    fixed.append(digits, size_t(count));
  }
  // plain: the shorter text, fixed on a tie; general: printf's %g rule with its precision 6
  bool useFixed = form == Form::Fixed || (form == Form::Plain && fixed.size() <= size_t(ns)) ||
                  (form == Form::General && e >= -4 && e < 6);
  // Plain examples: 10000 ties with 1e+04 at five characters and stays fixed, while 100000 loses
  // to 1e+05.
  return useFixed ? Copy(first, last, fixed.data(), fixed.size()) : Copy(first, last, sci, size_t(ns));
}
}  // namespace

ToResult ToChars(char* first, char* last, double value, bool isFloat) {
  return Shortest(first, last, value, Form::Plain, isFloat);
}

ToResult ToChars(char* first, char* last, double value, std::chars_format fmt, bool isFloat) {
  if (fmt == std::chars_format::hex) {
    char buf[64];
    // %a without a precision is already exact, so no digit search is needed here.
    int n = std::snprintf(buf, sizeof buf, "%a", isFloat ? double(float(value)) : value);
    std::string t(buf, size_t(std::max(0, n)));
    // Only the two prefix characters go, so a leading minus stays: -0x1.8p+0 becomes -1.8p+0.
    if (auto x = t.find("0x"); x != std::string::npos) t.erase(x, 2);
    return Copy(first, last, t.data(), t.size());
  }
  Form form = fmt == std::chars_format::fixed ? Form::Fixed
              : fmt == std::chars_format::scientific ? Form::Scientific : Form::General;
  return Shortest(first, last, value, form, isFloat);
}

ToResult ToCharsPrecise(char* first, char* last, double value, std::chars_format fmt, int precision) {
  // printf treats a negative precision as if none were given, which for %f, %e and %g means 6.
  if (precision < 0) precision = 6;
  const char* format = fmt == std::chars_format::fixed ? "%.*f"
                     : fmt == std::chars_format::scientific ? "%.*e"
                     : fmt == std::chars_format::hex ? "%.*a" : "%.*g";
  // The first call only measures; the second writes into a string with one extra byte for the NUL,
  // which the resize then drops.
  int n = std::snprintf(nullptr, 0, format, precision, value);
  if (n < 0) return {last, std::errc::value_too_large};
  std::string t(size_t(n) + 1, '\0');
  std::snprintf(t.data(), t.size(), format, precision, value);
  t.resize(size_t(n));
  if (fmt == std::chars_format::hex)
    if (auto x = t.find("0x"); x != std::string::npos) t.erase(x, 2);
  return Copy(first, last, t.data(), t.size());
}

namespace {
bool IsDigit(char c, bool hex) {
  return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}
// Setting bit 0x20 lowers ASCII letters, so word itself must be given in lower case.
bool StartsNoCase(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p)
    if (p == last || (*p | 0x20) != *word) return false;
  return true;
}

// The end of the longest number text at first, or nullptr when there is none.
const char* Scan(const char* first, const char* last, std::chars_format fmt) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (StartsNoCase(p, last, "inf")) return StartsNoCase(p, last, "infinity") ? p + 8 : p + 3;
  if (StartsNoCase(p, last, "nan")) {
    p += 3;
    // A bracketed tag after nan is taken only when its closing bracket is found; otherwise the
    // number ends right after nan.
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (IsDigit(*q, true) || *q == '_' || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z'))) ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    return p;
  }
  bool hex = fmt == std::chars_format::hex;
  int digits = 0;
  while (p != last && IsDigit(*p, hex)) ++p, ++digits;
  if (p != last && *p == '.') {
    ++p;
    while (p != last && IsDigit(*p, hex)) ++p, ++digits;
  }
  // Digits on one side of the point are enough, so .5 and 5. are numbers, but a lone point or
  // minus is not.
  if (digits == 0) return nullptr;
  char expChar = hex ? 'p' : 'e';
  bool exponentAllowed = hex || Has(fmt, std::chars_format::scientific);
  bool exponentNeeded = fmt == std::chars_format::scientific;
  if (exponentAllowed && p != last && (*p | 0x20) == expChar) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    // The exponent is taken only with at least one digit: 1e+ reads as 1 and ends before the e.
    if (q != last && *q >= '0' && *q <= '9') {
      while (q != last && *q >= '0' && *q <= '9') ++q;
      return q;
    }
  }
  // Under the scientific format a number without an exponent is no match at all, while the others
  // end at the mantissa.
  return exponentNeeded ? nullptr : p;
}

// Scan decides how much text belongs to the number, and strtof or strtod then converts just that
// part. The copy is needed because the input range need not end in a NUL.
template <typename T>
FromResult Read(const char* first, const char* last, T& value, std::chars_format fmt) {
  const char* end = Scan(first, last, fmt);
  if (!end) return {first, std::errc::invalid_argument};
  std::string text;
  if (fmt == std::chars_format::hex) {
    // The hex format takes its text without 0x, but strtod needs the prefix to read hex, so it
    // goes in after the sign: -1.8p1 becomes -0x1.8p1, which is -3.
    bool neg = *first == '-';
    text = std::string(neg ? "-0x" : "0x") + std::string(first + (neg ? 1 : 0), end);
  } else {
    text.assign(first, end);
  }
  // strtod sets errno on a range error but never clears it, so an old value would be mistaken for
  // a new failure.
  errno = 0;
  // A float goes through strtof directly, since passing through double would round twice.
  T out = sizeof(T) == sizeof(float) ? T(std::strtof(text.c_str(), nullptr)) : T(std::strtod(text.c_str(), nullptr));
  // ERANGE alone is not enough, as a subnormal result may raise it and is still usable. The text
  // inf gives infinity without ERANGE and is accepted, while 1e999 is refused with value unchanged
  // and ptr past the number.
  if (errno == ERANGE && (std::isinf(out) || out == 0)) return {end, std::errc::result_out_of_range};
  value = out;
  return {end, std::errc{}};
}
}  // namespace

FromResult FromChars(const char* first, const char* last, double& value, std::chars_format fmt) {
  return Read(first, last, value, fmt);
}
FromResult FromChars(const char* first, const char* last, float& value, std::chars_format fmt) {
  return Read(first, last, value, fmt);
}

}  // namespace eng::charconv
