// The text table: complete in both languages, every key the game asks for is in it, the stored
// language chooses the column, and a fault in the table never loses a text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/texts.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "support/headless.h"

namespace {

class Texts : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    eng::Resources::SetDataRoot(eng::Resources::DefaultDataRoot());
    core::text::Reload();
  }
  void TearDown() override {
    eng::Resources::SetDataRoot(eng::Resources::DefaultDataRoot());
    core::text::Reload();
    Headless::TearDown();
  }
  static std::vector<std::string> Errors() { return eng::Log::Lines(eng::LogLevel::Error); }
};

// Every key the game's code names in a call of Get or Format (and the keys kept in constants
// named k...Key or marked as keys of the text table).
std::set<std::string> KeysNamedInSource() {
  namespace fs = std::filesystem;
  const fs::path src = fs::path(eng::Resources::DefaultDataRoot()).parent_path() / "src";
  const std::regex call(R"re(text::(?:Get|Format)\(\s*"([^"]+)")re");
  const std::regex marked(R"re("([a-z_]+\.[a-z0-9_.]+)"\s*[,;)]?\s*//[^\n]*text table)re");
  std::set<std::string> keys;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(e.path());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    for (const std::regex* re : {&call, &marked})
      for (std::sregex_iterator it(text.begin(), text.end(), *re), end; it != end; ++it) keys.insert((*it)[1]);
  }
  return keys;
}

TEST_F(Texts, TheShippedTableHasEveryKeyInBothLanguages) {
  const auto& entries = core::text::Entries();
  ASSERT_GT(entries.size(), 20u);
  for (const auto& e : entries) {
    EXPECT_FALSE(e.zh.empty()) << e.key << " has no Chinese text";
    EXPECT_FALSE(e.en.empty()) << e.key << " has no English text";
  }
  EXPECT_TRUE(Errors().empty()) << Errors().front();  // no duplicate key, no line without a key

  std::set<std::string> inTable;
  for (const auto& e : entries) inTable.insert(e.key);
  const std::set<std::string> named = KeysNamedInSource();
  ASSERT_GT(named.size(), 10u);
  for (const std::string& key : named) EXPECT_TRUE(inTable.count(key)) << "the text table has no key " << key;
}

// Each bug of the collection table has its name in the text table, the Chinese one the table's.
TEST_F(Texts, EveryBugOfTheCollectionTableHasItsNameInBothLanguages) {
  std::ifstream in(eng::Resources::DefaultDataRoot() + "/CSV/role_unlock.csv");
  std::string line;
  std::getline(in, line);  // the header
  int bugs = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::string id = line.substr(0, line.find(','));
    const size_t nameStart = line.find(',') + 1;
    const std::string name = line.substr(nameStart, line.find(',', nameStart) - nameStart);
    ++bugs;
    EXPECT_EQ(core::text::GetOr("bug." + id + ".name", name), name) << "bug " << id;
    core::text::SetLanguage("en");
    const std::string en = core::text::GetOr("bug." + id + ".name", name);
    EXPECT_NE(en, name) << "bug " << id << " has no English name (or its Chinese one is not the table's)";
    EXPECT_EQ(core::text::GetOr("bug." + id + ".name", "另一个名字"), "另一个名字") << "a data folder's own name stays";
    core::text::SetLanguage("zh");
  }
  EXPECT_GE(bugs, 15);
  EXPECT_EQ(core::text::GetOr("bug.999.name", "fallback"), "fallback");
  EXPECT_TRUE(Errors().empty());
}

