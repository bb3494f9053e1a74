// Non-template parts of the JSON helpers: parsing without exceptions escaping, float text,
// warnings for skipped members.
#include "engine/json.h"

#include <charconv>
#include <cstdlib>

#include "engine/log.h"

namespace eng {

JsonParse ParseJson(std::string_view text) {
  JsonParse out;
  try {
    out.value = Json::parse(text.begin(), text.end());
  } catch (const std::exception& e) {
    out.value = Json();
    out.error = e.what();
    if (out.error.empty()) out.error = "not valid JSON";
  }
  return out;
}

namespace json_detail {

double FloatForJson(float f) {
  if (!std::isfinite(f)) return double(f);  // JSON has no infinities or NaN: written as null
  // the shortest text that reads back as the same float, widened to the double it names
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf - 1, f);
  *res.ptr = '\0';
  return std::strtod(buf, nullptr);
}

void Warn(const std::string& path, const char* expected, const Json& found) {
  std::string where = path.empty() ? "the top-level value" : "member \"" + path + "\"";
  std::string got = found.type_name();
  if (found.is_primitive()) got += " " + Dump(found, -1);
  Log::Warning("JSON: " + where + " should be " + expected + " but is " + got + "; the default is kept");
}

std::string Member(const std::string& path, const char* name) {
  return path.empty() ? std::string(name) : path + "." + name;
}

std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

std::string Dump(const Json& j, int indent) {
  // invalid UTF-8 in a string is replaced rather than thrown
  return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace json_detail
}  // namespace eng
