// The game binary with the bot playing while the jackpot has started and the game server is
// down, silent or dripping its answer: the bot collects, hears nothing, leaves the jackpot be
// for a while and plays on; the client asks again only now and then.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <ctime>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game_run.h"
#include "support/game_server.h"
#include "support/headless.h"
#include "support/hostile_server.h"

namespace {
using Json = nlohmann::ordered_json;
using Mode = test::HostileServer::Mode;

Json PlayTwentySeconds(const std::string& serverUrl) {
  int status = 0;
  Json r = apptest::RunGameReport(
      {"--prefs", test::TempDir() + "/prefs.sqlite", "--seed", "3", "--autoplay", "--seconds", "20", "--set",
       "server_url=str:" + serverUrl,
       // the jackpot started long ago: it shows, it is full, and the bot wants to collect it
       "HANG_UP_TIME_OF_SERVER=str:1700000000", "HANG_UP_TIME_OF_LOCAL=str:1700000000"},
      &status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return r;
}

TEST(NetworkRun, TheBotPlaysOnWhenTheJackpotHasStartedAndTheServerIsDownOrSlow) {
  struct Case {
    const char* name;
    bool down;
    Mode mode;
  } cases[] = {
      {"nothing listens", true, Mode::Silent},
      {"a server that never answers", false, Mode::Silent},
      {"a server that drips its answer", false, Mode::DripBody},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<test::HostileServer> server;
    if (!c.down) server = std::make_unique<test::HostileServer>(c.mode);
    const Json r = PlayTwentySeconds(server ? server->url("") : "http://127.0.0.1:1");
    ASSERT_TRUE(r.is_object());
    EXPECT_TRUE(r["in_level"].get<bool>() || r["passed"].get<int>() > 0) << r.dump();
    EXPECT_GT(r["kills"].get<int>(), 0) << "it fought";
    EXPECT_LE(r["log_errors"].size(), 6u) << r["log_errors"].dump();
    EXPECT_EQ(r["idle_gold"], 0);
    if (server) EXPECT_LE(server->connections(), 6);
  }
}

// The report tells whether the game's clock has heard from the server it asks.
TEST(NetworkRun, TheReportSaysWhetherTheServerClockIsSynchronised) {
  test::GameServer server;
  ASSERT_TRUE(server.running());
  struct Case {
    const char* name;
    std::string url;
    bool synced;
  } cases[] = {
      {"the real server", server.url(), true},
      {"nothing listens", "http://127.0.0.1:1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json r = apptest::RunGameReport({"--prefs", test::TempDir() + "/prefs.sqlite", "--seed", "3", "--realtime",
                                           "--seconds", "1.5", "--set", "server_url=str:" + c.url});
    ASSERT_TRUE(r.is_object());
    const Json& clock = r["server_clock"];
    EXPECT_EQ(clock["server"], c.url) << r.dump();
    EXPECT_EQ(clock["synced"], c.synced) << r.dump();
    if (c.synced) {
      EXPECT_NEAR(clock["time"].get<double>(), double(std::time(nullptr)), 3.0) << r.dump();
    } else {
      EXPECT_TRUE(clock["time"].is_null()) << r.dump();
    }
  }
}

}  // namespace
