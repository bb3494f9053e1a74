// The server clock and its request against the real game server and against fakes.
#include <gtest/gtest.h>

#include "support/fake_time_server.h"
#include "support/game_server.h"
#include "support/rewards_fixture.h"

namespace {

using test::FakeTimeServer;

class ServerClock : public test::RewardsTest {};

TEST_F(ServerClock, SynchronisesWithTheRealServerAndThenAsksNoMore) {
  test::GameServer server;
  ASSERT_TRUE(server.running());
  UseServer(server.url());
  ServerTimeManager& clock = ServerTimeManager::Instance();  // its creation starts a synchronisation
  EXPECT_FALSE(clock.InitServerFlag());
  ASSERT_TRUE(Pump([&] { return clock.InitServerFlag(); }));
  EXPECT_NEAR(double(clock.CurrentStamp()), double(std::time(nullptr)), 1.0);

  int ran = 0;
  clock.InitServerTime([&] { ++ran; });
  EXPECT_EQ(ran, 1) << "synchronised: the continuation runs at once";
  EXPECT_EQ(WebClient::Instance()->pending(), 0) << "and nothing is sent";
  EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
}

TEST_F(ServerClock, AdvancesByRealTimeSinceTheReplyInWholeSeconds) {
  FakeTimeServer fake;
  fake.SetTime(1'800'000'000);
  UseServer(fake.url());
  Seconds(12.0);
  ServerTimeManager& clock = ServerTimeManager::Instance();
  EXPECT_EQ(clock.CurrentStamp(), 12) << "unsynchronised: seconds since start-up";
  ASSERT_TRUE(Pump([&] { return clock.InitServerFlag(); }));
  EXPECT_EQ(clock.CurrentStamp(), 1'800'000'000);
  Seconds(3.7);
  EXPECT_EQ(clock.CurrentStamp(), 1'800'000'003);
  phone -= 86400 * 30;  // the phone's date changes: the clock does not
  EXPECT_EQ(clock.CurrentStamp(), 1'800'000'003);
}

TEST_F(ServerClock, AReplyWithAnotherCodeIsNoReply) {
  FakeTimeServer fake;
  fake.SetMode(FakeTimeServer::Mode::CodeZero);
  UseServer(fake.url());
  int ran = 0;
  ServerTimeManager::Instance().InitServerTime([&] { ++ran; });
  ASSERT_TRUE(Settle());
  EXPECT_EQ(fake.requests(), 1) << "the creation's request and this one are one request in flight";
  EXPECT_FALSE(ServerTimeManager::Instance().InitServerFlag());
  EXPECT_EQ(ran, 0);
}

TEST_F(ServerClock, TheRequestPostsAnEmptyObjectWithAnEmptyToken) {
  FakeTimeServer fake;
  UseServer(fake.url());
  int64_t got = 0;
  HangUpInfoManager::GetServerTime([&](int64_t t) { got = t; }, nullptr);
  ASSERT_TRUE(Pump([&] { return got != 0; }));
  EXPECT_EQ(got, fake.time());
  EXPECT_EQ(fake.lastBody(), "{}");
  // the client sends "Token: " with nothing after it; this fake's parser drops empty headers,
  // so here it reads as absent (a raw socket shows the line)
  EXPECT_TRUE(fake.lastToken() == "" || fake.lastToken() == "<absent>") << fake.lastToken();
  EXPECT_TRUE(eng::Log::Contains("URL:" + fake.url() + "/userapp/v1.Time/checkTime"));
}

// Replies that must never set the clock or reach the continuation. A status 500 counts as an
// answer (its text is read, and it is not a time reply); megabytes fail as the request.
TEST_F(ServerClock, BadRepliesAreLoggedAndIgnored) {
  struct Case { FakeTimeServer::Mode mode; const char* logged; bool requestFails; } cases[] = {
      {FakeTimeServer::Mode::NotJson, "not a JSON object", false},
      {FakeTimeServer::Mode::NoData, "no \"data\"", false},
      {FakeTimeServer::Mode::TimeNotInteger, "not a positive integer", false},
      {FakeTimeServer::Mode::Status500, "not a JSON object", false},
      {FakeTimeServer::Mode::Megabytes, "longer than 65536 bytes", true},
  };
  FakeTimeServer fake;
  UseServer(fake.url());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    ASSERT_TRUE(WaitOutPause());  // a failure before paces the next request
    eng::Log::ClearCapture();
    fake.SetMode(c.mode);
    int got = 0, failed = 0;
    HangUpInfoManager::GetServerTime([&](int64_t) { ++got; }, [&] { ++failed; });
    ASSERT_TRUE(Pump([&] { return WebClient::Instance()->pending() == 0; }));
    EXPECT_EQ(got, 0);
    EXPECT_EQ(failed, c.requestFails ? 1 : 0);
    EXPECT_TRUE(eng::Log::Contains(c.logged));
    EXPECT_GE(eng::Log::Count(eng::LogLevel::Error), 1);
  }
  EXPECT_FALSE(ServerTimeManager::HasInstance() && ServerTimeManager::Instance().InitServerFlag());
}

TEST_F(ServerClock, AServerThatIsDownFailsTheRequestOnceAndTheFrameGoesOn) {
  // a port nothing listens on: taken from a fake that is gone
  std::string dead;
  {
    FakeTimeServer gone;
    dead = gone.url();
  }
  UseServer(dead);
  int got = 0, failed = 0;
  HangUpInfoManager::GetServerTime([&](int64_t) { ++got; }, [&] { ++failed; });
  ASSERT_TRUE(Settle());
  EXPECT_EQ(got, 0);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(eng::Log::Contains("Http请求失败，失败信息：Req.error = "));
}

}  // namespace
