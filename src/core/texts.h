// The text table: every text a player sees, by key, in the chosen language.
//
// The table is the text resource "Text/texts" (data/Text/texts.csv): a header "key,zh,en", then
// one line per text. Cells holding a comma or a quote are quoted ("a, b"; a quote doubled);
// "\n" in a cell is a line break. Chinese is the default language; the stored string
// "language" ("zh" or "en") chooses another. Log lines are not in the table.
//
// Guarantees:
// - Get never fails: a key missing from the table, or a cell left empty, logs one error naming
//   the key and shows the other language's text, else the key itself.
// - A missing or unreadable table logs one error; every text then shows as its key.
// - The table is read on first use and again when the data folder changes.
// - Format replaces "{0}", "{1}", ... with its arguments, in the chosen language's text.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace core::text {

inline constexpr const char* kTablePath = "Text/texts";
inline constexpr const char* kLanguageKey = "language";  // stored: "zh" (default) or "en"

// The languages of the table, in column order.
inline constexpr const char* kLanguages[] = {"zh", "en"};

// The chosen language: "zh" or "en" (a stored value that is neither reads as "zh").
std::string Language();
// Stores the language ("zh" or "en"; anything else is refused with an error).
void SetLanguage(std::string_view language);
// Counts changes of the chosen language in this run (screens that show texts can compare it).
int LanguageVersion();

// The text of key in the chosen language.
std::string Get(std::string_view key);
// A text of design data in the chosen language: the text of key when the table has that key
// and its Chinese text is `designText` (the key translates that very text), else `designText`
// itself, without an error (a bug's name is "bug.<id>.name"; another data folder's own names
// show as they are).
std::string GetOr(std::string_view key, std::string_view designText);
// The text of key with "{0}", "{1}", ... replaced by args in order.
std::string Format(std::string_view key, std::initializer_list<std::string> args);
// The same replacement on any text.
std::string FormatText(std::string_view text, std::initializer_list<std::string> args);

// Tests and tools.
struct Entry {
  std::string key, zh, en;
};
// Every entry of the table (reading it if it is not read yet), in file order.
const std::vector<Entry>& Entries();
// Parses a table's text (the same rules as the file); errors name `source`.
std::vector<Entry> Parse(std::string_view text, std::string_view source);
// Forgets the table, so the next use reads it again.
void Reload();

}  // namespace core::text
