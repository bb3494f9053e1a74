/*
 * Checks text lookup and saving below a data root that each test points at a temporary directory.
 * Files are planted directly on disk, then read back through the static resource calls, with the
 * captured log showing which lookups failed. The root is shared state, so the fixture puts the old
 * one back afterwards.
 */
#include "engine/resources.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "support/headless.h"

namespace {
namespace fs = std::filesystem;

class ResourcesTest : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    // Must be read before SetDataRoot replaces it, or TearDown would have nothing to restore.
    saved_ = eng::Resources::DataRoot();
    root_ = test::TempDir();
    eng::Resources::SetDataRoot(root_);
  }
  void TearDown() override {
    eng::Resources::SetDataRoot(saved_);
    Headless::TearDown();
  }
  void Put(const std::string& rel, const std::string& text) {
    fs::path p = fs::path(root_) / rel;
    fs::create_directories(p.parent_path());
    // Binary mode keeps "\r\n" and the byte order mark exactly as given on every platform.
    std::ofstream(p, std::ios::binary) << text;
  }
  std::string saved_, root_;
};

TEST_F(ResourcesTest, DefaultRootIsTheSourceTreesDataFolder) {
  EXPECT_EQ(eng::Resources::DefaultDataRoot(),
            fs::is_directory(SWARMTAIL_SOURCE_DATA) ? SWARMTAIL_SOURCE_DATA : SWARMTAIL_INSTALL_DATA);
  EXPECT_EQ(eng::Resources::PathFor("CSV/x.csv"), root_ + "/CSV/x.csv");
}

TEST_F(ResourcesTest, LooksUpPathsWithoutExtension) {
  Put("CSV/role_unlock.csv", "\xEF\xBB\xBFid,name\r\n1,a\r\n");
  Put("Datas/Lv1.json", R"({"waves":[]})");
  Put("notes.txt", "plain");
  // Two files share one stem, so this pins the order in which extensions are tried.
  Put("both.csv", "csv wins");
  Put("both.json", "json loses");
  Put("exact.bin", "as named");
  struct Case {
    const char* rel;
    const char* text;
  };
  const Case cases[] = {
      {"CSV/role_unlock", "id,name\r\n1,a\r\n"},  // byte order mark stripped
      {"Datas/Lv1", R"({"waves":[]})"},
      {"notes", "plain"},
      {"both", "csv wins"},
      {"exact.bin", "as named"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rel);
    auto text = eng::Resources::LoadText(c.rel);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, c.text);
    EXPECT_TRUE(eng::Resources::Exists(c.rel));
  }
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

TEST_F(ResourcesTest, UnknownOrEscapingPathsLogAnErrorNamingThem) {
  Put("CSV/real.csv", "x");
  // A directory exists on disk but has no text, so it must count as missing.
  fs::create_directories(fs::path(root_) / "CSV/folder");
  const char* bad[] = {"CSV/missing", "CSV/folder", "../outside", "CSV/../../etc/passwd", "/etc/passwd", ""};
  for (const char* rel : bad) {
    SCOPED_TRACE(rel);
    // Cleared per path, so the count below covers just this path's two calls: together they may
    // log one error, not two.
    eng::Log::ClearCapture();
    EXPECT_FALSE(eng::Resources::LoadText(rel));
    EXPECT_FALSE(eng::Resources::Exists(rel));
    ASSERT_EQ(eng::Log::Count(eng::LogLevel::Error), 1);
    EXPECT_NE(eng::Log::Lines(eng::LogLevel::Error)[0].find("\"" + std::string(rel) + "\""), std::string::npos);
  }
}

TEST_F(ResourcesTest, SavedTextReadsBackAndReplacesWhole) {
  ASSERT_TRUE(eng::Resources::SaveText("Datas/Lv7.json", "{\"a\":1}"));
  // Shorter than the first text, so leftover bytes would show if the old file were merely
  // overwritten in place.
  ASSERT_TRUE(eng::Resources::SaveText("Datas/Lv7.json", "{}"));
  // The fallback turns a failed load into a mismatch instead of reading an empty optional.
  EXPECT_EQ(eng::Resources::LoadText("Datas/Lv7").value_or("?"), "{}");
  EXPECT_FALSE(fs::exists(fs::path(root_) / "Datas/Lv7.json.tmp"));
  EXPECT_FALSE(eng::Resources::SaveText("../escape.json", "x"));
  // "../" from the root lands in its parent, so that is where a stray file would appear.
  EXPECT_FALSE(fs::exists(fs::path(root_).parent_path() / "escape.json"));
}

}  // namespace
