/*
 * Serves player-visible texts from one cached table that is read on demand. Get, GetOr and Entries
 * go through Loaded, which finds the CSV, has Parse turn it into entries and indexes them by key.
 * Get then picks the column of the stored language and falls back step by step, while Format feeds
 * its result to FormatText. The cache is one static Table without locking, so calls must not
 * overlap across threads, and a reload drops entries, index and logged faults together.
 */
#include "core/texts.h"

#include <set>
#include <unordered_map>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/storage.h"

namespace core::text {
namespace {

struct Table {
  bool read = false;
  std::string root;  // the data folder it was read from
  std::vector<Entry> entries;
  // Holds positions in entries, so the two must be replaced together.
  std::unordered_map<std::string, size_t> index;  // key -> entry
  std::set<std::string> reported;                 // keys whose fault was logged
};

Table& TheTable() {
  static Table t;
  return t;
}

// Starts at 0 in each process and is not stored, so compare it with an earlier reading from the
// same run.
int g_version = 0;

// One line split at the commas outside quotes, each cell unquoted.
std::vector<std::string> SplitLine(std::string_view line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // A doubled quote inside quotes is one quote character. The line a,"b ""c""", gives three
      // cells: a, then b "c", then an empty one after the last comma.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        cells.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cells.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

// "\n" in a cell is a line break; "\\" is a backslash.
std::string Unescape(const std::string& cell) {
  std::string out;
  out.reserve(cell.size());
  for (size_t i = 0; i < cell.size(); ++i) {
    // Pairs are consumed left to right, so two backslashes followed by n give a backslash and the
    // letter n, not a line break. A backslash before another character, or at the end, stays as it
    // is.
    if (cell[i] == '\\' && i + 1 < cell.size() && (cell[i + 1] == 'n' || cell[i + 1] == '\\')) {
      out += cell[i + 1] == 'n' ? '\n' : '\\';
      ++i;
    } else {
      out += cell[i];
    }
  }
  return out;
}

// Returns the cached table while the data folder is unchanged, else rebuilds it in place.
// References into the old entries, such as the one from Entries, dangle after a rebuild.
Table& Loaded() {
  Table& t = TheTable();
  const std::string& root = eng::Resources::DataRoot();
  if (t.read && t.root == root) return t;
  t = Table{};
  // Set before the read is tried, so a failed read is cached too and logs its error once, not on
  // each lookup.
  t.read = true;
  t.root = root;
  std::optional<std::string> text;
  if (eng::Resources::Find(kTablePath)) {
    text = eng::Resources::LoadText(kTablePath);
  } else if (const std::string shipped = eng::Resources::DefaultDataRoot() + "/" + kTablePath + ".csv";
             root != eng::Resources::DefaultDataRoot() && eng::Files::Exists(shipped)) {
    // a data folder of tables and levels only (a mod, a test's fixture) speaks the shipped texts
    eng::Log::Info(std::string("the data folder has no ") + kTablePath + "; the shipped text table is used");
    text = eng::Files::ReadAll(shipped);
  }
  if (text) {
    t.entries = Parse(*text, kTablePath);
  } else {
    eng::Log::Error(std::string("the text table ") + kTablePath + " cannot be read; texts show as their keys");
  }
  for (size_t i = 0; i < t.entries.size(); ++i) t.index.emplace(t.entries[i].key, i);
  return t;
}

}  // namespace

std::vector<Entry> Parse(std::string_view text, std::string_view source) {
  std::vector<Entry> out;
  std::set<std::string, std::less<>> seen;
  int keyCol = -1, zhCol = -1, enCol = -1;
  size_t lineNo = 0;
  // A UTF-8 byte order mark would otherwise stick to the first header name, and "key" would not
  // match.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  for (size_t pos = 0; pos <= text.size();) {
    // Lines are cut before quotes are looked at, so a quoted cell cannot span lines; a break
    // inside a text has to be written as an escape.
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Counted before blank lines are skipped, so the number in an error matches the file.
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    std::vector<std::string> cells = SplitLine(line);
    if (keyCol < 0) {
      for (size_t c = 0; c < cells.size(); ++c) {
        if (cells[c] == "key") keyCol = int(c);
        if (cells[c] == "zh") zhCol = int(c);
        if (cells[c] == "en") enCol = int(c);
      }
      if (keyCol < 0 || zhCol < 0 || enCol < 0) {
        eng::Log::Error(std::string(source) + ": the header must name the columns key, zh and en");
        return {};
      }
      continue;
    }
    // A row shorter than the header yields empty cells, so a missing translation reaches Get as an
    // empty text.
    auto cell = [&](int c) { return size_t(c) < cells.size() ? Unescape(cells[size_t(c)]) : std::string(); };
    Entry e{cell(keyCol), cell(zhCol), cell(enCol)};
    if (e.key.empty()) {
      eng::Log::Error(std::string(source) + ": line " + std::to_string(lineNo) + " has no key; skipped");
      continue;
    }
    if (!seen.insert(e.key).second) {
      eng::Log::Error(std::string(source) + ": key " + e.key + " is given twice (line " + std::to_string(lineNo) +
                      "); the first one counts");
      continue;
    }
    out.push_back(std::move(e));
  }
  if (keyCol < 0) eng::Log::Error(std::string(source) + ": the table is empty");
  return out;
}

std::string Language() {
  std::string lang = eng::Prefs::GetString(kLanguageKey);
  return lang == "en" ? "en" : "zh";
}

void SetLanguage(std::string_view language) {
  if (language != "zh" && language != "en") {
    eng::Log::Error("unknown language " + std::string(language) + "; the languages are zh and en");
    return;
  }
  // Choosing zh for the first time still stores it and raises the version, although the default
  // already reads as zh.
  if (Language() == language && eng::Prefs::HasKey(kLanguageKey)) return;
  eng::Prefs::SetString(kLanguageKey, language);
  ++g_version;
}

int LanguageVersion() { return g_version; }

std::string Get(std::string_view key) {
  Table& t = Loaded();
  const bool en = Language() == "en";
  auto it = t.index.find(std::string(key));
  if (it == t.index.end()) {
    if (t.reported.insert(std::string(key)).second)
      eng::Log::Error("the text table has no key " + std::string(key));
    return std::string(key);
  }
  const Entry& e = t.entries[it->second];
  const std::string& chosen = en ? e.en : e.zh;
  if (!chosen.empty()) return chosen;
  // Shares the set with missing keys, so a key is logged once per loaded table, even if the
  // language changes later.
  if (t.reported.insert(std::string(key)).second)
    eng::Log::Error("the text table has no " + std::string(en ? "en" : "zh") + " text for " + std::string(key));
  const std::string& other = en ? e.zh : e.en;
  return other.empty() ? std::string(key) : other;
}

std::string GetOr(std::string_view key, std::string_view designText) {
  Table& t = Loaded();
  auto it = t.index.find(std::string(key));
  // Compared after unescaping and byte for byte, so an edited design text stops using its
  // translation until the table's zh cell is edited to match.
  if (it == t.index.end() || t.entries[it->second].zh != designText) return std::string(designText);
  return Get(key);
}

std::string FormatText(std::string_view text, std::initializer_list<std::string> args) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      size_t close = text.find('}', i);
      // Accepts one or two characters between the braces: {0} has a distance of 2, {12} of 3.
      // Other braces, and numbers without an argument, are copied unchanged.
      if (close != std::string_view::npos && close > i + 1 && close - i <= 3) {
        bool digits = true;
        size_t n = 0;
        for (size_t k = i + 1; k < close; ++k) {
          digits = digits && text[k] >= '0' && text[k] <= '9';
          n = n * 10 + size_t(text[k] - '0');
        }
        if (digits && n < args.size()) {
          out += *(args.begin() + n);
          // Jumps to the closing brace. The inserted argument is not scanned again, so braces
          // inside it stay literal.
          i = close;
          continue;
        }
      }
    }
    out += text[i];
  }
  return out;
}

std::string Format(std::string_view key, std::initializer_list<std::string> args) {
  return FormatText(Get(key), args);
}

const std::vector<Entry>& Entries() { return Loaded().entries; }

void Reload() { TheTable() = Table{}; }

}  // namespace core::text
