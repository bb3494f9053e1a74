// Non-template parts of the JSON helpers: parsing without exceptions escaping, float text,
// warnings for skipped members.
#include "engine/json.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/log.h"

namespace eng {

namespace {
// The deepest nesting of arrays and objects in text (brackets inside strings do not count),
// found in one pass without building anything.
size_t NestingDepth(std::string_view text) {
  size_t depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}
}  // namespace

JsonParse ParseJson(std::string_view text, const JsonLimits& limits) {
  JsonParse out;
  // outside text is bounded before it is parsed: a document nested tens of thousands deep would
  // exhaust the stack when copied or printed, and a huge one the memory
  if (text.size() > limits.maxBytes) {
    out.error = "the text is " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(limits.maxBytes) + " accepted";
    return out;
  }
  if (size_t depth = NestingDepth(text); depth > limits.maxDepth) {
    out.error = "the text nests " + std::to_string(depth) + " levels deep, more than the " +
                std::to_string(limits.maxDepth) + " accepted";
    return out;
  }
  try {
    out.value = Json::parse(text.begin(), text.end());
  } catch (const std::exception& e) {
    out.value = Json();
    out.error = e.what();
    if (out.error.empty()) out.error = "not valid JSON";
  }
  return out;
}

std::string JsonExcerpt(const Json& j, size_t maxChars) {
  std::string text = json_detail::Dump(j, -1);
  if (text.size() <= maxChars) return text;
  size_t cut = maxChars;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
  return text.substr(0, cut) + "…(" + std::to_string(text.size()) + " bytes)";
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
