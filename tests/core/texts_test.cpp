// The text table: complete in both languages, every key the game asks for is in it, the stored
// language chooses the column, and a fault in the table never loses a text.
#include <gtest/gtest.h>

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
