/*
 * Checks that a map turns into JSON as two parallel lists, keys and values, and back. ToJson
 * writes the lists, FromJson reads them into an object and ToDictionary pairs them by index; the
 * result of FromJson tells a usable shape from a wrong one.
 */
#include "framework/serialization.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(Serialization, RoundTripThroughJsonTextKeepsThePairs) {
  const std::map<int, int> levels{{1001, 3}, {1002, 1}, {1006, 7}};
  Serialization<int, int> out(levels);
  const std::string text = out.ToJson().dump();
  // std::map iterates in ascending key order, so the text is predictable: index 1 pairs 1002 with
  // 1.
  EXPECT_EQ(text, R"({"keys":[1001,1002,1006],"values":[3,1,7]})");

  Serialization<int, int> in;
  EXPECT_TRUE(in.FromJson(nlohmann::ordered_json::parse(text)));
  EXPECT_EQ(in.ToDictionary(), levels);

  Serialization<std::string, float> names(std::map<std::string, float>{{"ice", 0.5f}, {"fire", 2.f}});
  Serialization<std::string, float> back;
  EXPECT_TRUE(back.FromJson(names.ToJson()));
  EXPECT_EQ(back.ToDictionary(), names.ToDictionary());
}

TEST(Serialization, ReadingCutsToTheShorterListAndKeepsTheFirstOfARepeatedKey) {
  Serialization<int, int> s;
  EXPECT_TRUE(s.FromJson(nlohmann::ordered_json::parse(R"({"keys":[1,2,3],"values":[10,20]})")));
  EXPECT_EQ(s.ToDictionary(), (std::map<int, int>{{1, 10}, {2, 20}}));
  EXPECT_TRUE(s.FromJson(nlohmann::ordered_json::parse(R"({"keys":[5,5],"values":[1,2]})")));
  EXPECT_EQ(s.ToDictionary(), (std::map<int, int>{{5, 1}}));
  // A missing list counts as an empty one, which cuts the result to nothing but is no failure.
  EXPECT_TRUE(s.FromJson(nlohmann::ordered_json::parse(R"({"values":[1]})")));
  EXPECT_TRUE(s.ToDictionary().empty());
}

TEST(Serialization, AnotherShapeReadsAsEmptyAndSaysSo) {
  // Starts with a pair in it, to show that a failed read clears the old content.
  Serialization<int, int> s(std::map<int, int>{{1, 1}});
  EXPECT_FALSE(s.FromJson(nlohmann::ordered_json::parse(R"([1,2])")));
  EXPECT_TRUE(s.ToDictionary().empty());
  EXPECT_FALSE(s.FromJson(nlohmann::ordered_json::parse(R"({"keys":["a"],"values":[1]})")));
  EXPECT_TRUE(s.ToDictionary().empty());
}

}  // namespace
