/*
 * Checks how structs and containers are turned into JSON text and read back. A struct lists its
 * members once, through the macro or a hand-written fields(), and that list drives both
 * directions. Reading is lenient inside a well-formed document: a member of the wrong type is
 * skipped with a warning and the rest is still read. A syntax error or a wrong top-level shape
 * instead returns an error and leaves the target as it was. Warnings are counted through the
 * captured log, so tests that count them over several reads clear it before each.
 */
#include "engine/json.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/headless.h"

namespace {

// The gap in the values shows that the number itself is written: Angry becomes 2, not its position
// 1.
enum class Mood { Calm = 0, Angry = 2 };

struct Pos {
  float x = 0;
  float y = 0;
  ENG_JSON_FIELDS(Pos, x, y)
};

// The defaults are part of the tests: a member that is missing, null or refused keeps the value
// given here.
struct Spawn {
  std::string name = "none";
  int count = 1;
  float delay = 0.5f;
  bool boss = false;
  Pos at;
  std::vector<int> tags;
  std::optional<Pos> escort;
  Mood mood = Mood::Calm;
  int64_t stamp = 0;
  // The order of this list is the order of the members in the written text.
  ENG_JSON_FIELDS(Spawn, name, count, delay, boss, at, tags, escort, mood, stamp)
};

// A member whose JSON name differs from its C++ name, and the two hooks.
struct Pairs {
  // Two parallel lists carry the map through JSON: the key at an index belongs to the value at the
  // same index.
  std::vector<std::string> keys;
  std::vector<int> values;
  std::map<std::string, int> target;  // not written
  int afterReads = 0;
  static constexpr auto fields() {
    return std::make_tuple(eng::JsonField("keys", &Pairs::keys), eng::JsonField("values", &Pairs::values));
  }
  void OnBeforeSerialize() {
    // Both lists are emptied first, or a second write of the same object would repeat its entries.
    // The map is walked in key order, which fixes the order of the output.
    keys.clear();
    values.clear();
    for (auto& [k, v] : target) keys.push_back(k), values.push_back(v);
  }
  void OnAfterDeserialize() {
    target.clear();
    // Stops at the shorter list, so a key without a value is dropped; of two equal keys the later
    // one wins.
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i) target[keys[i]] = values[i];
    ++afterReads;
  }
};

class JsonTest : public test::Headless {};

TEST_F(JsonTest, RecordsWriteMembersInFieldOrderAndReadBack) {
  Spawn s;
  s.name = "NewMonster05";
  s.count = 3;
  s.delay = 0.1f;
  s.boss = true;
  s.at = {1.5f, -2.f};
  s.tags = {4, 5};
  s.mood = Mood::Angry;
  // Too large for 32 bits, so a narrowing on the way out or back would change it.
  s.stamp = 1767225600123;
  std::string text = eng::ToJsonText(s);
  // The float 0.1f must appear as 0.1, without the digits a widening to double would add, and
  // whole floats keep a fraction, as in -2.0.
  EXPECT_EQ(text,
            R"({"name":"NewMonster05","count":3,"delay":0.1,"boss":true,"at":{"x":1.5,"y":-2.0},)"
            R"("tags":[4,5],"escort":null,"mood":2,"stamp":1767225600123})");

  Spawn back;
  ASSERT_TRUE(eng::FromJsonText(text, back));
  EXPECT_EQ(eng::ToJsonText(back), text);
  EXPECT_EQ(back.delay, 0.1f);
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Warning), 0);

  std::vector<std::optional<Pos>> slots = {Pos{1, 2}, std::nullopt};
  EXPECT_EQ(eng::ToJsonText(slots), R"([{"x":1.0,"y":2.0},null])");
  std::vector<std::optional<Pos>> slotsBack;
  // The last element lacks x, so it is a present Pos with x at its default 0, unlike the null
  // before it, which is an empty slot.
  ASSERT_TRUE(eng::FromJsonText(R"([{"x":1,"y":2},null,{"y":9}])", slotsBack));
  ASSERT_EQ(slotsBack.size(), 3u);
  EXPECT_EQ(slotsBack[0]->y, 2.f);
  EXPECT_FALSE(slotsBack[1]);
  EXPECT_EQ(slotsBack[2]->x, 0.f);
}

