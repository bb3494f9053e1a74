// Lists and dictionaries kept as JSON text under one settings key.
//
// ReadStoredJson gives the parsed value, or nothing when the key is absent or holds an empty
// text (the caller's default applies), or when the text is not valid JSON of the expected
// shape: then an error naming the key is logged and the stored text is left as it is, so the
// caller's next real change is what replaces it.
#pragma once
#include <optional>
#include <string_view>

#include "engine/json.h"

enum class StoredShape { Array, Object };

std::optional<eng::Json> ReadStoredJson(std::string_view key, StoredShape shape);
// Logs that one entry of the stored value under `key` was dropped, and why.
void LogDroppedStoredEntry(std::string_view key, const eng::Json& entry, std::string_view why);
