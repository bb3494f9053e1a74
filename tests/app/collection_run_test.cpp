// The collection game in a whole unattended run: the bot draws, buys and merges over half an
// hour of play from a fresh profile, and everything it bought is there when the game starts
// again on the same store.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game_run.h"
#include "support/headless.h"

namespace {

using Json = nlohmann::ordered_json;

Json RunGame(std::vector<std::string> args) { return apptest::RunGameReport(std::move(args)); }

TEST(CollectionRun, HalfAnHourOfAutoplayGrowsAndMergesTheChainAndKeepsIt) {
  const std::string prefs = test::TempDir() + "/prefs.sqlite";
  const Json r = RunGame({"--prefs", prefs, "--seed", "7", "--autoplay", "--seconds", "1800"});
  ASSERT_TRUE(r.is_object());
  EXPECT_GE(r["companions"].get<int>(), 4);
  EXPECT_GE(r["merges"].get<int>(), 1);
  EXPECT_GE(r["draws"].get<int>(), 1);
  ASSERT_TRUE(r["queue"].is_array());
  EXPECT_GE(r["queue"].size(), 4u);
  EXPECT_TRUE(r["queue"][0].contains("id") && r["queue"][0].contains("grade"));
  // the next start reads back what was bought
  const Json again = RunGame({"--prefs", prefs, "--seconds", "1"});
  ASSERT_TRUE(again.is_object());
  EXPECT_EQ(again["queue"], r["queue"]);
  EXPECT_EQ(again["bag"], r["bag"]);
  EXPECT_EQ(again["balances"], r["balances"]);
  EXPECT_EQ(again["draws"], 0);
}

}  // namespace