TEST_F(JsonTest, TolerantReading) {
  struct Case {
    const char* text;
    int count;
    float delay;
    std::string name;
    int warnings;
  };
  // Fractions read into an int: 2.9999999 gives 3 but 2.5 gives 2, so a value just short of a
  // whole number is not cut down. 4294967296 is 2^32, which a plain narrowing would turn into 0;
  // it is refused and count stays 1.
  const Case cases[] = {
      // whitespace, unknown members, escaped non-ASCII
      {" {\n \"count\" : 4 ,\"extra\":[1,{}], \"name\":\"\\u5c0f\\u866b\"}\n", 4, 0.5f, "小虫", 0},
      // missing members keep defaults; null reads like missing
      {R"({})", 1, 0.5f, "none", 0},
      {R"({"count":null,"name":null})", 1, 0.5f, "none", 0},
      // numbers with or without a fraction into int and float fields
      {R"({"count":3.0,"delay":2})", 3, 2.f, "none", 0},
      {R"({"count":2.9999999,"delay":1e-1})", 3, 0.1f, "none", 0},
      {R"({"count":2.5})", 2, 0.5f, "none", 0},
      // wrong types are skipped with a warning each, the rest is read
      {R"({"count":"7","delay":0.25,"name":12})", 1, 0.25f, "none", 2},
      {R"({"count":true,"at":[1,2],"tags":{"a":1}})", 1, 0.5f, "none", 3},
      // out of an int's range
      {R"({"count":4294967296})", 1, 0.5f, "none", 1},
      {R"({"count":-1e20})", 1, 0.5f, "none", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    eng::Log::ClearCapture();
    Spawn s;
    EXPECT_TRUE(eng::FromJsonText(c.text, s));
    EXPECT_EQ(s.count, c.count);
    EXPECT_FLOAT_EQ(s.delay, c.delay);
    EXPECT_EQ(s.name, c.name);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Warning), c.warnings);
  }
}

TEST_F(JsonTest, FloatsPastA64BitIntegerAreRefused) {
  // 2^63 as a double equals double(INT64_MAX): it must be refused, not cast
  std::vector<int64_t> v;
  eng::Log::ClearCapture();
  EXPECT_TRUE(eng::FromJsonText("[9223372036854775808.0, 1e20, -1e20, -9223372036854775808.0, 7]", v));
  // Refused elements leave a 0 in their place. -2^63 is exactly INT64_MIN and fits, so the range
  // is closed at the bottom and open at the top.
  EXPECT_EQ(v, (std::vector<int64_t>{0, 0, 0, INT64_MIN, 7}));
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Warning), 3);
}

TEST_F(JsonTest, BadElementsKeepTheirPlaceAndWarningsNameTheMember) {
  Spawn s;
  ASSERT_TRUE(eng::FromJsonText(R"({"tags":[1,"two",3],"at":{"x":"left","y":4}})", s));
  EXPECT_EQ(s.tags, (std::vector<int>{1, 0, 3}));
  EXPECT_EQ(s.at.y, 4.f);
  EXPECT_TRUE(eng::Log::Contains("\"tags[1]\""));
  EXPECT_TRUE(eng::Log::Contains("\"at.x\""));
}

TEST_F(JsonTest, ParseErrorsAndWrongTopLevelShapesReturnErrors) {
  const char* bad[] = {"", "{", R"({"count":})", "[1,2", "{'count':1}", "nul"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    Spawn s;
    // Neither the default 1 nor a value in the texts, so both a reset and a partial read would
    // show.
    s.count = 9;
    eng::JsonResult r = eng::FromJsonText(text, s);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(s.count, 9);
    EXPECT_FALSE(eng::ParseJson(text));
  }
  Spawn s;
  EXPECT_FALSE(eng::FromJsonText("[1,2,3]", s));
  std::vector<int> list = {7};
  EXPECT_FALSE(eng::FromJsonText(R"({"a":1})", list));
  EXPECT_EQ(list, std::vector<int>{7});
  EXPECT_TRUE(eng::ParseJson("\xEF\xBB\xBF{\"a\":1}"));  // a byte order mark is accepted
}

TEST_F(JsonTest, HooksRunAroundWritingAndReading) {
  Pairs p;
  p.target = {{"1001", 2}, {"1002", 5}};
  EXPECT_EQ(eng::ToJsonText(p), R"({"keys":["1001","1002"],"values":[2,5]})");

  Pairs back;
  // Three keys against two values: c has no partner and must not reach the map.
  ASSERT_TRUE(eng::FromJsonText(R"({"keys":["a","b","c"],"values":[1,2]})", back));
  EXPECT_EQ(back.afterReads, 1);
  EXPECT_EQ(back.target, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
}

TEST_F(JsonTest, InvalidUtf8IsWrittenNotThrown) {
  Spawn s;
  // The byte 0xff occurs nowhere in valid UTF-8. Only the absence of a throw and a parseable
  // result are checked, not what the name becomes.
  s.name = "bad\xff";
  std::string text;
  EXPECT_NO_THROW(text = eng::ToJsonText(s));
  EXPECT_TRUE(eng::ParseJson(text));
}

}  // namespace
