/*
 * Checks how JSON kept in the preference store is read back. ReadStoredJson takes a key and the
 * expected top-level shape and gives a value or nothing: absent or empty text is silent, while
 * unusable text is logged under its key. The fixture opens an in-memory store after the base
 * set-up, so the tests do not work on preferences saved on disk.
 */
#include "framework/stored_json.h"

#include "engine/storage.h"
#include "framework/serialization.h"
#include "support/headless.h"

namespace {

class StoredJson : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    eng::Prefs::OpenInMemory();
  }
};

TEST_F(StoredJson, AbsentOrEmptyMeansTheDefaultWithoutComplaint) {
  EXPECT_FALSE(ReadStoredJson("SKILL_LV_DICT", StoredShape::Object).has_value());
  eng::Prefs::SetString("SKILL_LV_DICT", "");
  EXPECT_FALSE(ReadStoredJson("SKILL_LV_DICT", StoredShape::Object).has_value());
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

TEST_F(StoredJson, UnreadableOrMisshapenTextIsNamedAndLeftInTheStore) {
  struct Case {
    const char* text;
    StoredShape shape;
  };
  // The brackets balance, so depth alone is the reason for refusal. The string needs a name
  // because the case holds only its c_str() pointer.
  static const std::string deep = std::string(50000, '[') + std::string(50000, ']');
  const Case cases[] = {{deep.c_str(), StoredShape::Array},  // would exhaust the stack
                        {"{\"keys\":[1001", StoredShape::Object},
                        {"[1,2]", StoredShape::Object},
                        {"{\"a\":1}", StoredShape::Array},
                        {"garbage", StoredShape::Array}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    eng::Log::ClearCapture();
    eng::Prefs::SetString("SKILL_LV_DICT", c.text);
    EXPECT_FALSE(ReadStoredJson("SKILL_LV_DICT", c.shape).has_value());
    auto errors = eng::Log::Lines(eng::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"SKILL_LV_DICT\""), std::string::npos) << errors[0];
    // Refusing the text must not erase or rewrite it.
    EXPECT_EQ(eng::Prefs::GetString("SKILL_LV_DICT"), c.text);
  }
}

TEST_F(StoredJson, ADroppedEntryIsQuotedShort) {
  eng::Json big = eng::Json::array();
  // Each entry is 21 bytes of UTF-8, so the whole array is about 120,000 bytes as text, against a
  // log line that must stay under 400.
  for (int i = 0; i < 5000; ++i) big.push_back("某个很长的条目");
  LogDroppedStoredEntry("bugQueue", big, "not a bug");
  auto errors = eng::Log::Lines(eng::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_LT(errors[0].size(), 400u);
  EXPECT_NE(errors[0].find("not a bug"), std::string::npos);
}

TEST_F(StoredJson, AStoredDictionaryReadsBack) {
  Serialization<int, int> levels(std::map<int, int>{{1001, 2}, {1005, 4}});
  // Goes the full way: map to text, text to store, then back through the shape check into an equal
  // map.
  eng::Prefs::SetString("SKILL_LV_DICT", levels.ToJson().dump());
  auto j = ReadStoredJson("SKILL_LV_DICT", StoredShape::Object);
  ASSERT_TRUE(j.has_value());
  Serialization<int, int> back;
  EXPECT_TRUE(back.FromJson(*j));
  EXPECT_EQ(back.ToDictionary(), levels.ToDictionary());
}

}  // namespace
