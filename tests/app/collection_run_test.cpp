// The collection game in a whole unattended run: the bot draws, buys and merges over half an
// hour of play from a fresh profile, and everything it bought is there when the game starts
// again on the same store.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/headless.h"

namespace {

using Json = nlohmann::ordered_json;

Json RunGame(std::vector<std::string> args) {
  const std::string dir = test::TempDir();
  const std::string report = dir + "/report.json";
  args.insert(args.end(), {"--headless", "--report", report});
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::string bin = SWARMTAIL_BINARY;
    std::vector<char*> argv{bin.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execv(bin.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(report);
  std::stringstream ss;
  ss << in.rdbuf();
  return Json::parse(ss.str(), nullptr, false);
}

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
