// The floating-point text fallback (the web build's std::to_chars / std::from_chars) against
// the desktop's standard library: the same text, the same stop and the same error for a table
// of values and texts.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/charconv.h"

namespace {

// fmt 0: no format (the plain call)
std::string Std(double v, int fmt, bool isFloat) {
  // Room for the largest double in fixed form, which has 309 digits before the point.
  char buf[400];
  auto f = std::chars_format(fmt);
  // Format 0 is no valid chars_format, so it selects the overload without one, which picks the
  // shorter of fixed and scientific.
  auto r = fmt == 0 ? (isFloat ? std::to_chars(buf, buf + sizeof buf, float(v)) : std::to_chars(buf, buf + sizeof buf, v))
                    : (isFloat ? std::to_chars(buf, buf + sizeof buf, float(v), f) : std::to_chars(buf, buf + sizeof buf, v, f));
  // to_chars writes no terminating null, so the text ends at the returned pointer.
  return std::string(buf, r.ptr);
}
std::string Ours(double v, int fmt, bool isFloat) {
  char buf[400];
  // Rounded to float first, then widened, since ToChars takes a double and a flag. For 0.1 the
  // double now holds about 0.10000000149, yet the float text must still be "0.1".
  double x = isFloat ? double(float(v)) : v;
  auto r = fmt == 0 ? eng::charconv::ToChars(buf, buf + sizeof buf, x, isFloat)
                    : eng::charconv::ToChars(buf, buf + sizeof buf, x, std::chars_format(fmt), isFloat);
  EXPECT_EQ(r.ec, std::errc{});
  return std::string(buf, r.ptr);
}

TEST(FloatText, ShortestTextMatchesTheStandardLibrary) {
  const double values[] = {0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 1.5, 2.25, 100.0, 1e6, 1234567.0, 12345678.0, 1e7,
                           1e21, 1e22, 123456789012345680.0, 0.001, 0.0001, 1.0 / 3.0, 2.0 / 3.0, 3.14159265358979,
                           6.02214076e23, 1.602e-19, 5e-324, 1.7976931348623157e308, 9.999999e-5, 0.3, 16.7, 4.4e-7,
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (bool isFloat : {false, true})
    for (int fmt : {0, int(std::chars_format::general), int(std::chars_format::fixed), int(std::chars_format::scientific)})
      for (double v : values) {
        // Skips finite values outside float's normal range: 1.8e308 does not fit and 5e-324 would
        // become 0. Infinities and zeros stay in.
        if (isFloat && std::isfinite(v) && (std::fabs(v) > 3e38 || (v != 0 && std::fabs(v) < 1e-38))) continue;
        // Keeps fixed texts short: 5e-324 would need over 300 zeros. This also drops the
        // infinities for this format, but not zero.
        if (fmt == int(std::chars_format::fixed) && (std::fabs(v) > 1e30 || (v != 0 && std::fabs(v) < 1e-30))) continue;
        EXPECT_EQ(Ours(v, fmt, isFloat), Std(v, fmt, isFloat))
            << v << (isFloat ? " as float" : " as double") << ", format " << int(fmt);
      }
  EXPECT_EQ(Ours(std::nan(""), 0, false), "nan");
}

TEST(FloatText, PrecisionAndRoomFollowTheStandard) {
  struct Case {
    double v;
    std::chars_format fmt;
    int precision;
  } cases[] = {{3.14159, std::chars_format::fixed, 2}, {2.5, std::chars_format::fixed, 0},
               {1234.5678, std::chars_format::scientific, 3}, {0.000123, std::chars_format::general, 2},
               {123456.0, std::chars_format::general, 3}, {-7.0, std::chars_format::fixed, 4}};
  // The cases cover ties and the choice of form: 2.5 with no decimals gives "2", half to even;
  // 0.000123 in general form stays fixed as "0.00012", while 123456 with three digits turns into
  // "1.23e+05".
  for (const Case& c : cases) {
    char a[64], b[64];
    auto ra = std::to_chars(a, a + sizeof a, c.v, c.fmt, c.precision);
    auto rb = eng::charconv::ToCharsPrecise(b, b + sizeof b, c.v, c.fmt, c.precision);
    EXPECT_EQ(std::string(b, rb.ptr), std::string(a, ra.ptr)) << c.v;
  }
  // "1234.5" needs six characters. On overflow the standard returns the end of the buffer as the
  // pointer and leaves the contents unspecified, so only the error and pointer are checked.
  char tiny[3];
  auto r = eng::charconv::ToChars(tiny, tiny + sizeof tiny, 1234.5);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, tiny + sizeof tiny);
}

TEST(FloatText, ReadingStopsAndFailsWhereTheStandardDoes) {
  const char* texts[] = {"0", "-0", "1.5", "-2.25e3", "1e", "1e+", "1e+5x", ".5", "5.", "-.5e-2", "+1", " 1", "abc",
                         "", "-", ".", "inf", "-Infinity", "infinity!", "nan", "NaN(123)", "1e400", "-1e400",
                         "0x1p3", "123456789012345678901234567890", "1.0e-5 rest", "3.4028236e38", "1e-50"};
  for (auto fmt : {std::chars_format::general, std::chars_format::fixed, std::chars_format::scientific})
    for (const char* t : texts) {
      const char* end = t + std::char_traits<char>::length(t);
      // Both start at 42, a value that shows whether a read wrote anything.
      double a = 42, b = 42;
      auto ra = std::from_chars(t, end, a, fmt);
      auto rb = eng::charconv::FromChars(t, end, b, fmt);
      // Offsets show where reading stopped. "1e" in general form reads 1 and stops before the "e",
      // as an exponent needs digits.
      EXPECT_EQ(rb.ptr - t, ra.ptr - t) << '"' << t << "\" format " << int(fmt);
      EXPECT_EQ(rb.ec, ra.ec) << '"' << t << "\" format " << int(fmt);
      // Values are compared only after a successful read, and NaN is left out because it never
      // equals itself.
      if (ra.ec == std::errc{} && !std::isnan(a)) EXPECT_EQ(b, a) << '"' << t << '"';
      float fa = 42, fb = 42;
      auto fra = std::from_chars(t, end, fa, fmt);
      auto frb = eng::charconv::FromChars(t, end, fb, fmt);
      // Float has its own range errors: 1e-50 and 3.4028236e38 fit a double but not a float.
      EXPECT_EQ(frb.ec, fra.ec) << '"' << t << "\" as float, format " << int(fmt);
      if (fra.ec == std::errc{} && !std::isnan(fa)) EXPECT_EQ(fb, fa) << '"' << t << "\" as float";
      if (fra.ec != std::errc{}) EXPECT_EQ(fb, 42.f) << "a failed read leaves the value";
    }
}

}  // namespace