// Every other design text a screen shows (a bug's description, a skill's name and description,
// a reward box's name) has its row in the text table, keyed by the design row's id, with the
// design table's Chinese text and an English one.
TEST_F(Texts, EveryShownDesignTextHasItsTranslation) {
  struct Case {
    const char* table;  // under data/
    int idColumn, textColumn;
    const char* keyPattern;  // "{0}" is the row's id
    int minId;               // rows below it are not shown through this key
    int minRows;             // distinct ids shown, at least
  } cases[] = {
      {"CSV/role_unlock.csv", 0, 2, "bug.{0}.about", 0, 15},
      {"Datas/jineng_lv.csv", 0, 2, "skill.{0}.name", 0, 24},
      {"Datas/jineng_lv.csv", 0, 4, "skill.{0}.about", 0, 24},
      {"CSV/rewardputong.csv", 0, 1, "reward.{0}.about", 2000, 2},  // a bug's reward shows the bug's name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyPattern);
    std::ifstream in(eng::Resources::DefaultDataRoot() + "/" + c.table);
    ASSERT_TRUE(in) << c.table;
    std::string line;
    std::getline(in, line);  // the header
    std::set<std::string> ids;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      std::vector<std::string> cells;
      std::stringstream ss(line);
      for (std::string cell; std::getline(ss, cell, ',');) cells.push_back(cell);
      ASSERT_GT(cells.size(), size_t(std::max(c.idColumn, c.textColumn))) << line;
      const std::string& id = cells[size_t(c.idColumn)];
      const std::string& text = cells[size_t(c.textColumn)];
      if (std::stoll(id) < c.minId || !ids.insert(id).second) continue;
      const std::string key = core::text::FormatText(c.keyPattern, {id});
      core::text::SetLanguage("zh");
      EXPECT_EQ(core::text::GetOr(key, text), text) << key;
      core::text::SetLanguage("en");
      const std::string en = core::text::GetOr(key, text);
      EXPECT_NE(en, text) << key << " has no English text, or its Chinese one is not the table's (" << text << ")";
      EXPECT_EQ(en, core::text::Get(key));
    }
    EXPECT_GE(int(ids.size()), c.minRows) << c.table;
  }
  core::text::SetLanguage("zh");
  EXPECT_TRUE(Errors().empty());
}

TEST_F(Texts, TheStoredLanguageChoosesTheColumn) {
  EXPECT_EQ(core::text::Language(), "zh");  // the default
  EXPECT_EQ(core::text::Get("notice.no_gold"), "金币不足");
  const int before = core::text::LanguageVersion();
  core::text::SetLanguage("en");
  EXPECT_EQ(eng::Prefs::GetString(core::text::kLanguageKey), "en");
  EXPECT_EQ(core::text::LanguageVersion(), before + 1);
  EXPECT_EQ(core::text::Get("notice.no_gold"), "Insufficient gold");
  EXPECT_EQ(core::text::Format("notice.seconds_left", {"12"}), "There are 12 seconds left to collect gold coins");
  // a stored value that is no language reads as the default; a refused one is not stored
  core::text::SetLanguage("fr");
  EXPECT_EQ(core::text::Language(), "en");
  eng::Prefs::SetString(core::text::kLanguageKey, "klingon");
  EXPECT_EQ(core::text::Get("notice.no_gold"), "金币不足");
}

TEST_F(Texts, FaultsInATableShowTheOtherLanguageOrTheKey) {
  const std::string dir = test::TempDir();
  std::filesystem::create_directories(dir + "/Text");
  std::ofstream(dir + "/Text/texts.csv") << "\xEF\xBB\xBFkey,zh,en\r\n"
                                            "a.quoted,\"一, 二\",\"say \"\"hi\"\", then\\ngo\"\r\n"
                                            "a.only_zh,只有中文,\r\n"
                                            "a.quoted,重复,twice\n"
                                            ",无键,no key\r\n";
  eng::Resources::SetDataRoot(dir);
  core::text::SetLanguage("en");
  EXPECT_EQ(core::text::Get("a.quoted"), "say \"hi\", then\ngo");  // the first of two counts
  EXPECT_EQ(core::text::Get("a.only_zh"), "只有中文");
  EXPECT_EQ(core::text::Get("a.missing"), "a.missing");
  EXPECT_EQ(core::text::Get("a.missing"), "a.missing");
  core::text::SetLanguage("zh");
  EXPECT_EQ(core::text::Get("a.quoted"), "一, 二");
  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 4u);  // twice, no key, no en text, no key a.missing (once)
  EXPECT_NE(errors[0].find("a.quoted is given twice"), std::string::npos);
  EXPECT_NE(errors[3].find("no key a.missing"), std::string::npos);

  // a data folder without a table speaks the shipped one; a broken header gives keys
  const std::string bare = test::TempDir();
  eng::Resources::SetDataRoot(bare);
  EXPECT_EQ(core::text::Get("notice.no_gold"), "金币不足");
  std::filesystem::create_directories(bare + "/Text");
  std::ofstream(bare + "/Text/texts.csv") << "name,chinese\r\nnotice.no_gold,金币\r\n";
  core::text::Reload();
  EXPECT_EQ(core::text::Get("notice.no_gold"), "notice.no_gold");
}

