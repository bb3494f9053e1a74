// The game binary with a pre-seeded store: balances in the report, first-start keys kept
// between runs, a seeded or unreadable stored queue and the chain it gives.
#include <sys/wait.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game_run.h"
#include "support/headless.h"

namespace {

using Json = nlohmann::ordered_json;

// Runs the game headless for one second (the chain reads the queue 0.3 s in) over the store file `prefs`; returns its report.
Json RunWith(const std::string& prefs, std::vector<std::string> args) {
  args.insert(args.begin(), {"--prefs", prefs, "--seconds", "1"});
  int status = 0;
  Json report = apptest::RunGameReport(std::move(args), &status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return report;
}

bool ErrorMentions(const Json& report, const std::string& text) {
  for (const auto& line : report["log_errors"])
    if (line.get<std::string>().find(text) != std::string::npos) return true;
  return false;
}

TEST(AppProfile, ReportCarriesTheBalancesOfTheStore) {
  const std::string prefs = test::TempDir() + "/prefs.sqlite";
  Json first = RunWith(prefs, {});
  ASSERT_TRUE(first.is_object());
  EXPECT_EQ(first["balances"], Json::parse(R"({"gold":0,"diamonds":0})"));
  EXPECT_FALSE(ErrorMentions(first, "stored value")) << first["log_errors"].dump();

  Json seeded = RunWith(prefs, {"--set", "新金币=int:250", "--set", "新钻石=int:40"});
  EXPECT_EQ(seeded["balances"], Json::parse(R"({"gold":250,"diamonds":40})"));
  Json later = RunWith(prefs, {});  // kept in the store file
  EXPECT_EQ(later["balances"], Json::parse(R"({"gold":250,"diamonds":40})"));
}

TEST(AppProfile, AnUnreadableStoredQueueIsNamedAndTheRunGoesOn) {
  const std::string prefs = test::TempDir() + "/prefs.sqlite";
  Json report = RunWith(prefs, {"--set", "BUG_DATA_LIST=str:[{\"id\":2,"});
  ASSERT_TRUE(report.is_object());
  EXPECT_TRUE(ErrorMentions(report, "\"BUG_DATA_LIST\"")) << report["log_errors"].dump();
  EXPECT_EQ(report["companions"], 1);  // the starting bug
}

TEST(AppProfile, ASeededQueueBecomesTheChain) {
  const std::string prefs = test::TempDir() + "/prefs.sqlite";
  Json report = RunWith(prefs, {"--set", R"(BUG_DATA_LIST=str:[{"id":2,"grade":3},{"id":5,"grade":1},{"id":40,"grade":1}])"});
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["companions"], 2);  // the unknown kind is dropped with an error
  EXPECT_TRUE(ErrorMentions(report, "\"BUG_DATA_LIST\": dropped entry {\"id\":40,\"grade\":1}")) << report["log_errors"].dump();
}

}  // namespace
