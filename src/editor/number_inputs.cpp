/*
 * Turns typed text into numbers and back; the parsers trim blanks and reject text with anything
 * left over, so "12a" gives no value.
 */
#include "editor/number_inputs.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/ui.h"

namespace editor {
namespace {
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}
}  // namespace

std::optional<int> ParseInt(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return std::nullopt;
  // from_chars does not accept a leading plus sign, so it is skipped here.
  const char* b = t.data() + (t[0] == '+' ? 1 : 0);
  int v = 0;
  auto [end, ec] = std::from_chars(b, t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

std::optional<float> ParseFloat(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  const float v = std::strtof(t.c_str(), &end);
  // strtof accepts "inf" and "nan" and turns overflow into infinity; isfinite refuses them.
  if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string InputText(const eng::Ref<eng::InputField>& field) {
  const eng::InputField* f = field.get();
  return f ? Trim(f->text()) : std::string();
}

std::string FloatText(float v) {
  char buf[32];
  // %g drops trailing zeros and keeps six significant digits.
  std::snprintf(buf, sizeof buf, "%g", double(v));
  return buf;
}
}  // namespace editor