// The game's source files, read for the literals they hold.
struct SourceFile {
  struct Literal {
    size_t at;         // the opening quote's offset
    std::string text;  // as written between the quotes
  };
  std::string path;               // relative to src/
  std::string bare;               // comments and literals' contents blanked, newlines kept
  std::vector<Literal> literals;  // the string literals, in order
};
std::vector<SourceFile> GameSources() {
  namespace fs = std::filesystem;
  const fs::path src = fs::path(eng::Resources::DefaultDataRoot()).parent_path() / "src";
  const auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  std::vector<SourceFile> files;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string s = ss.str();
    SourceFile f{fs::relative(e.path(), src).generic_string(), s, {}};
    const auto blank = [&](size_t from, size_t to) {
      for (size_t k = from; k < to && k < s.size(); ++k)
        if (s[k] != '\n') f.bare[k] = ' ';
    };
    for (size_t i = 0; i < s.size();) {
      const bool raw = s[i] == '"' && i > 0 && s[i - 1] == 'R' && (i < 2 || !word(s[i - 2]));
      if (raw) {  // R"delim( ... )delim"
        const size_t open = s.find('(', i);
        const std::string close = ")" + s.substr(i + 1, open - i - 1) + "\"";
        const size_t end = std::min(s.size(), s.find(close, open));
        f.literals.push_back({i, s.substr(open + 1, end - open - 1)});
        blank(i + 1, end + close.size() - 1);
        i = end + close.size();
      } else if (s[i] == '"' || (s[i] == '\'' && !(i > 0 && word(s[i - 1])))) {  // not a digit separator
        const char q = s[i];
        size_t k = i + 1;
        for (; k < s.size() && s[k] != q && s[k] != '\n'; ++k)
          if (s[k] == '\\') ++k;
        if (q == '"') f.literals.push_back({i, s.substr(i + 1, k - i - 1)});
        blank(i + 1, k);
        i = k + 1;
      } else if (s.compare(i, 2, "//") == 0) {
        const size_t end = std::min(s.size(), s.find('\n', i));
        blank(i, end);
        i = end;
      } else if (s.compare(i, 2, "/*") == 0) {
        const size_t end = std::min(s.size(), s.find("*/", i) + 2);
        blank(i, end);
        i = end;
      } else {
        ++i;
      }
    }
    files.push_back(std::move(f));
  }
  return files;
}

// Whether text holds a Chinese character or full-width punctuation (U+3000-U+9FFF, U+FF00-U+FFEF).
bool HasChinese(std::string_view text) {
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    const auto b0 = uint8_t(text[i]), b1 = uint8_t(text[i + 1]), b2 = uint8_t(text[i + 2]);
    if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) continue;
    const unsigned cp = (unsigned(b0 & 0x0F) << 12) | (unsigned(b1 & 0x3F) << 6) | unsigned(b2 & 0x3F);
    if ((cp >= 0x3000 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF)) return true;
  }
  return false;
}

