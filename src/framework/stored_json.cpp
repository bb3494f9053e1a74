/*
 * Reads a setting as JSON and hands it on only if its outermost value has the requested shape; the
 * entries inside are left to the caller, who can report a rejected one through
 * LogDroppedStoredEntry.
 */
#include "framework/stored_json.h"

#include <string>

#include "engine/log.h"
#include "engine/storage.h"

std::optional<eng::Json> ReadStoredJson(std::string_view key, StoredShape shape) {
  const std::string text = eng::Prefs::GetString(key);
  // Returns without an error: an empty text counts as nothing stored, whereas text that fails to
  // parse or to fit is logged.
  if (text.empty()) return std::nullopt;
  const std::string name = "stored value \"" + std::string(key) + "\"";
  eng::JsonParse p = eng::ParseJson(text);
  if (!p) {
    eng::Log::Error(name + " cannot be read (" + p.error + "); using the default");
    return std::nullopt;
  }
  const bool fits = shape == StoredShape::Array ? p.value.is_array() : p.value.is_object();
  if (!fits) {
    eng::Log::Error(name + " is not " + (shape == StoredShape::Array ? "a list" : "an object") +
                    "; using the default");
    return std::nullopt;
  }
  return std::move(p.value);
}

void LogDroppedStoredEntry(std::string_view key, const eng::Json& entry, std::string_view why) {
  eng::Log::Error("stored value \"" + std::string(key) + "\": dropped entry " + eng::JsonExcerpt(entry) + " (" +
                  std::string(why) + ")");
}