// A player never reads Chinese written in the code: a Chinese literal in src/ is a log line (its
// statement logs), a stored key (the first argument of a Prefs call, or the value of a constant
// named k...Key or named by a Prefs call), or one of the few below. Anything else is a text for
// the screen and belongs in the text table.
TEST_F(Texts, NoPlayerTextIsWrittenInlineInTheCode) {
  struct Allowed {
    const char* file;     // relative to src/
    const char* literal;  // nullptr: every Chinese literal of the file
    const char* why;
  };
  const Allowed allowed[] = {
      {"levels/level_bounds.cpp", nullptr, "a level's fault lines, gathered and then logged"},
      {"levels/normal_game_level.cpp", "第", "the level's name in its log lines"},
      {"levels/normal_game_level.cpp", "关", "the level's name in its log lines"},
      {"editor/placement_tools.cpp", nullptr, "a placement's refusals, logged"},
      {"editor/editor_notices.h", nullptr, "a notice logged when a save is refused"},
      {"editor/spawn_nodes.cpp", "没有名字", "a preset's stored name when none was typed"},
      // stored keys handed to a helper that reads or writes them
      {"progression/money_controller.cpp", nullptr, "the balances"},
      {"progression/player_profile.cpp", "新金币", "a first run's defaults"},
      {"progression/player_profile.cpp", "新钻石", "a first run's defaults"},
      {"progression/player_profile.cpp", "无尽等级", "a first run's defaults"},
      {"progression/player_profile.cpp", "普通过关", "a first run's defaults"},
      {"progression/endless_boards.cpp", nullptr, "the recruits' flags by colour"},
      {"progression/skill_info_manager.cpp", "金币", "a skill's currency"},
      {"progression/skill_info_manager.cpp", "钻石", "a skill's currency"},
      {"ui/screens/game_over.cpp", "金币", "the balance a result pays into"},
      {"ui/screens/game_over.cpp", "钻石", "the balance a result pays into"},
      {"ui/screens/pause_panel.cpp", "音乐", "a settings switch"},
      {"ui/screens/pause_panel.cpp", "音效", "a settings switch"},
      {"ui/screens/pause_panel.cpp", "重力", "a settings switch"},
      {"ui/screens/pause_panel.cpp", "震动", "a settings switch"},
  };
  const std::vector<SourceFile> files = GameSources();
  ASSERT_GT(files.size(), 50u);
  // the stored keys' constants: named k...Key, or named by a Prefs call
  const std::regex prefsName(R"re(Prefs::\w+\(\s*(?:[\w:]+::)?(k\w+))re");
  const std::regex constantName(R"re(constexpr\s+const\s+char\s*\*\s*(k\w+)\s*=\s*$)re");
  const std::regex prefsCall(R"re(Prefs::\w+\(\s*$)re");
  std::set<std::string> keyNames;
  for (const SourceFile& f : files)
    for (std::sregex_iterator it(f.bare.begin(), f.bare.end(), prefsName), end; it != end; ++it) keyNames.insert((*it)[1]);
  ASSERT_TRUE(keyNames.count("kStage")) << "the stored keys' constants are found";
  const auto isKeyConstant = [&](const std::string& name) {
    return keyNames.count(name) || (name.size() > 3 && name.compare(name.size() - 3, 3, "Key") == 0);
  };

  std::vector<std::string> inline_;
  for (const SourceFile& f : files) {
    for (const SourceFile::Literal& l : f.literals) {
      if (!HasChinese(l.text)) continue;
      const std::string before = f.bare.substr(l.at < 80 ? 0 : l.at - 80, std::min<size_t>(l.at, 80));
      std::smatch constant;
      if (std::regex_search(before, prefsCall)) continue;  // a stored key, named where it is read or written
      if (std::regex_search(before, constant, constantName) && isKeyConstant(constant[1])) continue;
      const size_t from = f.bare.find_last_of(";{}", l.at), to = f.bare.find(';', l.at);
      const size_t begin = from == std::string::npos ? 0 : from;
      if (f.bare.substr(begin, to - begin).find("Log::") != std::string::npos) continue;  // a log line
      bool ok = false;
      for (const Allowed& a : allowed) ok = ok || (f.path == a.file && (!a.literal || l.text == a.literal));
      if (ok) continue;
      const auto line = std::count(f.bare.begin(), f.bare.begin() + std::ptrdiff_t(l.at), '\n') + 1;
      inline_.push_back("src/" + f.path + ":" + std::to_string(line) + ": \"" + l.text + "\"");
    }
  }
  std::string list;
  for (const std::string& s : inline_) list += "\n  " + s;
  EXPECT_TRUE(inline_.empty()) << "Chinese written in the code, neither a log line nor a stored key: put the text in "
                                  "data/Text/texts.csv and show core::text::Get(key)"
                               << list;
  // the rule holds on the kinds it tells apart
  EXPECT_TRUE(HasChinese("金币不足") && HasChinese("，") && !HasChinese("Insufficient gold") && !HasChinese("é ü"));
}

TEST(TextFormat, ReplacesNumberedPlacesOnly) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"还剩 {0} 秒", "还剩 7 秒"}, {"{1}/{0}", "b/7"}, {"{2} stays", "{2} stays"},
      {"{x} {} {0", "{x} {} {0"},  {"{0}{0}", "77"},
  };
  for (const Case& c : cases) EXPECT_EQ(core::text::FormatText(c.text, {"7", "b"}), c.want) << c.text;
}

}  // namespace
